// The code tables a new data folder starts with hold what the e-invoice schema
// lists, as the code-table editor keeps them; a folder that has a table keeps it.

#include "einvoice/fatturapa/USCHEMA_FATTURA_PA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UTABELLE_INIZIALI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <tuple>

#include <vector>

namespace {

QString inDatiGen(const char* nome)
{
    return files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome));
}

std::vector<REC_TABELLA> righe(const char* nome)
{
    return files::readRecords<REC_TABELLA>(inDatiGen(nome));
}

QStringList codici(const std::vector<REC_TABELLA>& tabella)
{
    QStringList c;
    for (const REC_TABELLA& r : tabella)
        c << r.STR200.text().trimmed();
    return c;
}

struct CasoTabella {
    const char* file;
    const char* tipoSchema;
    QStringList esclusi;   // listed by the schema, refused on an invoice of today
    int lunghezzaDescrizione;
};

} // namespace

TEST(TabelleIniziali, ANewDataFolderHoldsTheSchemasCodesInKeyOrderAsTheEditorKeepsThem)
{
    const std::vector<CasoTabella> casi = {
        {"TIPPAG.TAB", "ModalitaPagamentoType", {}, 40},
        {"TIPDOC.TAB", "TipoDocumentoType", {}, 40},
        {"CONDPAG.TAB", "CondizioniPagamentoType", {}, 40},
        {"REGIMI.TAB", "RegimeFiscaleType", {}, 40},
        {"NATURA.TAB", "NaturaType", {QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N6")}, 240},
    };
    TempFolder cartella;
    dati::CREA_TABELLE_INIZIALI();

    for (const CasoTabella& caso : casi) {
        SCOPED_TRACE(caso.file);
        const std::vector<REC_TABELLA> tabella = righe(caso.file);
        QStringList attesi = dati::VALORI_FATTURA_PA(QString::fromLatin1(caso.tipoSchema));
        for (const QString& escluso : caso.esclusi)
            attesi.removeAll(escluso);
        const QStringList presenti = codici(tabella);
        EXPECT_EQ(QSet<QString>(presenti.begin(), presenti.end()), QSet<QString>(attesi.begin(), attesi.end()));
        EXPECT_EQ(tabella.size(), static_cast<std::size_t>(attesi.size())) << "a code twice";
        for (std::size_t i = 0; i < tabella.size(); ++i) {
            const REC_TABELLA& r = tabella[i];
            EXPECT_EQ(r.ID, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(r.STR200.length(), 200u) << "texts are stored blank-filled";
            const QString descrizione = r.STR240.text().trimmed();
            EXPECT_FALSE(descrizione.isEmpty()) << r.STR200.text().trimmed().toStdString();
            EXPECT_LE(descrizione.size(), caso.lunghezzaDescrizione) << descrizione.toStdString();
            if (i > 0) {
                EXPECT_LT(tabella[i - 1].STR200.bytes(), r.STR200.bytes());
            }
        }
    }

    // what the company header and the invoice editor look up
    for (const auto& [file, codice, descrizione] :
         std::vector<std::tuple<const char*, QString, QString>>{
             {"REGIMI.TAB", QStringLiteral("RF01"), QStringLiteral("Regime ordinario")},
             {"TIPDOC.TAB", QStringLiteral("TD01"), QStringLiteral("Fattura")},
             {"CONDPAG.TAB", QStringLiteral("TP02"), QStringLiteral("pagamento completo")},
             {"TIPPAG.TAB", QStringLiteral("MP05"), QStringLiteral("bonifico")},
             {"REGIMI.TAB", QStringLiteral("RF04"), QStringLiteral("Agricoltura, attività connesse e pesca")}}) {
        ASSERT_TRUE(CERCA_TABELLA(1, tabella(0, codice), inDatiGen(file))) << codice.toStdString();
        EXPECT_EQ(TABELLA_TROVATA.STR240.text().trimmed(), descrizione);
    }
}

// Every VAT code a line can name has its rate; a zero rate carries a nature of
// the natures table that an invoice takes; every customer has a category to join.
TEST(TabelleIniziali, ANewDataFolderHasTheCommonVatRatesAndAPriceListCategory)
{
    TempFolder cartella;
    dati::CREA_TABELLE_INIZIALI();

    const std::vector<REC_TABELLA> aliquote = righe("ALIQIVA.TAB");
    const QStringList nature = codici(righe("NATURA.TAB"));
    QList<double> positive;
    int zero = 0;
    for (std::size_t i = 0; i < aliquote.size(); ++i) {
        const REC_TABELLA& r = aliquote[i];
        SCOPED_TRACE(r.STR200.text().trimmed().toStdString());
        EXPECT_EQ(r.ID, static_cast<std::int32_t>(i + 1));
        if (i > 0) {
            EXPECT_LT(aliquote[i - 1].STR200.bytes(), r.STR200.bytes());
        }
        EXPECT_LE(r.STR200.text().trimmed().size(), 20);
        EXPECT_LE(r.STR240.text().trimmed().size(), 100);
        if (r.DOUBL[0] > 0.009) {
            positive << r.DOUBL[0];
            EXPECT_TRUE(r.STR250.text().trimmed().isEmpty());
            continue;
        }
        ++zero;
        EXPECT_FALSE(r.STR240.text().trimmed().isEmpty()) << "the legal reference the invoice prints";
        // read as the e-invoice writer reads it
        const QString voce = r.STR250.text().trimmed();
        const QString natura = voce.size() > 2 && voce[2] == QLatin1Char('.') ? voce.left(4) : voce.left(2);
        EXPECT_TRUE(nature.contains(natura)) << voce.toStdString();
        EXPECT_TRUE(dati::VALORE_AMMESSO_FATTURA_PA(QStringLiteral("NaturaType"), natura));
        EXPECT_TRUE(voce.startsWith(natura + QStringLiteral(" - "))) << "an item of the natures list";
    }
    std::sort(positive.begin(), positive.end());
    EXPECT_EQ(positive, QList<double>({4, 5, 10, 22}));
    EXPECT_GT(zero, 0);

    EXPECT_EQ(codici(righe("CATLISTINI.TAB")), QStringList{QStringLiteral("BASE")});
}

// Every nature an invoice carries today (the natures table, the schema's list
// without N2, N3 and N6) has a zero-rate code, so that a received invoice's line
// of any nature finds one; a nature names one code only.
TEST(TabelleIniziali, EveryNatureHasItsZeroRateCode)
{
    TempFolder cartella;
    dati::CREA_TABELLE_INIZIALI();

    QStringList attese = dati::VALORI_FATTURA_PA(QStringLiteral("NaturaType"));
    for (const char* superata : {"N2", "N3", "N6"})
        attese.removeAll(QString::fromLatin1(superata));
    ASSERT_EQ(codici(righe("NATURA.TAB")), attese);
    QStringList conCodice;
    for (const REC_TABELLA& r : righe("ALIQIVA.TAB")) {
        if (r.DOUBL[0] > 0.009)
            continue;
        conCodice << r.STR250.text().trimmed().section(QStringLiteral(" - "), 0, 0);
    }
    std::sort(conCodice.begin(), conCodice.end());
    std::sort(attese.begin(), attese.end());
    EXPECT_EQ(conCodice, attese);
}

// A table the folder has, even empty, is the office's own; only what is
// missing is written, once.
TEST(TabelleIniziali, AFolderThatHasATableKeepsItAndASecondStartWritesNothing)
{
    TempFolder cartella;
    files::writeRecords(inDatiGen("REGIMI.TAB"),
                        std::vector<REC_TABELLA>{tabella(1, QStringLiteral("RF19"), QStringLiteral("Forfettario"))});
    const QByteArray regimi = readBytes(inDatiGen("REGIMI.TAB"));
    writeBytesFile(inDatiGen("TIPDOC.TAB"), QByteArray());

    dati::CREA_TABELLE_INIZIALI();
    EXPECT_EQ(readBytes(inDatiGen("REGIMI.TAB")), regimi);
    EXPECT_TRUE(files::fileExists(inDatiGen("TIPDOC.TAB")));
    EXPECT_EQ(readBytes(inDatiGen("TIPDOC.TAB")), QByteArray());
    EXPECT_EQ(righe("TIPPAG.TAB").size(), 23u);

    const auto prima = folderSnapshot(cartella.path());
    dati::CREA_TABELLE_INIZIALI();
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
}
