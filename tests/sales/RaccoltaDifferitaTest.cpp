// The gathering of a deferred invoice: which transport documents are offered
// for a new invoice and for the one being modified, the check list's entries
// up to the "fino al" date, the lines built from the ticked documents with the
// earlier edits kept, the lines of a year before the invoice's and the
// reopening of an invoice of last December's documents.

#include "sales/UKIT_DIFFERITA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDate>

#include <optional>
#include <vector>

namespace test_raccolta_differita {

double data(const char* testo)
{
    return *files::parseDayCount(QLatin1String(testo));
}

// The invoice 5 of 31/01/2024 of DDTs to customer 1, as the fixture links it.
const dati::FatturaDifferita FATTURA_5{5, data("31/01/2024"), 2, 1};

// "<kind>/<number>", with "*" when pre-selected.
QStringList elencati(const std::vector<REC_DOCUMENTO>& documenti)
{
    QStringList out;
    for (const REC_DOCUMENTO& d : documenti)
        out << QString::number(d.TIPO) + QLatin1Char('/') + QString::number(d.NUMERO)
                   + (d.PRESELEZIONATO == 1 ? QStringLiteral("*") : QString());
    return out;
}

class Raccolta : public testing::Test {
protected:
    Raccolta() { writeRecordFiles(fixturePath(QStringLiteral("raccolta_differita.txt")), cartella.path()); }

    static dati::Raccolta nuova(std::int32_t tipo, bool annoPrecedente = false)
    {
        return {tipo, data("31/01/2024"), std::nullopt, annoPrecedente};
    }

    // The customer's documents gathered for a new DDT invoice, listed and ticked as asked.
    dati::Appoggio componi(const std::vector<bool>& spunte, const dati::Raccolta& r = nuova(2))
    {
        dati::RACCOGLI_DOCUMENTI(r);
        dati::ELENCA_DOCUMENTI(1, data("31/01/2024"));
        return dati::COMPONI_DETTAGLI(r.tipo, spunte, QStringLiteral("I"));
    }

    static std::vector<REC_DETTAGLIO> righe()
    {
        return files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    }

    // A line edit as the line editor saves it, then its snapshot.
    static void modifica(const std::function<void(std::vector<REC_DETTAGLIO>&)>& cambia)
    {
        std::vector<REC_DETTAGLIO> r = righe();
        cambia(r);
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), r);
        dati::AGGIORNA_APPOGGIO(QStringLiteral("I"));
    }

    // "<source number>:<code>:<price>" of each line.
    static QStringList prezzi()
    {
        QStringList out;
        for (const REC_DETTAGLIO& r : righe())
            out << QStringLiteral("%1:%2:%3").arg(r.NUMERO_DOC_ORIGINE).arg(r.CODICE.text().trimmed()).arg(r.PREZZO);
        return out;
    }

    TempFolder cartella;
};

TEST_F(Raccolta, OffersTheFreeSaleDocumentsUpToTheInvoiceDateAndTheModifiedInvoicesOwn)
{
    struct Caso {
        const char* nome;
        dati::Raccolta raccolta;
        QStringList attesi;
        QStringList clienti; // "DITTE.DAT" by name
    };
    const Caso casi[] = {
        // no XAB, no causal 1, nothing after 31/01 but its hours, nothing linked; customer 3 not pickable
        {"DDT", nuova(2), {"2/1", "2/3", "2/7", "2/8", "2/9", "10/4", "3/7"}, {"BAR BIANCHI", "BIRRERIA ROSSI"}},
        {"DDT anche anno scorso", nuova(2, true),
         {"2/1", "2/3", "2/7", "2/8", "2/9", "10/4", "3/7", "2/41"}, {"BAR BIANCHI", "BIRRERIA ROSSI"}},
        // no DDT; the customers by name whatever the scan order
        {"XAB", nuova(1), {"1/1", "1/2", "3/7"}, {"BAR BIANCHI", "BIRRERIA ROSSI"}},
        // only its customer's: the free ones and its own, pre-selected
        {"modifica", {2, data("31/01/2024"), FATTURA_5, false}, {"2/1", "2/3", "2/5*", "2/9", "10/4", "3/7"}, {}},
        {"modifica anche anno scorso", {2, data("31/01/2024"), FATTURA_5, true},
         {"2/1", "2/3", "2/5*", "2/9", "10/4", "3/7", "2/40*", "2/41"}, {}},
        // the same number and date of the other kind is another invoice
        {"modifica di un'altra fattura", {2, data("31/01/2024"), dati::FatturaDifferita{5, data("31/01/2024"), 1, 1}, true},
         {"2/1", "2/3", "2/9", "10/4", "3/7", "2/41"}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::vector<REC_DOCUMENTO> candidati = dati::RACCOGLI_DOCUMENTI(c.raccolta);
        EXPECT_EQ(elencati(candidati), c.attesi);
        EXPECT_EQ(elencati(files::readRecords<REC_DOCUMENTO>(dati::FILE_ELENCO_APP())), c.attesi);
        QStringList clienti;
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(dati::FILE_DITTE_RACCOLTA()))
            clienti << d.RAGSOC.text().trimmed();
        EXPECT_EQ(clienti, c.clienti);
    }
}

TEST_F(Raccolta, TheCheckListKeepsTheCustomersDocumentsUpToTheDateExactly)
{
    dati::RACCOGLI_DOCUMENTI(nuova(2));
    struct Caso {
        const char* finoAl;
        QStringList testi;
    };
    const Caso casi[] = {
        {"01/02/2024",
         {"DDT n° 1 del 05/01/2024", "DDT n° 3 del 31/01/2024", "DDT n° 9 del 31/01/2024",
          "DDT fuori sede 10000 n° 4 del 20/01/2024", "Nota di Consegna (15) n° 7 del 22/01/2024"}},
        // the document of 01:12 is later than the day itself
        {"31/01/2024",
         {"DDT n° 1 del 05/01/2024", "DDT n° 3 del 31/01/2024", "DDT fuori sede 10000 n° 4 del 20/01/2024",
          "Nota di Consegna (15) n° 7 del 22/01/2024"}},
        {"22/01/2024",
         {"DDT n° 1 del 05/01/2024", "DDT fuori sede 10000 n° 4 del 20/01/2024",
          "Nota di Consegna (15) n° 7 del 22/01/2024"}},
        {"21/01/2024", {"DDT n° 1 del 05/01/2024", "DDT fuori sede 10000 n° 4 del 20/01/2024"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finoAl);
        QStringList testi;
        for (const dati::VoceElenco& v : dati::ELENCA_DOCUMENTI(1, data(c.finoAl))) {
            testi << v.testo;
            EXPECT_FALSE(v.spuntata); // a new invoice has none of its own
        }
        EXPECT_EQ(testi, c.testi);
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(dati::FILE_ELENCO_SEL()).size(),
                  static_cast<std::size_t>(c.testi.size()));
    }
    dati::RACCOGLI_DOCUMENTI(nuova(1));
    ASSERT_EQ(dati::ELENCA_DOCUMENTI(1, data("31/01/2024")).size(), 2u);
    EXPECT_EQ(dati::ELENCA_DOCUMENTI(1, data("31/01/2024"))[0].testo, QStringLiteral("XAB n° 1 del 10/01/2024"));

    // the modified invoice's own come ticked
    dati::RACCOGLI_DOCUMENTI({2, data("31/01/2024"), FATTURA_5, false});
    QStringList spuntate;
    for (const dati::VoceElenco& v : dati::ELENCA_DOCUMENTI(1, data("31/01/2024")))
        if (v.spuntata)
            spuntate << v.testo;
    EXPECT_EQ(spuntate, (QStringList{"DDT n° 5 del 20/01/2024"}));
}

TEST_F(Raccolta, TheTickedDocumentsLinesCarryTheirOrigin)
{
    // DDT 1 and the delivery note ticked
    const dati::Appoggio a = componi({true, false, false, true});
    const std::vector<REC_DETTAGLIO> r = righe();
    ASSERT_EQ(r.size(), 2u); // the line of quantity and gifts 0 is left out; the note has no lines
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].ID, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(r[i].TIPO_DOC_ORIGINE, 2);
        EXPECT_EQ(r[i].NUMERO_DOC_ORIGINE, 1);
        EXPECT_EQ(r[i].DATA_DOC_ORIGINE, data("05/01/2024"));
        EXPECT_EQ(r[i].ORIGINE.text(), QStringLiteral("ORDINE 12 DEL 02/01/2024 - CONSEGNA AL MAGAZZINO D"));
    }
    const auto daFatturare = files::readRecords<REC_DOCUMENTO>(dati::FILE_DAFATTURARE());
    EXPECT_EQ(elencati(daFatturare), (QStringList{"2/1", "3/7"}));
    for (const REC_DOCUMENTO& d : daFatturare)
        EXPECT_EQ(d.STATO_PAGAMENTO, 2);
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(dati::FILE_APPO_DETTAGLI()).size(), 2u);
    EXPECT_EQ(a.NDETT, 3);
    // 15 × 2 at 22 %
    EXPECT_EQ(a.TOTALEIVATO2, QStringLiteral("36,60"));
    EXPECT_EQ(a.TOTALEIVATO3, a.TOTALEIVATO2);

    // the deposit's DDT carries its deposit
    componi({false, false, true, false});
    ASSERT_EQ(righe().size(), 1u);
    EXPECT_EQ(righe()[0].DEPOSITO_ORIGINE, 10000);
    EXPECT_EQ(righe()[0].TIPO_DOC_ORIGINE, 10);
}

TEST_F(Raccolta, ADamagedLinesFileIsNamedAndTheWorkFilesStay)
{
    componi({true, false, false, false});
    const QByteArray prima = readBytes(FILE_DETTAGLI_DOCUMENTO());
    writeBytesFile(cartella.file(QStringLiteral("2024/DDT_10000/1.DTT")), QByteArray(10, 'x'));
    try {
        dati::COMPONI_DETTAGLI(2, {true, false, true, false}, QStringLiteral("I"));
        ADD_FAILURE() << "a damaged lines file taken for no lines";
    } catch (const files::FileError& e) {
        EXPECT_TRUE(e.path().endsWith(QStringLiteral("DDT_10000/1.DTT"))) << e.what();
    }
    EXPECT_EQ(readBytes(FILE_DETTAGLI_DOCUMENTO()), prima);
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(dati::FILE_DAFATTURARE()).size(), 1u);
}

TEST_F(Raccolta, EditsSurviveAnotherTickUntickingDropsThemATypedLineStays)
{
    componi({true, false, false, false});
    modifica([](std::vector<REC_DETTAGLIO>& r) {
        r[1].PREZZO = 2.4;
        r.push_back(dettaglio(3, QStringLiteral("TRASPORTO"), 1, [](REC_DETTAGLIO& d) {
            d.TIPO_ARTICOLO = TIPO_ARTICOLO::RIGA_MANUALE;
            d.PREZZO = 10;
        }));
    });

    struct Passo {
        std::vector<bool> spunte;
        QStringList attese;
    };
    const Passo passi[] = {
        // the deposit's DDT ticked: the edited price kept, the typed line last
        {{true, false, true, false}, {"1:BIONDA-33:2", "1:BIONDA-33:2.4", "4:BIONDA-33:1.5", "0:TRASPORTO:10"}},
        // DDT 1 unticked: its lines and edits gone
        {{false, false, true, false}, {"4:BIONDA-33:1.5", "0:TRASPORTO:10"}},
        // ticked again: its own prices
        {{true, false, true, false}, {"1:BIONDA-33:2", "1:BIONDA-33:2", "4:BIONDA-33:1.5", "0:TRASPORTO:10"}},
    };
    for (const Passo& p : passi) {
        dati::COMPONI_DETTAGLI(2, p.spunte, QStringLiteral("I"));
        EXPECT_EQ(prezzi(), p.attese);
        std::int32_t id = 0;
        for (const REC_DETTAGLIO& r : righe())
            EXPECT_EQ(r.ID, ++id);
    }
}

TEST_F(Raccolta, TwoLinesOfOneCodeAndLotKeepEachItsOwnEdit)
{
    componi({true, false, false, false});
    modifica([](std::vector<REC_DETTAGLIO>& r) {
        r[0].PREZZO = 3;
        r[0].DESCRIZIONE = QStringLiteral("PRIMA CONSEGNA");
        r[1].PREZZO = 4;
    });
    for (int volta = 0; volta < 2; ++volta) { // the lines page entered again, then another tick
        dati::COMPONI_DETTAGLI(2, {true, false, volta == 1, false}, QStringLiteral("I"));
        const std::vector<REC_DETTAGLIO> r = righe();
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(r[0].PREZZO, 3);
        EXPECT_EQ(r[0].DESCRIZIONE.text().trimmed(), QStringLiteral("PRIMA CONSEGNA"));
        EXPECT_EQ(r[0].QUANTITA, 10);
        EXPECT_EQ(r[1].PREZZO, 4);
        EXPECT_EQ(r[1].QUANTITA, 5);
    }
}

TEST(RaccoltaAnnoPrecedente, LinesOfAYearBeforeTheInvoicesAskForLastYear)
{
    const auto riga = [](std::int32_t numero, const char* giorno) {
        return dettaglio(1, QStringLiteral("BIONDA-33"), 1, [&](REC_DETTAGLIO& d) {
            d.NUMERO_DOC_ORIGINE = numero;
            d.DATA_DOC_ORIGINE = giorno ? data(giorno) : 0;
        });
    };
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        bool atteso;
    };
    const Caso casi[] = {
        {"gennaio e dicembre", {riga(1, "05/01/2024"), riga(40, "15/12/2023")}, true},
        {"solo l'anno della fattura", {riga(1, "05/01/2024"), riga(3, "31/01/2024")}, false},
        {"una riga digitata", {riga(0, nullptr)}, false},
        {"nessuna riga", {}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(dati::RIGHE_DI_ANNO_PRECEDENTE(c.righe, data("31/01/2024")), c.atteso);
    }
}

// Reopening invoice 5 of 31/01/2024: its stored lines, one of the December DDT
// 40 with an edited price, become the snapshot; "anche anno scorso" follows
// them; its own documents come ticked and every edited line is kept.
TEST_F(Raccolta, ReopeningAJanuaryInvoiceOfADecemberDocumentKeepsItsLines)
{
    const auto riga = [](std::int32_t id, std::int32_t numero, const char* giorno, double quantita, double prezzo) {
        return dettaglio(id, QStringLiteral("BIONDA-33"), quantita, [&](REC_DETTAGLIO& d) {
            d.TIPO_DOC_ORIGINE = 2;
            d.NUMERO_DOC_ORIGINE = numero;
            d.DATA_DOC_ORIGINE = data(giorno);
            d.PREZZO = prezzo;
            d.ALIQUOTA_IVA = 22;
        });
    };
    const std::vector<REC_DETTAGLIO> salvate = {riga(1, 40, "15/12/2023", 6, 1.8)};
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), salvate);
    dati::AGGIORNA_APPOGGIO(QStringLiteral("I"));

    const bool annoPrecedente = dati::RIGHE_DI_ANNO_PRECEDENTE(salvate, FATTURA_5.data);
    ASSERT_TRUE(annoPrecedente);
    dati::RACCOGLI_DOCUMENTI({2, FATTURA_5.data, FATTURA_5, annoPrecedente});
    std::vector<bool> spunte;
    for (const dati::VoceElenco& v : dati::ELENCA_DOCUMENTI(FATTURA_5.cliente, FATTURA_5.data))
        spunte.push_back(v.spuntata);
    dati::COMPONI_DETTAGLI(2, spunte, QStringLiteral("I"));
    // DDT 5 has no lines file; DDT 40's line keeps its price
    EXPECT_EQ(prezzi(), (QStringList{"40:BIONDA-33:1.8"}));
    EXPECT_EQ(elencati(files::readRecords<REC_DOCUMENTO>(dati::FILE_DAFATTURARE())), (QStringList{"2/5*", "2/40*"}));
}

// The services a typed line may name: the class-4 articles only; a missing
// articles file is created empty and gives none.
TEST_F(Raccolta, TheServicesAreTheClassFourArticlesAndAMissingFileIsCreatedEmpty)
{
    const QString codifiche = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    const QString servizi = FILE_TEMP(QStringLiteral("CODIFICHE.TAB"));
    dati::PREPARA_SERVIZI();
    EXPECT_TRUE(files::fileExists(codifiche));
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(codifiche).size(), 0u);
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(servizi).size(), 0u);

    files::writeRecords(codifiche, std::vector<REC_ARTICOLO>{
                                       articolo(1, "BIONDA-33", [](REC_ARTICOLO& a) { a.TIPO_ARTICOLO = 5; }),
                                       articolo(2, "TRASPORTO", [](REC_ARTICOLO& a) { a.TIPO_ARTICOLO = 4; })});
    dati::PREPARA_SERVIZI();
    const auto presi = files::readRecords<REC_ARTICOLO>(servizi);
    ASSERT_EQ(presi.size(), 1u);
    EXPECT_EQ(presi[0].CODICE.text().trimmed(), QStringLiteral("TRASPORTO"));
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(codifiche).size(), 2u);
}

} // namespace test_raccolta_differita
