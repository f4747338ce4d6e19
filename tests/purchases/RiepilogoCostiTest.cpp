// The cost summary per account, from the menu "Riepilogo costi per Piano dei
// Conti": the amounts a purchase line adds, the posting order of the accounts,
// a period across two years, a year the program does not manage read once, the
// period refused before anything is written, and the list as drawn. The CSV of
// a year and its printout are a golden case
// (tests/golden/FACQ_RIEP_PIANO_CONTI-2024).

#include "purchases/UACQ_RIEP_PIANO_CONTI.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "core/URECORD.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/RiepiloghiConti.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace test_riepilogo_costi {

// The menu action that opens the form under test. The tests that need the form go through this
// action, so what they check includes the way from the menu.
constexpr int RIEPILOGO_COSTI = 297; // "Riepilogo costi per Piano dei Conti"
const QString CAPTION = QStringLiteral("Riepilogo acquisti e spese per Piano dei Conti a valore");
// The list prints its moment in the title, here as "(10/01/2025 09:30:15)". A fixed one keeps the
// golden report equal from run to run; the current time would change it at each run.
const QDateTime MOMENTO(QDate(2025, 1, 10), QTime(9, 30, 15));

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("riepilogo_costi.txt")), CARTELLA_BASE);
}

// A short name for the shared helper that turns the rows into comparable text. The reference binds
// to a single function: with a second overload of that name, auto& could no longer deduce which
// one is meant.
constexpr auto& righe = righeRiepilogoConti;

// Runs the form from its menu action over the given days and gives back the rows it found.
// anteprime is the number of previews the run is expected to open: 1 for a period that is
// accepted, 0 for one that is refused.
std::vector<REC_DOCUMENTO> riepilogoDaMenu(const QString& dal, const QString& al, int anteprime = 1)
{
    return riepilogoContiDaMenu<TFACQ_RIEP_PIANO_CONTI>(RIEPILOGO_COSTI, CAPTION, dal, al, anteprime);
}

// FACQ_RIEP_PIANO_CONTI <dal> <al>. Outputs: RIEP_PIANO_CONTI.CSV, and report.txt,
// the rows found drawn as the preview draws them at a fixed moment.
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&)
{
    // The golden cases do not pass through the fixture below, so the forms are registered here
    // too. semina is not called: the riepilogo_costi.txt data belong to the fixture's tests alone.
    // A word left out of the case reaches the form as an empty date, because value() does not fail
    // past the end.
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    return usciteRiepilogoConti(riepilogoDaMenu(parole.value(0), parole.value(1)), CAPTION, MOMENTO);
}

class RiepilogoCosti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // As a member it is built before SetUp writes the records and destroyed after TearDown, so the
    // forms are gone before the folder is.
    TempFolder cartella;
};

// Calls the calculation of one line directly, with no menu or file. An empty result means that the
// line does not count at all, which is not the same as a line that counts with amounts of 0.
TEST_F(RiepilogoCosti, ALineAddsItsRoundedTaxableAndVatOrNothing)
{
    struct Caso {
        const char* nome;
        double quantita, omaggi;
        std::int32_t ivaOmaggi;
        double prezzo, sconto1, sconto2, aliquota;
        bool nota;
        // Taxable first, then VAT; nullopt for a line that must be left out.
        std::optional<std::pair<double, double>> attesi;
    };
    // The discounts apply one after the other: 1,5 less 10 % is 1,35, less 4 % is 1,296, and 10
    // pieces give 12,96 with VAT 2,8512, kept as 2,85. Added into 14 % they would give 12,90.
    // Gifts with VAT enter the VAT but not the taxable: 1 piece and 5 gifts at 2,00 give a taxable
    // of 2,00 and 22 % of 12,00, that is 2,64.
    const Caso casi[] = {
        {"plain", 2, 0, 0, 50, 0, 0, 22, false, std::pair{100.0, 22.0}},
        {"net price 1,296 from two discounts", 10, 0, 0, 1.5, 10, 4, 22, false, std::pair{12.96, 2.85}},
        {"net price rounded to 5 decimals before the product", 3, 0, 0, 0.333335, 0, 0, 0, false,
         std::pair{1.0, 0.0}},
        {"taxable half a cent rounded away from zero", 1, 0, 0, 0.125, 0, 0, 10, false, std::pair{0.13, 0.01}},
        {"5 gifts with VAT at 2,00 and 22 %", 0, 5, 1, 2, 0, 0, 22, false, std::pair{0.0, 2.2}},
        {"gifts with VAT beside a quantity", 1, 5, 1, 2, 0, 0, 22, false, std::pair{2.0, 2.64}},
        {"gifts without VAT beside a quantity change nothing", 1, 5, 0, 2, 0, 0, 22, false, std::pair{2.0, 0.44}},
        {"a rate not above 0,0001 gives no VAT", 1, 5, 1, 2, 0, 0, 0.0001, false, std::pair{2.0, 0.0}},
        {"credit note negated", 1, 0, 0, 20, 0, 0, 22, true, std::pair{-20.0, -4.4}},
        {"gifts without VAT alone do not count", 0, 3, 0, 2, 0, 0, 22, false, std::nullopt},
        {"quantity 0 does not count", 0, 0, 1, 7, 0, 0, 22, false, std::nullopt},
        {"a negative quantity does not count", -1, 0, 0, 7, 0, 0, 22, false, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        REC_DETTAGLIO r = dettaglio(1, "MALTO", c.quantita);
        r.OMAGGI = c.omaggi;
        r.IVA_OMAGGI = c.ivaOmaggi;
        r.PREZZO = c.prezzo;
        r.SCONTO1 = c.sconto1;
        r.SCONTO2 = c.sconto2;
        r.ALIQUOTA_IVA = c.aliquota;
        r.CONTO_ACQUISTI = 3.0002;
        const std::optional<dati::ImportiCosto> importi = dati::IMPORTI_RIGA_COSTO(r, c.nota);
        // Stops the test if only one side has a value; past the continue below, both the result
        // and the expected pair can be dereferenced.
        ASSERT_EQ(importi.has_value(), c.attesi.has_value());
        if (!importi)
            continue;
        EXPECT_DOUBLE_EQ(importi->conto, 3.0002);
        // The comparison allows only the last bits of a double to differ, so the amounts must come
        // back already rounded to cents: 2,8512 would not pass for 2,85.
        EXPECT_DOUBLE_EQ(importi->imponibile, c.attesi->first);
        EXPECT_DOUBLE_EQ(importi->iva, c.attesi->second);
    }
}

TEST_F(RiepilogoCosti, AccountsStandInCodeOrderAndPaymentsOnlyAccountsFollowInTheOrderMet)
{
    // The order of the calls is what is being tested. A line's new account goes before the first
    // row with a greater code, a payment's new account goes to the end, and a code within 0,00009
    // of a row adds to that row. Thus 12,0001 collects 10 + 1 + 0 taxable and 2,20 + 0 + 1 VAT:
    // 11,00 and 3,20.
    dati::RiepilogoConti r(dati::CONTI_DI_COSTO());
    r.registraPagamento(320, 5);             // a payment first: the lines' new accounts go before it
    r.registraRiga({12.0001, 10, 2.2});
    r.registraRiga({3.0002, 1, 0.22});
    r.registraRiga({12.00018, 1, 0});        // within 0,00009: the same account
    r.registraRiga({12.00005, 0, 1});        // greater by more than 0,000001, yet within 0,00009: the same
    r.registraRiga({3.0001, 4, 0});          // 0,0001 apart: a new account, before 3,0002
    r.registraRiga({0, 2, 0});
    // New and coming from a payment, so it stays after 320 although its code is smaller.
    r.registraPagamento(310.2, 100.004);
    // A payment on an account that already has a row adds to its taxable and leaves the VAT alone:
    // 3,0002 goes from 1,00 to 2,00, with VAT still 0,22.
    r.registraPagamento(3.0002, 1);
    r.registraRiga({400, 7, 0});             // greater than every code: before nothing, last
    EXPECT_EQ(righe(r.righe()), (QStringList{
                                    "0.00000: 2.00 / 0.00 NON INDICATO",
                                    "3.00010: 4.00 / 0.00 ",
                                    "3.00020: 2.00 / 0.22 Materie prime",
                                    "12.00010: 11.00 / 3.20 Servizi e consulenze",
                                    "320.00000: 5.00 / 0.00 ",
                                    "310.20000: 100.00 / 0.00 Imposte e tasse",
                                    "400.00000: 7.00 / 0.00 ",
                                }))
        << "the new row of 400 stands before nothing greater: after the payments' rows";
    // The row of 320 stands before that of 310,2, so a search that stopped at the first greater
    // code would insert a second 310,2. The whole list has to be searched for the account before a
    // place is chosen.
    r.registraRiga({310.2, 1, 0.22});        // a line of a later year on a payments' account, after 320
    EXPECT_EQ(righe(r.righe()).mid(4), (QStringList{"320.00000: 5.00 / 0.00 ", "310.20000: 101.00 / 0.22 Imposte e tasse",
                                                   "400.00000: 7.00 / 0.00 "}))
        << "an account is one row over the years";
    // The description is a field of 80 characters filled with spaces: 12 of text and 68 of
    // padding. Comparing the bytes also catches remains that the trimmed text would hide.
    EXPECT_EQ(r.righe().front().RAGIONE_SOCIALE.bytes(), std::string("NON INDICATO").append(68, ' '));
    EXPECT_EQ(r.righe()[1].RAGIONE_SOCIALE.bytes(), std::string(80, ' ')) << "no description taken from another row";
}

TEST_F(RiepilogoCosti, APeriodAcrossTwoYearsReadsBothFoldersAndOnlyItsDays)
{
    const std::vector<REC_DOCUMENTO> trovate = riepilogoDaMenu(QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
    const QStringList attese = {
        "3.00020: 312.96 / 68.85 Materie prime",
        "12.00010: 100.00 / 22.00 Servizi e consulenze",
        "310.20000: 200.00 / 0.00 Imposte e tasse",
    };
    EXPECT_EQ(righe(trovate), attese) << "December 2023 and January 2024; November and February left out";
    // The work file must hold the same rows in the same order as those the run gave back.
    EXPECT_EQ(righe(files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI())), attese);
    // The fourth column is taxable plus VAT, which the work rows above do not show: 312,96 + 68,85
    // = 381,81.
    EXPECT_EQ(csvRows(PERCORSO_RIEP_PIANO_CONTI_CSV()),
              (QList<QByteArray>{"3,00020;312,96;68,85;381,81;Materie prime",
                                 "12,00010;100,00;22,00;122,00;Servizi e consulenze",
                                 "310,20000;200,00;0,00;200,00;Imposte e tasse"}));
}

TEST_F(RiepilogoCosti, AYearTheProgramDoesNotManageIsNotReadInPlaceOfAnother)
{
    // Reading the 2037 folder a second time in place of 2038 would double the row to 140.00 /
    // 30.80.
    EXPECT_EQ(righe(riepilogoDaMenu(QStringLiteral("01/12/2037"), QStringLiteral("31/01/2038"))),
              QStringList{"12.00010: 70.00 / 15.40 Servizi e consulenze"})
        << "2037 once; 2038 has no folder of its own";
}

TEST_F(RiepilogoCosti, AnUnreadableOrInvertedPeriodBuildsNothing)
{
    // The first pair ends before it begins; the second starts on a day that does not exist. Both
    // must stop before the preview, hence the 0.
    for (const auto& [dal, al] : {std::pair{"31/01/2024", "01/01/2024"}, std::pair{"31/02/2024", "01/03/2024"}}) {
        SCOPED_TRACE(dal);
        EXPECT_TRUE(riepilogoDaMenu(QLatin1String(dal), QLatin1String(al), 0).empty());
        EXPECT_FALSE(QFile::exists(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI()));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_PIANO_CONTI_CSV()));
    }
}

// A register that cannot be read ends the run with the runtime's error box:
// no work file, no CSV, no preview.
TEST_F(RiepilogoCosti, ARegisterThatCannotBeReadEndsTheRunWithNothingWritten)
{
    // One byte is appended, so the records before it stay whole and only the length of the file is
    // wrong.
    QFile registro(files::joinPath(CARTELLA_BASE, QStringLiteral("2024/ACQ_CARFAT/REGISTRO.DAT")));
    ASSERT_TRUE(registro.open(QIODevice::Append));
    registro.write("x", 1); // no longer a whole number of records
    registro.close();
    MessageScript errori;
    // The box is not scripted in advance; it is let through and then counted and read inside the
    // callback, while the form is still there to be looked at.
    errori.allowUnscripted();
    DialogScript script;
    useFromMenu<TFACQ_RIEP_PIANO_CONTI>(script, RIEPILOGO_COSTI, [&](TFACQ_RIEP_PIANO_CONTI& f) {
        searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
        EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(errori.texts().value(0).contains(QStringLiteral("REGISTRO.DAT")));
        EXPECT_FALSE(f.BAPRI->isVisible());
    });
    EXPECT_FALSE(QFile::exists(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI()));
    EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_PIANO_CONTI_CSV()));
}

TEST_F(RiepilogoCosti, TheListTurnsItsPagesWithTheirFrameAndEndsWithTheTotals)
{
    std::vector<REC_DOCUMENTO> molte;
    for (int i = 1; i <= 60; ++i) {
        REC_DOCUMENTO r = dati::nuovo<REC_DOCUMENTO>();
        // The summary borrows the fields of a document record: VALORE_ELENCO carries the account
        // code, SCADENZA_RATA_1 the taxable and SCADENZA_RATA_2 the VAT. Sixty rows give 60.030,00
        // and 15,00, together 60.045,00.
        r.VALORE_ELENCO = i;
        r.SCADENZA_RATA_1 = 1000.5;
        r.SCADENZA_RATA_2 = 0.25;
        // The last description fills the whole field with a wide letter, to force the drawing to
        // shrink its font.
        r.RAGIONE_SOCIALE.setText(i == 60 ? QString(80, QLatin1Char('M')) : QStringLiteral("CONTO %1").arg(i));
        molte.push_back(r);
    }
    StampaElencoStock stampa(ELENCO_RIEPILOGO_COSTI(molte, CAPTION, MOMENTO));
    const report::ReportDocument pagine = report::render(stampa);
    EXPECT_EQ(pagine.orientation, QPageLayout::Landscape);
    ASSERT_GE(pagine.pageCount(), 2);
    const QString titolo = CAPTION + QStringLiteral(" (10/01/2025 09:30:15)");
    // Rows are counted by their taxable text over all the pages, so a row lost or drawn twice at a
    // page turn changes the 60. The total has a different text and is not counted.
    int righeStampate = 0;
    for (const report::ReportPage& p : pagine.pages) {
        EXPECT_TRUE(p.findText(titolo));
        const report::TextItem* causale = p.findText(QStringLiteral("Causale"));
        ASSERT_TRUE(causale);
        EXPECT_TRUE(causale->font.bold);
        for (const report::TextItem& t : p.texts())
            righeStampate += t.text == QStringLiteral("1.000,50") ? 1 : 0;
    }
    EXPECT_EQ(righeStampate, 60);
    const report::ReportPage& ultima = pagine.pages.last();
    EXPECT_TRUE(ultima.findText(QStringLiteral("60.030,00"))) << "the total taxable";
    EXPECT_TRUE(ultima.findText(QStringLiteral("15,00")));
    EXPECT_TRUE(ultima.findText(QStringLiteral("60.045,00")));
    const report::TextItem* lunga = ultima.findText(QString(80, QLatin1Char('M')));
    ASSERT_TRUE(lunga);
    // Shrunk from 10 points to fit its column, but not below 4,5.
    EXPECT_LT(lunga->font.pointSize, 10);
    EXPECT_GE(lunga->font.pointSize, 4.5);
    EXPECT_TRUE(ultima.findText(QStringLiteral("60,0000"))) << "the code with 4 decimals";
}

} // namespace test_riepilogo_costi

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    // Ties the case name to the function that runs it; the two dates of the case arrive there as
    // parole.
    runGoldenCases({{QStringLiteral("FACQ_RIEP_PIANO_CONTI"), test_riepilogo_costi::riepilogoGolden}},
                   QStringLiteral("purchases_riep_costi_tests"));
}
