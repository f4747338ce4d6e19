// The e-invoice party-data check and the name of a document's PDF copy.

#include "core/UGLOBALI.h"
#include "core/ULISTVIEW.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

using files::joinPath;

namespace {

const QString INTESTAZIONE_MANCANTI = QStringLiteral("dati anagrafici obbligatori ma mancanti:\n");

// The two records the check reads together, kept side by side so that one case can alter either or
// both.
struct Anagrafica {
    REC_DOCUMENTO documento;
    REC_DATI_DOCUMENTO dati;
};

// A company with every datum an e-invoice needs, blank-filled as the editors store it.
Anagrafica societaCompleta()
{
    // The starting point of the cases: it passes both the party and the delivery check, so
    // whatever a case reports comes from its own change.
    return {documento(0, 0, 0,
                      [](REC_DOCUMENTO& d) {
                          d.PAESE_IVA = "IT";
                          d.PARTITA_IVA = "01234567890";
                          d.CODICE_FISCALE = "01234567890";
                          d.RAGIONE_SOCIALE = "Birra & Co. s.r.l.";
                      }),
            datiDocumento([](REC_DATI_DOCUMENTO& d) {
                d.TIPO_SOGGETTO = 1;
                d.INDIRIZZO = "Via dei Mastri Birrai";
                d.CAP = "20100";
                d.LOCALITA = "Milano";
                d.PROVINCIA = "MI";
                d.NAZIONE = "IT";
                d.RESA_INDIRIZZO = "Via del Porto";
                d.RESA_CAP = "16100";
                d.RESA_LOCALITA = "Genova";
                d.RESA_PROVINCIA = "GE";
                d.RESA_NAZIONE = "IT";
            })};
}

struct CasoAnagrafica {
    const char* nome;
    // 'D' checks the party itself, 'R' the place of delivery.
    char parte;
    std::function<void(Anagrafica&)> modifica;
    // The expected entries in the order in which the check reports them; the order counts, because
    // the whole text is compared.
    QStringList mancanti;
};

// One line for each entry below the heading. With nothing missing the heading remains alone, and
// that is also what the check is expected to leave behind.
QString messaggio(const QStringList& mancanti)
{
    QString m = INTESTAZIONE_MANCANTI;
    for (const QString& voce : mancanti)
        m += voce + QLatin1Char('\n');
    return m;
}

TEST(FatturaPa, PartyCheckListsWhatIsMissing)
{
    const std::vector<CasoAnagrafica> casi = {
        {"complete company", 'D', [](Anagrafica&) {}, {}},
        {"private person without VAT number", 'D',
         [](Anagrafica& a) {
             // Type 0 is a natural person. Without a VAT number the fiscal code is required, and a
             // surname of blanks counts as missing. The company name is still filled in, yet it
             // does not stand in for the personal names.
             a.dati.TIPO_SOGGETTO = 0;
             a.documento.PARTITA_IVA = "";
             a.documento.CODICE_FISCALE = "";
             a.dati.COGNOME = "  ";
             a.dati.NOME = "";
         },
         {"CODICE FISCALE", "COGNOME PERSONA FISICA", "NOME PERSONA FISICA"}},
        {"private person with fiscal code and names", 'D',
         [](Anagrafica& a) {
             // The reverse of the case above: with surname and first name present, the empty
             // company name is not reported.
             a.dati.TIPO_SOGGETTO = 0;
             a.documento.PARTITA_IVA = "";
             a.documento.RAGIONE_SOCIALE = "";
             a.documento.CODICE_FISCALE = "RSSMRA80A01F205X";
             a.dati.COGNOME = "Rossi";
             a.dati.NOME = "Mario";
         },
         {}},
        {"company without VAT number", 'D',
         [](Anagrafica& a) {
             // For type 1 the VAT number and its country are required in themselves, so a missing
             // fiscal code is reported in addition to them, not in their place.
             a.documento.PAESE_IVA = "";
             a.documento.PARTITA_IVA = "";
             a.documento.CODICE_FISCALE = "";
             a.documento.RAGIONE_SOCIALE = "";
         },
         {"IDENTIFICATIVO NAZIONE PARTIVA IVA", "PARTITA IVA", "CODICE FISCALE", "RAGIONE SOCIALE"}},
        {"other body without VAT number", 'D',
         [](Anagrafica& a) {
             // Type 2 may lack a VAT number as long as the fiscal code is there; of the two
             // emptied fields just the name is reported.
             a.dati.TIPO_SOGGETTO = 2;
             a.documento.PARTITA_IVA = "";
             a.documento.RAGIONE_SOCIALE = "";
         },
         {"RAGIONE SOCIALE"}},
        {"VAT number stored with a leading blank counts as none", 'D',
         [](Anagrafica& a) {
             // The digits are present but start with a blank, so the number counts as absent and
             // the fiscal code becomes required. If the number were accepted, the list would be
             // empty.
             a.dati.TIPO_SOGGETTO = 2;
             a.documento.PARTITA_IVA = " 01234567890";
             a.documento.CODICE_FISCALE = "";
         },
         {"CODICE FISCALE"}},
        {"company with VAT number but no name", 'D', [](Anagrafica& a) { a.documento.RAGIONE_SOCIALE = ""; },
         {"RAGIONE SOCIALE"}},
        {"four-digit postcode", 'D', [](Anagrafica& a) { a.dati.CAP = "2010"; }, {"CAP SEDE LEGALE SOLO 5 NUMERI"}},
        {"postcode with a letter", 'D', [](Anagrafica& a) { a.dati.CAP = "20A00"; }, {"CAP SEDE LEGALE SOLO 5 NUMERI"}},
        {"no postcode", 'D', [](Anagrafica& a) { a.dati.CAP = ""; },
         {"CAP SEDE LEGALE", "CAP SEDE LEGALE SOLO 5 NUMERI"}},
        {"blank address and town", 'D',
         [](Anagrafica& a) {
             // Five blanks are treated like an empty text, which matters because stored fields are
             // filled up with blanks.
             a.dati.INDIRIZZO = "     ";
             a.dati.LOCALITA = "";
         },
         {"INDIRIZZO SEDE LEGALE", "COMUNE SEDE LEGALE"}},
        {"Italian party without province", 'D', [](Anagrafica& a) { a.dati.PROVINCIA = ""; }, {"PROVINCIA SEDE LEGALE"}},
        {"foreign party without province", 'D',
         [](Anagrafica& a) {
             // The province is required for a seat in Italy; with DE as the country its absence is
             // accepted.
             a.dati.PROVINCIA = "";
             a.dati.NAZIONE = "DE";
         },
         {}},
        {"no country and no province", 'D',
         [](Anagrafica& a) {
             // With no country the seat is not taken as Italian, so the country is reported and
             // the province is not.
             a.dati.PROVINCIA = "";
             a.dati.NAZIONE = "";
         },
         {"NAZIONE SEDE LEGALE"}},
        {"complete delivery place", 'R', [](Anagrafica&) {}, {}},
        {"no delivery place", 'R',
         [](Anagrafica& a) {
             // This differs from the seat in two ways. An empty postcode gives one entry, without
             // the one about five digits, and an empty country does not lift the need for a
             // province.
             a.dati.RESA_INDIRIZZO = "";
             a.dati.RESA_CAP = "";
             a.dati.RESA_LOCALITA = " ";
             a.dati.RESA_PROVINCIA = "";
             a.dati.RESA_NAZIONE = "";
         },
         {"INDIRIZZO DI CONSEGNA", "CAP DI CONSEGNA", "COMUNE DI CONSEGNA", "PROVINCIA DI CONSEGNA",
          "NAZIONE DI CONSEGNA"}},
        {"delivery place without province", 'R', [](Anagrafica& a) { a.dati.RESA_PROVINCIA = ""; },
         {"PROVINCIA DI CONSEGNA"}},
        {"delivery place abroad without province", 'R',
         [](Anagrafica& a) {
             a.dati.RESA_PROVINCIA = "";
             a.dati.RESA_NAZIONE = "DE";
         },
         {}},
        {"delivery check ignores the party", 'R', [](Anagrafica& a) { a.dati.CAP = ""; }, {}},
        {"party check ignores the delivery place", 'D', [](Anagrafica& a) { a.dati.RESA_CAP = ""; }, {}},
    };
    for (const CasoAnagrafica& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A fresh complete record for each case, so that changes do not add up from one case to
        // the next.
        Anagrafica a = societaCompleta();
        caso.modifica(a);
        // A leftover text in the global through which the check hands back its message. The exact
        // comparison below fails if the check appends to it or leaves it alone when nothing is
        // missing.
        PERCORSO_ELENCO = QStringLiteral("precedente");
        EXPECT_EQ(CONTROLLA_DATI_FATTURA_PA(a.documento, a.dati, QLatin1Char(caso.parte)), caso.mancanti.isEmpty());
        EXPECT_EQ(PERCORSO_ELENCO, messaggio(caso.mancanti));
    }
}

TEST(FatturaPa, UnknownPartChecksNothing)
{
    // Both records are new and would fail either real check, so the true result shows that a
    // letter other than D and R selects no rules at all.
    EXPECT_TRUE(CONTROLLA_DATI_FATTURA_PA(dati::nuovo<REC_DOCUMENTO>(), dati::nuovo<REC_DATI_DOCUMENTO>(),
                                          QLatin1Char('X')));
}

class NomePdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document belongs to 2024 while the year chosen below is 2023. A name built from the
        // chosen year instead of the document's own would land in the wrong folder.
        DOCUMENTO = documento(0, 12, files::dayCountFromDate(QDate(2024, 3, 15)),
                              [](REC_DOCUMENTO& d) { d.RAGIONE_SOCIALE = "Birra & Co. s.r.l."; });
        ASSERT_TRUE(IMPOSTA_ANNO(files::dayCountFromDate(QDate(2023, 6, 1))));
    }

    QString cartellaPdf() const { return joinPath(joinPath(cartella.path(), QStringLiteral("2024")), QStringLiteral("PDF")); }

    // Constructed before SetUp runs, so the year folders are already created inside it.
    TempFolder cartella;
};

TEST_F(NomePdf, EachKindHasItsPrefixInTheYearOfTheDocument)
{
    // Types 7 and 8 share a prefix. In each name the prefix is followed by the document number 12,
    // a hyphen and the reduced company name.
    const std::vector<std::pair<std::int32_t, QString>> casi = {
        {1, "FATT_XAB_"}, {2, "FATT_DDT_"}, {3, "FATT_IMM_"}, {4, "FACC_FIS_"},  {5, "FACC_NFS_"},
        {6, "FACC_FS_"},  {7, "NCRED_"},    {8, "NCRED_"},    {17, "ORDINE_"}, {20, "PRO_FORMA_"},
    };
    for (const auto& [tipo, prefisso] : casi) {
        SCOPED_TRACE(tipo);
        DOCUMENTO.TIPO = tipo;
        QString nome;
        NOME_PDF(nome);
        EXPECT_EQ(nome, joinPath(cartellaPdf(), prefisso + QStringLiteral("12-BIRRA__CO_SRL.PDF")));
    }
    // Asking for a name also moves the chosen year from 2023 to 2024 and creates the PDF folder,
    // so callers must expect the global to change.
    EXPECT_EQ(CARTELLA_ANNO, joinPath(cartella.path(), QStringLiteral("2024")));
    EXPECT_TRUE(files::folderExists(cartellaPdf()));
}

TEST_F(NomePdf, NameKeepsOnlyCapitalsDigitsAndUnderscores)
{
    // The name is raised to capitals, outer blanks are dropped, inner blanks become underscores
    // and other characters vanish, accented letters included. In "Birra & Co." the ampersand goes
    // while the blanks on both sides stay, hence two underscores. An empty name leaves nothing
    // between the hyphen and ".PDF".
    const std::vector<std::pair<QString, QString>> casi = {
        {QStringLiteral("Birra & Co. s.r.l."), QStringLiteral("BIRRA__CO_SRL")},
        {QStringLiteral("  Città Àlta 2000  "), QStringLiteral("CITT_LTA_2000")},
        {QStringLiteral("Bräu-Haus (Zürich)"), QStringLiteral("BRUHAUS_ZRICH")},
        {QString(), QString()},
    };
    DOCUMENTO.TIPO = 3;
    for (const auto& [ragioneSociale, parte] : casi) {
        SCOPED_TRACE(ragioneSociale.toStdString());
        DOCUMENTO.RAGIONE_SOCIALE = ragioneSociale;
        dati::RIEMPI(DOCUMENTO);
        QString nome;
        NOME_PDF(nome);
        EXPECT_EQ(nome, joinPath(cartellaPdf(), QStringLiteral("FATT_IMM_12-") + parte + QStringLiteral(".PDF")));
    }
}

TEST_F(NomePdf, DocumentOfAYearNotKeptHasNoName)
{
    // Pointing into the year folder chosen last would erase another year's copy.
    const QString annoPrecedente = CARTELLA_ANNO;
    DOCUMENTO.TIPO = 7;
    DOCUMENTO.DATA = files::dayCountFromDate(QDate(1999, 3, 15));
    // Filled beforehand to show that the name is cleared, not merely left untouched, when the year
    // is refused.
    QString nome = QStringLiteral("precedente");
    NOME_PDF(nome);
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_EQ(CARTELLA_ANNO, annoPrecedente);
}

} // namespace
