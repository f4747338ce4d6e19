// The VAT settlement "Riepilogo IVA" (Contabilità > Riepilogo IVA) on a year
// of sales, takings and purchases (tests/fixtures/riepilogo_iva.txt): the
// work files against hand-computed rows, the valuation of single lines, the
// quarter and credit proposed, the credit carried in RIPORTO.IVA, the periods
// refused, the files that fail, and the golden case.

#include "reports/UFORMS_REPORTS.h"
#include "reports/UKIT_RIEPILOGO_IVA.h"
#include "reports/URIEPILOGO_IVA.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace test_riepilogo_iva {

constexpr int RIEPILOGO_IVA = 353;

double giorno(const char* data)
{
    return *files::parseDayCount(QString::fromLatin1(data));
}

void prepara()
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    writeRecordFiles(fixturePath(QStringLiteral("riepilogo_iva.txt")), CARTELLA_BASE);
}

// The credits stored, as "day credit" (the credit to 2 decimals).
QStringList crediti()
{
    QStringList c;
    for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(dati::PERCORSO_RIPORTO_IVA()))
        c << files::formatDayCount(t.DOUBL[0]) + QLatin1Char(' ') + QString::number(t.DOUBL[1], 'f', 2);
    return c;
}

// A credit stored as a settlement stores it, of a period from `inizio` to
// `data`; without `inizio` as a record written before the first day was kept.
void salvaCredito(const char* data, double credito, const char* inizio = nullptr)
{
    REC_TABELLA t = dati::nuovo<REC_TABELLA>();
    t.DOUBL[0] = giorno(data);
    t.DOUBL[1] = credito;
    if (inizio)
        t.DOUBL[2] = giorno(inizio);
    std::vector<REC_TABELLA> tutti = files::readRecords<REC_TABELLA>(dati::PERCORSO_RIPORTO_IVA());
    tutti.push_back(t);
    files::writeRecords(dati::PERCORSO_RIPORTO_IVA(), tutti);
}

QStringList testi(const report::ReportPage& pagina)
{
    QStringList t;
    for (const report::TextItem& x : pagina.texts())
        t << x.text;
    return t;
}

// The period (and the page field) typed, CONFERMA pressed; the printout.
std::optional<report::ReportDocument> esegui(TFRIEPILOGO_IVA& f, const QString& dal, const QString& al,
                                             const QString& pagina = {})
{
    retypeText(f.DADAT, dal);
    retypeText(f.ADAT, al);
    f.IDAPAG->setText(pagina);
    f.BCONF->setFocus();
    click(f.BCONF);
    if (!f.stampa())
        return std::nullopt;
    return report::render(*f.stampa());
}

// A document appended to a register of 2024 with its lines file.
void registra(const char* cartella, std::int32_t numero, const char* data, const std::vector<REC_DETTAGLIO>& righe)
{
    const QString percorso = files::joinPath(registri::cartellaAnno(2024), QString::fromLatin1(cartella));
    const QString registro = files::joinPath(percorso, QStringLiteral("REGISTRO.DAT"));
    std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
    const std::int32_t id = std::int32_t(documenti.size()) + 1;
    documenti.push_back(documento(id, numero, giorno(data), [](REC_DOCUMENTO& d) {
        d.PAESE_IVA = QStringLiteral("IT");
        d.ESIGIBILITA_IVA = QStringLiteral("I");
    }));
    files::writeRecords(registro, documenti);
    files::writeRecords(files::joinPath(percorso, QStringLiteral("%1.DTT").arg(id)), righe);
}

// A line of quantity 1 at 22 %.
REC_DETTAGLIO riga22(double prezzo)
{
    return dettaglio(1, QStringLiteral("BIRRA"), 1, [&](REC_DETTAGLIO& d) {
        d.PREZZO = prezzo;
        d.ALIQUOTA_IVA = 22;
        d.CODICE_IVA = QStringLiteral("22");
        d.PERC_DEDUCIBILE = 100;
    });
}

class RiepilogoIva : public testing::Test {
protected:
    void SetUp() override { prepara(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// Each work file's rows: rate, code, taxable, VAT, non-deductible share and
// its VAT, for the first quarter computed by hand.
TEST_F(RiepilogoIva, TheWorkFilesHoldTheRowsComputedByHand)
{
    const dati::RiepilogoIva r = dati::CALCOLA_RIEPILOGO_IVA(giorno("01/01/2024"), giorno("31/03/2024"));
    dati::SCRIVI_FILE_RIEPILOGO_IVA(r);
    struct Riga {
        double aliquota;
        const char* codice;
        double imponibile;
        double iva;
        double imponibileIndeducibile;
        double ivaIndeducibile;
    };
    const struct {
        QString file;
        std::vector<Riga> righe;
    } casi[] = {
        // two lines at 10,004 summed before rounding (20,01); gifts 1 left by the returns, bearing VAT
        // (10,00); the split-payment invoice's VAT apart; the zero rates by their codes
        {dati::PERCORSO_VENIVA(3),
         {{22, "", 120.01, 6.60, 0, 19.80}, {0, "N2", 5, 0, 0, 0}, {0, "N3", 7, 0, 0, 0}}},
        {dati::PERCORSO_VENIVA(7), {{22, "", 50, 11, 0, 0}}}, // the credit note stored positive
        {dati::PERCORSO_VENIVA(8), {{22, "", 100, 22, 0, 0}}}, // takings of 122,00
        {dati::PERCORSO_VENIVA(9), {}},
        {dati::PERCORSO_VENIVA(10), {{22, "", 200, 44, 0, 0}}}, // the EU supplier
        {dati::PERCORSO_VENIVA(11), {{22, "", 50, 11, 0, 0}}},  // outside the EU
        // 1.000,00 + 100,00 (40 % deductible: 60,00 and 13,20 not) - 10,00 of the credit note
        {dati::PERCORSO_ACQIVA(), {{22, "", 1090, 239.80, 60, 13.20}}},
        {dati::PERCORSO_VENIVA(1), {}},
        {dati::PERCORSO_VENIVA(6), {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        const std::vector<REC_ARTICOLO> letti = files::readRecords<REC_ARTICOLO>(c.file);
        ASSERT_EQ(letti.size(), c.righe.size());
        EXPECT_EQ(QFile(c.file).size(), qint64(440 * c.righe.size()));
        for (std::size_t i = 0; i < letti.size(); ++i) {
            const REC_ARTICOLO& l = letti[i];
            const Riga& e = c.righe[i];
            EXPECT_DOUBLE_EQ(RIGA_IVA::ALIQUOTA(l), e.aliquota) << i;
            EXPECT_EQ(RIGA_IVA::CODICE_IVA(l).trimmedBytes(), e.codice) << i;
            EXPECT_EQ(RIGA_IVA::CODICE_IVA(l).length(), 20u) << "blank-filled";
            EXPECT_NEAR(RIGA_IVA::IMPONIBILE(l), e.imponibile, 1e-9) << i;
            EXPECT_NEAR(RIGA_IVA::IVA(l), e.iva, 1e-9) << i;
            EXPECT_NEAR(RIGA_IVA::IMPONIBILE_INDEDUCIBILE(l), e.imponibileIndeducibile, 1e-9) << i;
            EXPECT_NEAR(RIGA_IVA::IVA_INDEDUCIBILE(l), e.ivaIndeducibile, 1e-9) << i;
        }
    }
    // the last document added: the split-payment invoice of 31/03, unrounded
    ASSERT_EQ(files::readRecords<REC_ARTICOLO>(dati::PERCORSO_APPOGGIO_IVA()).size(), 1u);

    const dati::TotaliLiquidazione t = dati::TOTALI_LIQUIDAZIONE(r);
    EXPECT_NEAR(t.ivaVendite, 6.60 - 11 + 22 + 44 + 11, 1e-9) << "EU and extra-EU purchases owed as sales VAT";
    EXPECT_NEAR(t.ivaAcquisti, 239.80 + 44 + 11, 1e-9);
    EXPECT_NEAR(t.ivaDetraibile, 239.80 - 13.20 + 44 + 11, 1e-9);
    EXPECT_NEAR(t.risultato(0), -209, 1e-9);
}

// The lines files of a period's documents are opened by their names: one
// spelled in another letter case is still found through its folder, one that
// is missing counts none, and those after them are read as before.
TEST_F(RiepilogoIva, ALinesFileInAnotherCaseCountsAndAMissingOneCountsNone)
{
    registra("FATTURE_IMM", 5, "01/07/2024", {riga22(100)});
    registra("FATTURE_IMM", 6, "02/07/2024", {riga22(200)});
    registra("FATTURE_IMM", 7, "03/07/2024", {riga22(300)});
    const QString cartellaImm = files::joinPath(registri::cartellaAnno(2024), QStringLiteral("FATTURE_IMM"));
    ASSERT_TRUE(QFile::rename(files::joinPath(cartellaImm, QStringLiteral("5.DTT")),
                              files::joinPath(cartellaImm, QStringLiteral("5.dtt"))));
    ASSERT_TRUE(QFile::remove(files::joinPath(cartellaImm, QStringLiteral("6.DTT"))));

    const dati::RiepilogoIva r = dati::CALCOLA_RIEPILOGO_IVA(giorno("01/07/2024"), giorno("30/09/2024"));
    const std::vector<REC_ARTICOLO>& righe = r.veniva(3).righe();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_NEAR(RIGA_IVA::IMPONIBILE(righe[0]), 400, 1e-9);
    EXPECT_NEAR(RIGA_IVA::IVA(righe[0]), 88, 1e-9);
}

// One line valued: what it adds to a document's row.
TEST_F(RiepilogoIva, ALineIsValuedWithItsGiftsReturnsDiscountsAndDeductibleShare)
{
    struct Caso {
        const char* nome;
        bool acquisto;
        std::function<void(REC_DETTAGLIO&)> riga;
        double imponibile;
        double imponibileIndeducibile;
        double ivaIndeducibile;
    };
    const Caso casi[] = {
        {"returns past the quantity come off the gifts", false,
         [](REC_DETTAGLIO& d) { d.QUANTITA = 5, d.OMAGGI = 2, d.RESO = 6, d.IVA_OMAGGI = 1; }, 10, 0, 0},
        {"gifts without VAT count nothing", false, [](REC_DETTAGLIO& d) { d.QUANTITA = 1, d.OMAGGI = 3; }, 10, 0, 0},
        {"returns beyond quantity and gifts", false,
         [](REC_DETTAGLIO& d) { d.QUANTITA = 1, d.OMAGGI = 1, d.RESO = 5, d.IVA_OMAGGI = 1; }, 0, 0, 0},
        {"both discounts", false, [](REC_DETTAGLIO& d) { d.QUANTITA = 10, d.SCONTO1 = 10, d.SCONTO2 = 10; }, 81, 0, 0},
        {"net price to 5 decimals", false,
         [](REC_DETTAGLIO& d) { d.QUANTITA = 1000, d.PREZZO = 1.000004; }, 1000, 0, 0},
        {"40 % deductible", true, [](REC_DETTAGLIO& d) { d.QUANTITA = 10, d.PERC_DEDUCIBILE = 40; }, 100, 60, 13.2},
        {"wholly deductible", true, [](REC_DETTAGLIO& d) { d.QUANTITA = 10, d.PERC_DEDUCIBILE = 100; }, 100, 0, 0},
        {"not deductible", true, [](REC_DETTAGLIO& d) { d.QUANTITA = 10, d.PERC_DEDUCIBILE = 0; }, 100, 100, 22},
        {"gifts never in the share", true,
         [](REC_DETTAGLIO& d) { d.QUANTITA = 1, d.OMAGGI = 1, d.IVA_OMAGGI = 1, d.PERC_DEDUCIBILE = 50; }, 20, 5, 1.1},
        {"a sale has no share", false, [](REC_DETTAGLIO& d) { d.QUANTITA = 10, d.PERC_DEDUCIBILE = 0; }, 100, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        REC_DETTAGLIO d = dati::nuovo<REC_DETTAGLIO>();
        d.PREZZO = 10;
        d.ALIQUOTA_IVA = 22;
        c.riga(d);
        dati::RigheIva appoggio;
        dati::SOMMA_DETTAGLI_IVA(appoggio, {d}, c.acquisto);
        ASSERT_EQ(appoggio.righe().size(), 1u);
        EXPECT_NEAR(RIGA_IVA::IMPONIBILE(appoggio.righe()[0]), c.imponibile, 1e-6);
        EXPECT_NEAR(RIGA_IVA::IMPONIBILE_INDEDUCIBILE(appoggio.righe()[0]), c.imponibileIndeducibile, 1e-6);
        EXPECT_NEAR(RIGA_IVA::IVA_INDEDUCIBILE(appoggio.righe()[0]), c.ivaIndeducibile, 1e-6);
    }
    // a line of neither quantity nor gifts adds no row; rates within 0.0001 and the same code are one row,
    // codes differing at a zero rate two, two codes at 22 % one row of no code
    REC_DETTAGLIO vuota = dati::nuovo<REC_DETTAGLIO>();
    vuota.PREZZO = 10;
    vuota.RESO = 1;
    dati::RigheIva appoggio;
    dati::SOMMA_DETTAGLI_IVA(appoggio, {vuota}, false);
    EXPECT_TRUE(appoggio.empty());
    auto riga = [](double aliquota, const char* codice) {
        REC_DETTAGLIO d = dati::nuovo<REC_DETTAGLIO>();
        d.QUANTITA = 1;
        d.PREZZO = 1;
        d.ALIQUOTA_IVA = aliquota;
        d.CODICE_IVA = codice;
        return d;
    };
    dati::SOMMA_DETTAGLI_IVA(appoggio,
                             {riga(0, "N2"), riga(0, "N3"), riga(0.00005, "N2"), riga(22, "22"), riga(22, "22B"),
                              riga(22.00005, "22"), riga(10, "10")},
                             false);
    ASSERT_EQ(appoggio.righe().size(), 4u);
    EXPECT_DOUBLE_EQ(RIGA_IVA::IMPONIBILE(appoggio.righe()[0]), 2);
    EXPECT_DOUBLE_EQ(RIGA_IVA::IMPONIBILE(appoggio.righe()[1]), 1);
    EXPECT_DOUBLE_EQ(RIGA_IVA::IMPONIBILE(appoggio.righe()[2]), 3);
    EXPECT_EQ(RIGA_IVA::CODICE_IVA(appoggio.righe()[2]).trimmedBytes(), "");
}

// The first quarter ends with a credit, stored under 31/03; leaving the start
// date at 01/04 proposes 30/06 and that credit; the second quarter pays.
// 15/05 keeps the end date and proposes the credit of 14/05.
TEST_F(RiepilogoIva, TheQuarterAndTheCreditCarriedAreProposedAndTheReportShowsThem)
{
    int anteprime = 0;
    DialogScript script;
    useFromMenu<TFRIEPILOGO_IVA>(
        script, RIEPILOGO_IVA,
        [&](TFRIEPILOGO_IVA& f) {
            f.CLASCIAAPERTO->setChecked(true);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Riepilogo IVA"));
            EXPECT_TRUE(f.DOUBL2->text().isEmpty());
            const std::optional<report::ReportDocument> primo =
                esegui(f, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), QStringLiteral("5"));
            ASSERT_TRUE(primo);
            ASSERT_EQ(primo->pageCount(), 3) << "sales, purchases, settlement";
            const QString anno = QStringLiteral(" / 2024");
            for (int p = 0; p < 3; ++p)
                EXPECT_TRUE(testi(primo->pages[p]).contains(QStringLiteral("Pagina: %1").arg(p + 5) + anno)) << p;
            const QStringList vendite = testi(primo->pages[0]);
            for (const char* atteso :
                 {"Periodo: 01/01/2024 - 31/03/2024    1\xB0 Trimestre /2024", "Riepilogativo VENDITE per LIQUIDAZIONE IVA",
                  "REGISTRO: FATTURE IMMEDIATE", "REGISTRO: NOTE DI CREDITO", "REGISTRO: INCASSI DA SCONTRINI FISCALI",
                  "REGISTRO: INTRA UE e San Marino", "REGISTRO: EXTRA UE", "NON SOGGETTE", "NON IMPONIBILI", "22,00 %",
                  "-50,00", "-11,00", "120,01", "Partita IVA:   01234567890"})
                EXPECT_TRUE(vendite.contains(QString::fromLatin1(atteso))) << atteso;
            EXPECT_FALSE(vendite.contains(QStringLiteral("REGISTRO: REVERSE CHARGE"))) << "an empty file prints nothing";
            EXPECT_TRUE(vendite.join('|').contains(QStringLiteral("********** TOTALE IVA VENDITA:")));
            const QStringList acquisti = testi(primo->pages[1]);
            for (const char* atteso : {"REGISTRO: ACQUISTI", "REGISTRO: ACQUISTI INTRA UE e San Marino",
                                       "REGISTRO: ACQUISTI EXTRA UE ", "IVA Detraibile", "239,80", "226,60"})
                EXPECT_TRUE(acquisti.contains(QString::fromLatin1(atteso))) << atteso;
            const QStringList liquidazione = testi(primo->pages[2]);
            for (const char* atteso : {"IVA sulle VENDITE:", "72,60", "294,80", "281,60", "IVA A CREDITO DA RIPORTARE:", "209,00"})
                EXPECT_TRUE(liquidazione.contains(QString::fromLatin1(atteso))) << atteso;
            EXPECT_EQ(crediti(), QStringList{QStringLiteral("31/03/2024 209.00")});

            retypeText(f.DADAT, QStringLiteral("01/04/2024"));
            pressTab(f);
            EXPECT_EQ(f.ADAT->text(), QStringLiteral("30/06/2024"));
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("209,00"));
            f.BCONF->setFocus();
            click(f.BCONF);
            ASSERT_NE(f.stampa(), nullptr);
            const report::ReportDocument secondo = report::render(*f.stampa());
            EXPECT_TRUE(testi(secondo.pages[0]).contains(
                QString::fromLatin1("Periodo: 01/04/2024 - 30/06/2024    2\xB0 Trimestre /2024")));
            EXPECT_TRUE(testi(secondo.pages[0]).contains(QStringLiteral("REGISTRO: FATTURE ACCOMPAGNATORIE FUORI SEDE")));
            const QStringList paga = testi(secondo.pages[2]);
            EXPECT_TRUE(paga.contains(QStringLiteral("IVA DA VERSARE:")));
            EXPECT_TRUE(paga.contains(QStringLiteral("14,00")));
            EXPECT_EQ(crediti(), (QStringList{QStringLiteral("31/03/2024 209.00"), QStringLiteral("30/06/2024 0.00")}))
                << "VAT to pay stores a credit of 0";

            salvaCredito("14/05/2024", 5.5);
            retypeText(f.DADAT, QStringLiteral("15/05/2024"));
            pressTab(f);
            EXPECT_EQ(f.ADAT->text(), QStringLiteral("30/06/2024"));
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("5,50"));
            retypeText(f.ADAT, QStringLiteral("31/05/2024"));
            f.IDAPAG->clear();
            f.BCONF->setFocus();
            click(f.BCONF);
            ASSERT_NE(f.stampa(), nullptr);
            const QStringList maggio = testi(report::render(*f.stampa()).pages[0]);
            EXPECT_TRUE(maggio.contains(QStringLiteral("Periodo: 15/05/2024 - 31/05/2024"))) << "no quarter";
            EXPECT_FALSE(maggio.join('|').contains(QStringLiteral("Pagina"))) << "no page number";
        },
        {.previews = 3, .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 3);
}

// The first quarter settled with a credit of 209,00, then again after a late
// invoice of 28/03 (1.000,00 at 22 %) with VAT to pay: its record under 31/03
// now holds 0, so the second quarter proposes and prints 0,00 and stores its
// own credit alone: sales VAT 223,00 less a purchase's 330,00, 107,00.
TEST_F(RiepilogoIva, ASettlementRunAgainWithVatToPayLeavesTheNextPeriodNoCredit)
{
    DialogScript script;
    useFromMenu<TFRIEPILOGO_IVA>(
        script, RIEPILOGO_IVA,
        [&](TFRIEPILOGO_IVA& f) {
            f.CLASCIAAPERTO->setChecked(true);
            ASSERT_TRUE(esegui(f, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")));
            EXPECT_EQ(crediti(), QStringList{QStringLiteral("31/03/2024 209.00")});

            registra("FATTURE_IMM", 5, "28/03/2024", {riga22(1000)});
            const std::optional<report::ReportDocument> ancora =
                esegui(f, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
            ASSERT_TRUE(ancora);
            const QStringList paga = testi(ancora->pages[2]);
            EXPECT_EQ(paga.value(paga.indexOf(QStringLiteral("IVA DA VERSARE:")) + 1), QStringLiteral("11,00"));
            EXPECT_EQ(crediti(), QStringList{QStringLiteral("31/03/2024 0.00")}) << "the record replaced";

            registra("ACQ_DIFFERITE", 7, "15/05/2024", {riga22(1500)});
            retypeText(f.DADAT, QStringLiteral("01/04/2024"));
            pressTab(f);
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("0,00"));
            f.BCONF->setFocus();
            click(f.BCONF);
            ASSERT_NE(f.stampa(), nullptr);
            const QStringList secondo = testi(report::render(*f.stampa()).pages[2]);
            EXPECT_EQ(secondo.value(secondo.indexOf(QStringLiteral("IVA a credito periodo precedente:")) + 1),
                      QStringLiteral("0,00"));
            EXPECT_EQ(secondo.value(secondo.indexOf(QStringLiteral("IVA A CREDITO DA RIPORTARE:")) + 1),
                      QStringLiteral("107,00"));
            EXPECT_EQ(crediti(), (QStringList{QStringLiteral("31/03/2024 0.00"), QStringLiteral("30/06/2024 107.00")}));
        },
        {.previews = 3});
}

// A February purchase of 1.500,00 and a late invoice of 28/03 (1.000,00 at
// 22 %): the first quarter ends with a credit of 319,00, March alone with 4,40
// to pay. March's look, twice, stores its own record beside the quarter's,
// which keeps 319,00: the second quarter proposes and prints it, April alone
// March's 0,00.
TEST_F(RiepilogoIva, AShorterPeriodEndingTheSameDayLeavesTheLongerOnesCredit)
{
    registra("ACQ_DIFFERITE", 7, "15/02/2024", {riga22(1500)});
    registra("FATTURE_IMM", 5, "28/03/2024", {riga22(1000)});
    const auto voce = [](const report::ReportDocument& d, const char* etichetta) {
        const QStringList t = testi(d.pages[2]);
        return t.value(t.indexOf(QString::fromLatin1(etichetta)) + 1);
    };
    DialogScript script;
    useFromMenu<TFRIEPILOGO_IVA>(
        script, RIEPILOGO_IVA,
        [&](TFRIEPILOGO_IVA& f) {
            f.CLASCIAAPERTO->setChecked(true);
            const std::optional<report::ReportDocument> trimestre =
                esegui(f, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
            ASSERT_TRUE(trimestre);
            EXPECT_EQ(voce(*trimestre, "IVA A CREDITO DA RIPORTARE:"), QStringLiteral("319,00"));
            for (int volta = 0; volta < 2; ++volta) {
                const std::optional<report::ReportDocument> marzo =
                    esegui(f, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
                ASSERT_TRUE(marzo);
                EXPECT_EQ(voce(*marzo, "IVA DA VERSARE:"), QStringLiteral("4,40"));
                EXPECT_EQ(crediti(),
                          (QStringList{QStringLiteral("31/03/2024 319.00"), QStringLiteral("31/03/2024 0.00")}))
                    << "March's own record, replaced when settled again";
            }

            retypeText(f.DADAT, QStringLiteral("01/04/2024"));
            pressTab(f);
            EXPECT_EQ(f.ADAT->text(), QStringLiteral("30/06/2024"));
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("319,00"));
            retypeText(f.ADAT, QStringLiteral("30/04/2024"));
            pressTab(f);
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("0,00")) << "April alone after March alone";
            f.ADAT->setFocus();
            retypeText(f.ADAT, QStringLiteral("30/06/2024"));
            pressTab(f);
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("319,00"));
            f.BCONF->setFocus();
            click(f.BCONF);
            ASSERT_NE(f.stampa(), nullptr);
            EXPECT_EQ(voce(report::render(*f.stampa()), "IVA a credito periodo precedente:"), QStringLiteral("319,00"));
        },
        {.previews = 4});
}

// The credit proposed for a period among those stored for the day before it:
// the period of the same length (whole months from a month's first day to a
// month's last, else days); else one of unknown start, as a file written
// before the first day was kept holds; else the one stored last. A start
// that is no day of the period's year is unknown.
TEST_F(RiepilogoIva, TheCreditProposedIsThatOfThePeriodAsLongThatEndedTheDayBefore)
{
    struct Credito {
        const char* inizio; // nullptr: unknown
        const char* fine;
        double credito;
    };
    const Credito trimestre{"01/01/2024", "31/03/2024", 198};
    const Credito marzo{"01/03/2024", "31/03/2024", 0};
    const Credito vecchio{nullptr, "31/03/2024", 150};
    const struct {
        const char* nome;
        std::vector<Credito> crediti;
        const char* dal;
        const char* al; // nullptr: not readable
        std::optional<double> atteso;
    } casi[] = {
        {"the quarter after a quarter and a month", {trimestre, marzo}, "01/04/2024", "30/06/2024", 198},
        {"the month after a quarter and a month", {trimestre, marzo}, "01/04/2024", "30/04/2024", 0},
        {"the month stored first", {marzo, trimestre}, "01/04/2024", "30/04/2024", 0},
        {"two months: the one stored last", {marzo, trimestre}, "01/04/2024", "31/05/2024", 198},
        {"two months, the month stored last", {trimestre, marzo}, "01/04/2024", "31/05/2024", 0},
        {"no end date: the one stored last", {trimestre, marzo}, "01/04/2024", nullptr, 0},
        {"unknown start before a month", {vecchio, marzo}, "01/04/2024", "30/06/2024", 150},
        {"a month of its own before unknown start", {vecchio, marzo}, "01/04/2024", "30/04/2024", 0},
        {"the quarter before unknown start", {vecchio, trimestre}, "01/04/2024", "30/06/2024", 198},
        {"the first quarter after the last of the year before",
         {{"01/10/2023", "31/12/2023", 50}, {"01/12/2023", "31/12/2023", 7}}, "01/01/2024", "31/03/2024", 50},
        {"seventeen days after seventeen days",
         {{"15/05/2024", "31/05/2024", 7}, {"01/05/2024", "31/05/2024", 9}}, "01/06/2024", "17/06/2024", 7},
        {"a start after the end is unknown", {{"01/05/2024", "31/03/2024", 12}, marzo}, "01/04/2024", "30/06/2024", 12},
        {"nothing ended the day before", {trimestre}, "02/04/2024", "30/06/2024", std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(dati::PERCORSO_RIPORTO_IVA(), std::vector<REC_TABELLA>{});
        for (const Credito& k : c.crediti)
            salvaCredito(k.fine, k.credito, k.inizio);
        const std::optional<double> al = c.al ? std::optional<double>(giorno(c.al)) : std::nullopt;
        EXPECT_EQ(dati::CREDITO_RIPORTATO(giorno(c.dal), al), c.atteso);
    }
}

// "RIPORTO.IVA" as a file of the earlier layout reads it: 800 bytes a record,
// the last day at 760 and the credit at 768; the first day goes at 776, which
// that layout left free. A record of unknown start (of an earlier settlement)
// is neither replaced nor changed by a period ending the same day, while the
// period's own record is replaced in place.
TEST_F(RiepilogoIva, TheStoredCreditKeepsItsLayoutAndAnEarlierRecordItsBytes)
{
    salvaCredito("31/03/2024", 150);
    const auto bytes = [] {
        QFile f(dati::PERCORSO_RIPORTO_IVA());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray vecchio = bytes();
    ASSERT_EQ(vecchio.size(), 800);
    dati::SALVA_CREDITO_IVA(giorno("01/03/2024"), giorno("31/03/2024"), 0);
    dati::SALVA_CREDITO_IVA(giorno("01/01/2024"), giorno("31/03/2024"), 198);
    dati::SALVA_CREDITO_IVA(giorno("01/01/2024"), giorno("31/03/2024"), 205);
    const QByteArray dopo = bytes();
    ASSERT_EQ(dopo.size(), 3 * 800);
    EXPECT_EQ(dopo.left(800), vecchio);
    const auto reale = [&](int record, int posizione) {
        double v = 0;
        std::memcpy(&v, dopo.constData() + record * 800 + posizione, sizeof v);
        return v;
    };
    EXPECT_EQ(reale(1, 760), giorno("31/03/2024"));
    EXPECT_EQ(reale(1, 768), 0);
    EXPECT_EQ(reale(1, 776), giorno("01/03/2024"));
    EXPECT_EQ(reale(2, 760), giorno("31/03/2024"));
    EXPECT_EQ(reale(2, 768), 205) << "the quarter settled again";
    EXPECT_EQ(reale(2, 776), giorno("01/01/2024"));
}

// When the form is just shown, leaving the start date proposes nothing.
TEST_F(RiepilogoIva, LeavingTheStartDateUntouchedProposesNothing)
{
    salvaCredito("31/12/2025", 7);
    DialogScript script;
    useFromMenu<TFRIEPILOGO_IVA>(script, RIEPILOGO_IVA, [&](TFRIEPILOGO_IVA& f) {
        const QString fine = f.ADAT->text();
        pressTab(f);
        EXPECT_EQ(f.ADAT->text(), fine);
        EXPECT_TRUE(f.DOUBL2->text().isEmpty());
    });
}

// A period without documents: the three headers, no register, a credit of 0
// stored under its last day; the credit stored again in place.
TEST_F(RiepilogoIva, AnEmptyPeriodStoresACreditOfZeroAndARunAgainUpdatesItInPlace)
{
    salvaCredito("31/12/2024", 99, "01/10/2024");
    salvaCredito("30/06/2024", 12.5); // not the day before the period: no credit proposed
    DialogScript script;
    useFromMenu<TFRIEPILOGO_IVA>(
        script, RIEPILOGO_IVA,
        [&](TFRIEPILOGO_IVA& f) {
            const std::optional<report::ReportDocument> d =
                esegui(f, QStringLiteral("01/10/2024"), QStringLiteral("31/12/2024"));
            ASSERT_TRUE(d);
            ASSERT_EQ(d->pageCount(), 3);
            EXPECT_FALSE(testi(d->pages[0]).join('|').contains(QStringLiteral("REGISTRO:")));
            EXPECT_FALSE(testi(d->pages[1]).join('|').contains(QStringLiteral("REGISTRO:")));
            EXPECT_TRUE(testi(d->pages[2]).contains(QStringLiteral("IVA A CREDITO DA RIPORTARE:")));
        },
        {.previews = 1});
    EXPECT_EQ(crediti(), (QStringList{QStringLiteral("31/12/2024 0.00"), QStringLiteral("30/06/2024 12.50")}));
}

TEST_F(RiepilogoIva, APeriodOfTwoYearsOrOfAYearWithoutFolderRunsNothing)
{
    ASSERT_TRUE(IMPOSTA_ANNO(giorno("01/01/2024")));
    const auto prima = folderSnapshot(CARTELLA_BASE);
    const QString anno = CARTELLA_ANNO;
    const struct {
        const char* dal;
        const char* al;
    } casi[] = {{"01/12/2023", "31/01/2024"}, {"01/01/2040", "31/03/2040"}, {"30/06/2024", "01/04/2024"},
                {"31/02/2024", "31/03/2024"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        MessageScript messaggi; // a box would fail the test
        DialogScript script;
        useFromMenu<TFRIEPILOGO_IVA>(script, RIEPILOGO_IVA, [&](TFRIEPILOGO_IVA& f) {
            f.DADAT->setText(QString::fromLatin1(c.dal));
            f.ADAT->setText(QString::fromLatin1(c.al));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), "DADAT");
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.stampa(), nullptr);
        });
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_EQ(CARTELLA_ANNO, anno) << "the year's folder kept";
    }
    EXPECT_EQ(folderSnapshot(CARTELLA_BASE), prima) << "no work file written either";
}

// A register, lines or credit file that cannot be read: the error box names
// it, no report, no credit stored.
TEST_F(RiepilogoIva, ADamagedFileStopsTheRunNamingIt)
{
    const QString anno = registri::cartellaAnno(2024);
    const struct {
        const char* nome;
        QString file;
        int byte;
    } casi[] = {
        {"register", files::joinPath(anno, QStringLiteral("FATTURE_IMM/REGISTRO.DAT")), 1000},
        {"purchase lines", files::joinPath(anno, QStringLiteral("ACQ_CARFAT/2.DTT")), 100},
        {"takings", files::joinPath(anno, QStringLiteral("SCONTRINI/REGISTRO.DAT")), 10},
        {"carried credits", dati::PERCORSO_RIPORTO_IVA(), 801},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_iva.txt")), CARTELLA_BASE);
        files::writeRecords(dati::PERCORSO_RIPORTO_IVA(), std::vector<REC_TABELLA>(2, dati::nuovo<REC_TABELLA>()));
        QFile(c.file).resize(c.byte);
        const QByteArray riporto = [] {
            QFile f(dati::PERCORSO_RIPORTO_IVA());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        DialogScript script;
        useFromMenu<TFRIEPILOGO_IVA>(script, RIEPILOGO_IVA, [&](TFRIEPILOGO_IVA& f) {
            f.CLASCIAAPERTO->setChecked(true);
            f.DADAT->setText(QStringLiteral("01/01/2024"));
            f.ADAT->setText(QStringLiteral("31/03/2024"));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(f.stampa(), nullptr);
        });
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts()[0].contains(QFileInfo(c.file).fileName())) << messaggi.texts()[0].toStdString();
        QFile f(dati::PERCORSO_RIPORTO_IVA());
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), riporto);
    }
}

// The credit stored by the printed settlement: each failing write step
// leaves RIPORTO.IVA as it was, with the error box; in place or appended.
TEST_F(RiepilogoIva, EveryFailingStepOfTheCreditLeavesTheFiles)
{
    for (const bool inPosto : {true, false}) {
        SCOPED_TRACE(inPosto ? "in place" : "appended");
        expectEveryFailingStepLeavesTheFiles(
            [&] {
                writeRecordFiles(fixturePath(QStringLiteral("riepilogo_iva.txt")), CARTELLA_BASE);
                salvaCredito("31/12/2023", 3);
                if (inPosto)
                    salvaCredito("31/03/2024", 1, "01/01/2024");
            },
            [&](const std::function<void()>& primaDiScrivere) {
                const dati::RiepilogoIva r = dati::CALCOLA_RIEPILOGO_IVA(giorno("01/01/2024"), giorno("31/03/2024"));
                StampaRiepilogoIva stampa(r, dati::CARICA_INTESTAZIONE(), 0, 0, {});
                return writeStepsOf(primaDiScrivere, [&] { OPERAZIONE_PROTETTA([&] { report::render(stampa); }); });
            });
    }
}

GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&)
{
    prepara();
    std::optional<report::ReportDocument> d;
    DialogScript script;
    useFromMenu<TFRIEPILOGO_IVA>(
        script, RIEPILOGO_IVA,
        [&](TFRIEPILOGO_IVA& f) {
            retypeText(f.DOUBL2, parole.value(3));
            d = esegui(f, parole.value(0), parole.value(1), parole.value(2));
        },
        {.previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("report.txt"), d ? dumpReport(*d).toUtf8() : QByteArray()}};
}

} // namespace test_riepilogo_iva
