// The raw materials of one brew, as the movement chooser runs them on a brew:
// which movements of the brew's journal are its own, the price of each lot from
// its own purchase, else from another lot of its article, else "non trovato",
// the work file "MPCOTTE.DAT" and nothing else written, each register read once,
// a damaged register reported with no list; and the printed list: its title,
// columns, rows, totals and pages.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_MP_COTTA.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/IoStats.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Form.h"

#include "tests/stock/AcquistiTest.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QPrintPreviewDialog>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace test_mp_cotta {

using namespace test_acquisti;

const double DATA_COTTA = giorno(2026, 3, 10);
const QString TITOLO_COTTA_3 =
    QStringLiteral("Totali materie prime della cotta n. 3 del 10/03/2026 lotto C3  litri 1.200 BIONDA");

// An article of the codes table with its description.
REC_ARTICOLO codifica(std::int32_t id, const char* codice, const QString& descrizione)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) { r.DESCRIZIONE = descrizione; });
}

// Brew 3 of 2026, of lot C3 and 1.200 litres of BIONDA.
REC_ARTICOLO cotta3()
{
    return articolo(7, QString(), [](REC_ARTICOLO& r) {
        r.NUMERO = 3;
        r.ANNO = 2026;
        r.DATA = DATA_COTTA;
        r.QUANTITA = 1200;
        r.LOTTO = "C3";
        r.TIPO_BIRRA = "BIONDA";
    });
}

// A raw material unloaded from the main warehouse: kind 100 of a brew, or 105
// of an addition whose brew is dated `dataCotta`.
REC_ARTICOLO scarico(std::int32_t id, std::int32_t tipo, std::int32_t numero, const char* codice, const char* lotto,
                     double quantita, double data, double dataCotta = DATA_COTTA)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), giorno(2028, 1, 1), quantita,
                    [&](REC_ARTICOLO& r) {
                        r.TIPO_MOVIMENTO = tipo;
                        r.NUMERO = numero;
                        r.DATA = data;
                        r.VALORE2 = tipo == TIPO_MOVIMENTO::AGGIUNTA_COTTA ? dataCotta : 0;
                        r.EAN13 = "S";
                        r.UNITA_MISURA = "KG";
                        r.DESCRIZIONE = "testo del movimento";
                    });
}

// The articles, the journals of 2026 and 2027 and the purchase registers: malt
// lot L1 bought in 2024 and another malt lot in 2026, hops of other lots only
// (one without a price, one of its own lot beyond the six years), yeast only in
// the transport documents, the credit notes and without a price, sugar never.
void semina()
{
    using namespace TIPO_MOVIMENTO;
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{codifica(1, "LIEVITO", QStringLiteral("Lievito secco")),
                                                  codifica(2, "LUPPOLO", QStringLiteral("Luppolo Cascade")),
                                                  codifica(3, "MALTO", QStringLiteral("Malto Pils"))});
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            scarico(1, MANUALE, 0, "MALTO", "L1", 5, giorno(2026, 3, 1)),
                            scarico(2, COTTA, 3, "MALTO", "L1", 100, DATA_COTTA),
                            scarico(3, COTTA, 3, "LUPPOLO", "H2", 2, DATA_COTTA),
                            scarico(4, COTTA, 4, "MALTO", "L1", 80, giorno(2026, 3, 12)),
                            scarico(5, AGGIUNTA_COTTA, 3, "LIEVITO", "Y1", 0.5, giorno(2026, 3, 20)),
                            // an addition to brew 3 of the year before
                            scarico(6, AGGIUNTA_COTTA, 3, "MALTO", "L9", 7, giorno(2026, 3, 20), giorno(2025, 3, 10)),
                            scarico(7, AGGIUNTA_COTTA, 3, "ZUCCHERO", "S1", 1, giorno(2026, 3, 25)),
                        });
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2027"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{scarico(1, AGGIUNTA_COTTA, 3, "MALTO", "L1", 9, giorno(2027, 1, 5))});

    scriviRegistro(2026, 11, {{fattura(1), {rigaAcquisto(1, "LIEVITO", "Y1", 9)}}});
    scriviRegistro(2026, 12,
                   {{fattura(1), {rigaAcquisto(1, "LUPPOLO", "H5", 0), rigaAcquisto(2, "MALTO", "L7", 1.1)}}});
    scriviRegistro(2026, 13,
                   {{fattura(2), {rigaAcquisto(1, "LUPPOLO", "H8", 25)}},
                    {fattura(5), {rigaAcquisto(1, "LUPPOLO", "H9", 30)}}});
    scriviRegistro(2026, 16, {{fattura(1), {rigaAcquisto(1, "LIEVITO", "Y1", 8)}}});
    scriviRegistro(2025, 14, {{fattura(3, 2025), {rigaAcquisto(1, "LIEVITO", "Y1", 0)}}});
    scriviRegistro(2024, 15, {{fattura(1, 2024), {rigaAcquisto(1, "MALTO", "L1", 0.8)}}});
    scriviRegistro(2020, 13, {{fattura(1, 2020), {rigaAcquisto(1, "LUPPOLO", "H2", 40)}}});
}

std::vector<REC_ARTICOLO> righeMpCotte()
{
    return files::readRecords<REC_ARTICOLO>(PERCORSO_MP_COTTE());
}

// The list of the brew as the chooser runs it, through its form's name; the
// preview expected, if any, is closed, and any other fails the test.
void stampa(const REC_ARTICOLO& cotta, bool anteprima = true)
{
    REGISTRA_FORMS_PRODUCTION();
    ARTICOLO_IN_MODIFICA = cotta;
    DialogScript forms;
    if (anteprima)
        forms.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    MOSTRA_FORM(QStringLiteral("FPROD_MP_COTTA"));
}

// The brew's movements of kind 100 and 105 of its year's journal, in its order:
// not another brew's, not an addition to the brew of the same number of the year
// before, not an addition of the next year, not a manual unload.
TEST(MateriePrimeCotta, OnlyTheBrewsOwnMovementsOfItsYearAreListed)
{
    TempFolder cartella;
    semina();
    stampa(cotta3());
    std::vector<std::int32_t> ids;
    for (const REC_ARTICOLO& r : righeMpCotte())
        ids.push_back(r.ID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 5, 7}));
}

TEST(MateriePrimeCotta, ALotIsPricedFromItsOwnPurchaseElseFromAnotherLotElseNotFound)
{
    TempFolder cartella;
    semina();
    const auto prima = folderSnapshot(cartella.path());
    files::resetIoStats();
    stampa(cotta3());

    struct Atteso {
        const char* nome;
        const char* codice;
        double prezzo;
        const char* descrizione;
    };
    const std::vector<Atteso> attesi = {
        {"its own lot, bought two years before in the last register", "MALTO", 0.8, "Malto Pils"},
        {"the first priced line of its article, its own lot six years back", "LUPPOLO", 25, "Luppolo Cascade"},
        {"bought only in transport documents, credit notes and without a price", "LIEVITO", 0, "Lievito secco"},
        {"never bought and no article", "ZUCCHERO", 0, ""},
    };
    const auto righe = righeMpCotte();
    ASSERT_EQ(righe.size(), attesi.size());
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(attesi[i].nome);
        EXPECT_EQ(righe[i].CODICE.text().trimmed(), QLatin1String(attesi[i].codice));
        EXPECT_DOUBLE_EQ(righe[i].VALORE2, attesi[i].prezzo);
        EXPECT_EQ(righe[i].DESCRIZIONE.text().trimmed(), QLatin1String(attesi[i].descrizione));
        EXPECT_EQ(righe[i].DESCRIZIONE.length(), 250u) << "stored blank-filled";
        EXPECT_EQ(righe[i].QUANTITA, (std::vector<double>{100, 2, 0.5, 1})[i]) << "the rest is the movement's";
    }

    // the supplier invoices of 2026 back to 2021, each file once
    QStringList letti;
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
        if (!percorso.contains(QStringLiteral("/ACQ_")))
            continue;
        letti << percorso.mid(cartella.path().size() + 1);
        EXPECT_EQ(letture, 1) << percorso.toStdString();
    }
    letti.sort();
    EXPECT_EQ(letti, (QStringList{"2024/ACQ_DIVERSI/1.DTT", "2024/ACQ_DIVERSI/REGISTRO.DAT", "2025/ACQ_CARALT/3.DTT",
                                  "2025/ACQ_CARALT/REGISTRO.DAT", "2026/ACQ_CARFAT/2.DTT", "2026/ACQ_CARFAT/5.DTT",
                                  "2026/ACQ_CARFAT/REGISTRO.DAT", "2026/ACQ_DIFFERITE/1.DTT",
                                  "2026/ACQ_DIFFERITE/REGISTRO.DAT"}));
    auto dopo = folderSnapshot(cartella.path());
    EXPECT_EQ(dopo.erase(PERCORSO_MP_COTTE()), 1u);
    EXPECT_EQ(dopo, prima) << "nothing but the work file written";
}

// A register that cannot be read is not taken for a missing one: the error box,
// no list, and the work file of the last run left as it was.
TEST(MateriePrimeCotta, ADamagedRegisterShowsTheErrorAndNoList)
{
    TempFolder cartella;
    semina();
    files::writeRecords(PERCORSO_MP_COTTE(), std::vector<REC_ARTICOLO>{cotta3()});
    const QString registro = files::joinPath(cartellaRegistro(2025, 14), NOME_REGISTRO);
    writeBytesFile(registro, readBytes(registro) + "x");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    stampa(cotta3(), false);
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::RuntimeError);
    EXPECT_TRUE(messaggi.requests()[0].text.contains(QStringLiteral("REGISTRO.DAT")))
        << messaggi.requests()[0].text.toStdString();
    ASSERT_EQ(righeMpCotte().size(), 1u);
}

// The printed list as the chooser runs it, drawn on the recording back end.
report::ReportDocument disegna(const REC_ARTICOLO& cotta)
{
    StampaMpCotta lista(cotta, dati::RIGHE_MP_COTTA(cotta));
    return report::render(lista);
}

// The texts drawn on the page, those on the baseline y alone when given, the
// empty ones left out.
QStringList testiDa(const report::ReportPage& pagina, std::optional<double> y = std::nullopt)
{
    QStringList out;
    for (const report::TextItem& t : pagina.texts()) {
        if (!t.text.isEmpty() && (!y || std::fabs(t.pos.y() - *y) < 0.01))
            out << t.text;
    }
    return out;
}

TEST(MateriePrimeCotta, TheListShowsEachLotWithItsValueAndTheTotalsUnderTheLastRow)
{
    TempFolder cartella;
    semina();
    const report::ReportDocument stampata = disegna(cotta3());
    EXPECT_EQ(stampata.orientation, QPageLayout::Portrait);
    ASSERT_EQ(stampata.pageCount(), 1);
    const report::ReportPage& pagina = stampata.pages[0];

    const report::TextItem* titolo = pagina.findText(TITOLO_COTTA_3);
    ASSERT_TRUE(titolo);
    const double mezzo = stampata.pageSize().width() / 2;
    EXPECT_DOUBLE_EQ(titolo->pos.x(), mezzo);
    const double riga = titolo->pos.y() / 5;

    EXPECT_EQ(testiDa(pagina, 7 * riga), (QStringList{"Materia Prima", "U.M.", "Quantità", "Prezzo"}));
    const report::TextItem* materia = pagina.findText(QStringLiteral("Materia Prima"));
    const report::TextItem* um = pagina.findText(QStringLiteral("U.M."));
    ASSERT_TRUE(materia && um);
    EXPECT_TRUE(materia->font.bold);
    // 90 widths of "Z" centred on the page: the columns' middles at 30 and 65 widths
    const double z = (um->pos.x() - materia->pos.x()) / 35;
    EXPECT_NEAR(materia->pos.x(), mezzo - 15 * z, 0.01);

    const std::vector<QStringList> righe = {
        {"MALTO-L1-Malto Pils", "KG", "100", "80,00"},
        {"LUPPOLO-H2-Luppolo Cascade", "KG", "2", "50,00"},
        {"LIEVITO-Y1-Lievito secco", "KG", "0,5", "non trovato"},
        {"ZUCCHERO-S1-", "KG", "1", "non trovato"},
    };
    for (std::size_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(testiDa(pagina, (8.5 + 1.3 * double(i)) * riga), righe[i]) << i;
    const double totali = (7.5 + 1.3 * 4 + 1) * riga;
    EXPECT_EQ(testiDa(pagina, totali), (QStringList{"TOTALI", "103,5", "130,00"}))
        << "quantities of every unit added together, the rows without a price counting 0";
    const report::TextItem* quantita = pagina.findText(QStringLiteral("103,5"));
    const report::TextItem* valore = pagina.findText(QStringLiteral("130,00"));
    ASSERT_TRUE(quantita && valore);
    EXPECT_NEAR(quantita->right(), mezzo + 34.5 * z, 0.01);
    EXPECT_NEAR(valore->right(), mezzo + 44.5 * z, 0.01);
}

// A brew without movements, of a journal with none of its number or with no
// journal at all: the title, the column titles and zero totals; the work file
// emptied.
TEST(MateriePrimeCotta, ABrewWithoutMovementsGivesTheHeadingsAndZeroTotals)
{
    TempFolder cartella;
    semina();
    const struct {
        const char* nome;
        std::int32_t numero;
        int anno;
        const char* titolo;
    } casi[] = {
        {"none of its number", 12, 2026,
         "Totali materie prime della cotta n. 12 del 10/03/2026 lotto C3  litri 1.200 BIONDA"},
        {"no journal of its year", 3, 2023,
         "Totali materie prime della cotta n. 3 del 10/03/2023 lotto C3  litri 1.200 BIONDA"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(PERCORSO_MP_COTTE(), std::vector<REC_ARTICOLO>{cotta3()});
        const REC_ARTICOLO cotta = con(cotta3(), [&](REC_ARTICOLO& r) {
            r.NUMERO = c.numero;
            r.ANNO = c.anno;
            r.DATA = giorno(c.anno, 3, 10);
        });
        const report::ReportDocument stampata = disegna(cotta);
        EXPECT_TRUE(righeMpCotte().empty());
        ASSERT_EQ(stampata.pageCount(), 1);
        EXPECT_EQ(testiDa(stampata.pages[0]), (QStringList{QString::fromUtf8(c.titolo), "Materia Prima", "U.M.",
                                                           "Quantità", "Prezzo", "TOTALI", "0", "0,00"}));
    }
}

// A long description is cut and shrunk into its column; rows that pass the page
// height less 10 line heights go on the next page, under the title and the
// column titles again, and the totals follow the last row.
TEST(MateriePrimeCotta, ALongListGoesOnOnPagesLaidOutAsTheFirst)
{
    TempFolder cartella;
    std::vector<REC_ARTICOLO> movimenti;
    for (int i = 1; i <= 100; ++i)
        movimenti.push_back(scarico(i, TIPO_MOVIMENTO::COTTA, 3, "MALTO", "L1", 1, DATA_COTTA));
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE), movimenti);
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{codifica(3, "MALTO", QString(250, QLatin1Char('W')))});
    const report::ReportDocument stampata = disegna(cotta3());
    ASSERT_GE(stampata.pageCount(), 3);
    const QString lunga = QStringLiteral("MALTO-L1-") + QString(111, QLatin1Char('W'));
    int righe = 0;
    for (int p = 0; p < stampata.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const report::ReportPage& pagina = stampata.pages[p];
        const report::TextItem* titolo = pagina.findText(TITOLO_COTTA_3);
        ASSERT_TRUE(titolo);
        const double riga = titolo->pos.y() / 5;
        EXPECT_TRUE(pagina.findText(QStringLiteral("Quantità")));
        for (const report::TextItem& t : pagina.texts()) {
            if (t.text != lunga)
                continue;
            ++righe;
            EXPECT_LT(t.font.pointSize, 10);
            EXPECT_GE(t.font.pointSize, 4);
            EXPECT_LE(t.pos.y(), stampata.pageSize().height() - 10 * riga + 1.3 * riga + 0.01);
        }
    }
    EXPECT_EQ(righe, 100);
    EXPECT_TRUE(stampata.pages.back().findText(QStringLiteral("TOTALI")));
    EXPECT_TRUE(stampata.pages.back().findText(QStringLiteral("100")));
}

} // namespace test_mp_cotta
