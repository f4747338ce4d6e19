// The balance: the account tables built from the categories, the opening
// balances and the postings (on tables, and over a year of registers,
// tests/fixtures/bilancio.txt); the form run from the menu ("Bilancio"): the
// period refused, the grids that write through, the summary, "STAMPA" storing
// the closing balances that the next year takes over, the files that fail; the
// printed balance and its golden case.

#include "reports/UBILANCIO.h"
#include "reports/UFORMS_REPORTS.h"
#include "reports/UKIT_BILANCIO.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace test_bilancio {

constexpr int AZIONE_BILANCIO = 354;

// Also called in the middle of a test, to put back the fixture's files after one of them was
// damaged.
void prepara()
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    writeRecordFiles(fixturePath(QStringLiteral("bilancio.txt")), CARTELLA_BASE);
}

// A category: its code, class (0 profit and loss, 1 asset, 2 liability) and side
// (0 "Dare", 1 "Avere"), with a group label.
REC_TABELLA conto(double codice, const char* descrizione, std::int32_t classe = 0, std::int32_t lato = 0,
                  const char* gruppo = "")
{
    // The code goes into the first double of the record. Class and side are set through accessors
    // that return references into it, so they need a record that already exists. The defaults
    // describe a cost: profit and loss, side "Dare".
    return tabella(0, QString::fromLatin1(descrizione), QString::fromLatin1(gruppo), {}, {codice},
                   [&](REC_TABELLA& r) {
                       dati::CLASSE_CONTO(r) = classe;
                       dati::LATO_CONTO(r) = lato;
                   });
}

// Takes the record by value and returns the changed copy, so a category can be built and filled in
// one expression.
REC_TABELLA conImporti(REC_TABELLA r, double precedente, double dare = 0, double avere = 0)
{
    dati::SALDO_PRECEDENTE(r) = precedente;
    dati::SALDO_DARE(r) = dare;
    dati::SALDO_AVERE(r) = avere;
    return r;
}

// "code class prev/debit/credit" of each row.
QStringList righe(const std::vector<REC_TABELLA>& tabella)
{
    // The amounts are rounded to 2 decimals and the code to 4 in the text alone. A balance of
    // -600.004 shows as -600.00 and a code of 0.00005 as 0.0001, so a test that cares about the
    // exact value has to read the field. The side of the account is not shown.
    QStringList t;
    for (const REC_TABELLA& r : tabella)
        t << QStringLiteral("%1 %2 %3/%4/%5")
                 .arg(QString::number(dati::CODICE_CONTO(r), 'f', 4))
                 .arg(dati::CLASSE_CONTO(r))
                 .arg(dati::SALDO_PRECEDENTE(r), 0, 'f', 2)
                 .arg(dati::SALDO_DARE(r), 0, 'f', 2)
                 .arg(dati::SALDO_AVERE(r), 0, 'f', 2);
    return t;
}

std::vector<REC_TABELLA> tabellaTemp(const QString& nome)
{
    return files::readRecords<REC_TABELLA>(FILE_TEMP(nome));
}

// The period typed as the user types it, then Enter out of the end date.
void periodo(TFBILANCIO& f, const QString& dal, const QString& al)
{
    // Enter on the end date is what makes the form check the period and build the tables. On
    // success the form is then on PAGINA_PATRIMONIALE; on a refusal it stays on PAGINA_DATA. Tests
    // that print or edit call this first.
    replaceText(f.DALLADATA, dal);
    replaceText(f.ALLADATA, al);
    f.ALLADATA->setFocus();
    pressEnter(f);
}

// The form from the menu; `uso` acts in it; previews counted and closed.
void daMenu(const std::function<void(TFBILANCIO&)>& uso, int anteprime = 0)
{
    // With the default of 0 no preview is queued, so a run that is not meant to print fails if one
    // opens.
    DialogScript script;
    useFromMenu<TFBILANCIO>(script, AZIONE_BILANCIO, uso, {.previews = anteprime});
}

// "STAMPA" pressed: the printout, none when it failed.
std::optional<report::ReportDocument> stampa(TFBILANCIO& f)
{
    // Must be called with the form on PAGINA_STAMPA, where the callers lead it first. The result
    // is rendered while the form is open and can be used after it has closed.
    f.BCONF->setFocus();
    click(f.BCONF);
    if (!f.stampa())
        return std::nullopt;
    return report::render(*f.stampa());
}

QStringList testi(const report::ReportPage& pagina)
{
    return pageTexts(pagina);
}

QStringList testi(const report::ReportDocument& d)
{
    QStringList t;
    for (const report::ReportPage& pagina : d.pages)
        t << testi(pagina);
    return t;
}

// ---- the tables ----

TEST(TabelleBilancio, CategoriesGoToTheirTableInCodeOrderEqualCodesAsMet)
{
    // The first list holds the purchase categories and the second the sales ones; both may feed
    // either table. The input is out of order on purpose, and "B" comes with amounts of 5 that
    // must be cleared. Where codes are equal, the first list goes before the second: CASSA before
    // CASSA BIS.
    const dati::TabelleBilancio t = dati::TABELLE_CONTI(
        {conImporti(conto(100.0002, "B"), 5, 5, 5), conto(100.0001, "A"), conto(200.0001, "CASSA", 1),
         conto(100.0002, "B2"), conto(0.00005, "ZERO")},
        {conto(500.0001, "VENDITE", 0, 1), conto(600.0001, "DEBITI", 2, 1), conto(200.0001, "CASSA BIS", 1)});
    // The rows 0.0001 and 0.0002 are not in the input: the function adds them to collect purchases
    // and sales without an account. The class changes too. A profit-and-loss category goes in with
    // class 0 and comes out with 1 for the side "Dare" or 2 for "Avere".
    EXPECT_EQ(righe(t.economico),
              (QStringList{"0.0001 1 0.00/0.00/0.00", "0.0001 1 0.00/0.00/0.00", "0.0002 2 0.00/0.00/0.00",
                           "100.0001 1 0.00/0.00/0.00", "100.0002 1 0.00/0.00/0.00", "100.0002 1 0.00/0.00/0.00",
                           "500.0001 2 0.00/0.00/0.00"}));
    EXPECT_EQ(t.economico[0].STR200.text().trimmed(), QStringLiteral("ZERO")) << "a code below 0.0001 comes first";
    EXPECT_EQ(t.economico[1].STR200.text().trimmed(), QStringLiteral("codice acquisto non specificato"));
    EXPECT_EQ(t.economico[2].STR200.text().trimmed(), QStringLiteral("codice vendita non specificato"));
    EXPECT_EQ(dati::LATO_CONTO(t.economico[1]), dati::LATO_DARE) << "a cost";
    EXPECT_EQ(dati::LATO_CONTO(t.economico[2]), dati::LATO_AVERE) << "a revenue";
    EXPECT_EQ(t.economico[4].STR200.text().trimmed(), QStringLiteral("B"));
    EXPECT_EQ(t.economico[5].STR200.text().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(righe(t.patrimoniale),
              (QStringList{"200.0001 1 0.00/0.00/0.00", "200.0001 1 0.00/0.00/0.00", "600.0001 2 0.00/0.00/0.00"}));
    EXPECT_EQ(t.patrimoniale[1].STR200.text().trimmed(), QStringLiteral("CASSA BIS"));
}

// Each amount to the first profit-and-loss row of its code, else the first
// balance-sheet row; by side and by date; rounded to 2 decimals.
TEST(TabelleBilancio, AnAmountIsPostedByTheAccountsSideAndDate)
{
    // One posting and the tables expected after it. Both tables are compared in full, so an amount
    // that lands on a second row as well is noticed.
    struct Caso {
        const char* nome;
        double conto;
        double importo;
        bool prima;
        QStringList economico;
        QStringList patrimoniale;
    };
    const QStringList economico0{"0.0001 1 0.00/0.00/0.00", "0.0002 2 0.00/0.00/0.00", "100.0001 1 0.00/0.00/0.00",
                                 "500.0001 2 0.00/0.00/0.00"};
    // 100.0001 stands in both tables so that the cases can show which one is preferred: this row
    // must stay at zero while the profit-and-loss row takes the amount.
    const QStringList patrimoniale0{"100.0001 1 0.00/0.00/0.00", "200.0001 1 0.00/0.00/0.00",
                                    "600.0001 2 0.00/0.00/0.00"};
    // Takes the list by value, so each case changes its own copy and the starting tables stay as
    // they are.
    const auto con = [](QStringList l, int i, const char* riga) {
        l[i] = QString::fromLatin1(riga);
        return l;
    };
    // The previous balance is signed, debit positive and credit negative, which is why a credit of
    // 30 before the start becomes -30, while within the period it goes to the credit column as
    // +30. The tolerance on the code is strict: 500.00018 is 0.00008 from 500.0001 and matches,
    // 500.00019 is 0.00009 away and does not. An amount for an unknown code changes neither table.
    const Caso casi[] = {
        {"debit in the period", 100.0001, 12.345, false, con(economico0, 2, "100.0001 1 0.00/12.35/0.00"),
         patrimoniale0},
        {"debit before the start", 100.0001, 10, true, con(economico0, 2, "100.0001 1 10.00/0.00/0.00"),
         patrimoniale0},
        {"a credit note lowers the debit", 100.0001, -50, false, con(economico0, 2, "100.0001 1 0.00/-50.00/0.00"),
         patrimoniale0},
        {"credit in the period", 500.0001, 30, false, con(economico0, 3, "500.0001 2 0.00/0.00/30.00"),
         patrimoniale0},
        {"credit before the start", 500.0001, 30, true, con(economico0, 3, "500.0001 2 -30.00/0.00/0.00"),
         patrimoniale0},
        {"a code within 0.00009", 500.00018, 1, false, con(economico0, 3, "500.0001 2 0.00/0.00/1.00"),
         patrimoniale0},
        {"a balance-sheet account", 200.0001, 7, false, economico0,
         con(patrimoniale0, 1, "200.0001 1 0.00/7.00/0.00")},
        {"a liability", 600.0001, 7, true, economico0, con(patrimoniale0, 2, "600.0001 2 -7.00/0.00/0.00")},
        {"a sale without account: its credit", 0.0002, 4, false, con(economico0, 1, "0.0002 2 0.00/0.00/4.00"),
         patrimoniale0},
        {"a sale without account before the start", 0.0002, 4, true, con(economico0, 1, "0.0002 2 -4.00/0.00/0.00"),
         patrimoniale0},
        {"a purchase without account: its debit", 0.0001, 4, false, con(economico0, 0, "0.0001 1 0.00/4.00/0.00"),
         patrimoniale0},
        {"an unknown account", 999.0001, 4, false, economico0, patrimoniale0},
        {"0.00009 apart is another code", 500.00019, 4, false, economico0, patrimoniale0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The tables are built anew for each case because a posting adds to what the row already
        // holds.
        dati::TabelleBilancio t = dati::TABELLE_CONTI(
            {conto(100.0001, "MALTO"), conto(200.0001, "CASSA", 1), conto(100.0001, "ANCHE ATTIVO", 1)},
            {conto(500.0001, "VENDITE", 0, 1), conto(600.0001, "DEBITI", 2, 1)});
        dati::PostazioniBilancio(t).REGISTRA_IMPORTO(c.conto, c.importo, c.prima);
        EXPECT_EQ(righe(t.economico), c.economico);
        EXPECT_EQ(righe(t.patrimoniale), c.patrimoniale);
    }
}

TEST(TabelleBilancio, ALinesValueTakesDiscountsAndReturnsButNoGifts)
{
    struct Caso {
        const char* nome;
        double quantita, prezzo, sconto1, sconto2, reso, omaggi;
        double valore;
    };
    // The discounts apply one after the other: 200 less 10 % is 180, less 5 % is 171. The price is
    // rounded before it is multiplied: 1.000004 becomes 1.00000 and 3 pieces give 3.0, not
    // 3.000012. Returns beyond the quantity stop at 0, unlike in the small balance, where such a
    // line with a charged gift turns negative.
    const Caso casi[] = {
        {"plain", 3, 12.5, 0, 0, 0, 0, 37.5},
        {"two discounts", 1, 200, 10, 5, 0, 0, 171},
        {"the price to 5 decimals", 3, 1.000004, 0, 0, 0, 0, 3.0},
        {"returns", 5, 10, 0, 0, 2, 0, 30},
        {"returns beyond the quantity: 0", 3, 10, 0, 0, 5, 4, 0},
        {"gifts count for nothing", 1, 10, 0, 0, 0, 6, 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const REC_DETTAGLIO r = dettaglio(1, QStringLiteral("X"), c.quantita, [&](REC_DETTAGLIO& d) {
            d.PREZZO = c.prezzo;
            d.SCONTO1 = c.sconto1;
            d.SCONTO2 = c.sconto2;
            d.RESO = c.reso;
            d.OMAGGI = c.omaggi;
        });
        EXPECT_NEAR(dati::VALORE_RIGA_BILANCIO(r), c.valore, 1e-9);
    }
}

// Balances of either sign above 0.001 are carried, both ways.
TEST(TabelleBilancio, ClosingBalancesOfEitherSignAreStoredAndTakenOver)
{
    // A closing balance is previous plus debit minus credit: 1000 + 250 - 50 = 1200 for the cash
    // and -100 - 500.004 = -600.004 for the debts. The tools at 0.0005 and the account where 5 and
    // 5 cancel out are below the limit and get no row.
    const std::vector<REC_TABELLA> patrimoniale{
        conImporti(conto(200.0001, "CASSA", 1), 1000, 250, 50), conImporti(conto(210.0001, "ATTREZZI", 1), 0.0005),
        conImporti(conto(600.0001, "DEBITI", 2, 1), -100, 0, 500.004), conImporti(conto(610.0001, "ZERO", 2, 1), 5, 0, 5)};
    const std::vector<REC_TABELLA> saldi = dati::SALDI_CHIUSURA(patrimoniale);
    ASSERT_EQ(righe(saldi), (QStringList{"200.0001 1 1200.00/0.00/0.00", "600.0001 2 -600.00/0.00/0.00"}));
    // Read from the field, because the text made by righe would show -600.00 even if the balance
    // had been rounded before it was stored.
    EXPECT_DOUBLE_EQ(dati::SALDO_PRECEDENTE(saldi[1]), -600.004) << "stored as it is";

    // The debts appear twice under one code, to show that the opening balance goes to the first
    // row alone and is not counted twice.
    dati::TabelleBilancio t = dati::TABELLE_CONTI(
        {conto(200.0001, "CASSA", 1), conto(210.0001, "ATTREZZI", 1)},
        {conto(600.0001, "DEBITI", 2, 1), conto(600.0001, "DEBITI BIS", 2, 1)});
    std::vector<REC_TABELLA> apertura = saldi;
    // 0.0009 is just under the limit of 0.001 and must not be taken over. Account 999.0001 below
    // has a balance but no category any more, so its 70 is left out without an error.
    apertura.push_back(conImporti(conto(210.0001, "ATTREZZI", 1), 0.0009));
    apertura.push_back(conImporti(conto(999.0001, "SCOMPARSO", 1), 70));
    dati::SALDI_APERTURA(t, apertura);
    EXPECT_EQ(righe(t.patrimoniale), (QStringList{"200.0001 1 1200.00/0.00/0.00", "210.0001 1 0.00/0.00/0.00",
                                                  "600.0001 2 -600.00/0.00/0.00", "600.0001 2 0.00/0.00/0.00"}));
}

// ---- the form ----

class Bilancio : public testing::Test {
protected:
    void SetUp() override { prepara(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST_F(Bilancio, TheYearsDocumentsArePostedIntoTheGrids)
{
    MessageScript messaggi; // a box would fail the test
    daMenu([](TFBILANCIO& f) {
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
        ASSERT_EQ(f.PC->currentIndex(), TFBILANCIO::PAGINA_PATRIMONIALE);
        EXPECT_EQ(f.PC->tabText(0), QStringLiteral("Bilancio dal 01/02/2024 al 30/06/2024"));
        // The grids take the column first and then the row, and row 0 holds the headings. Row 1 is
        // therefore the first account, and row 3 of ECONOM is the third, after the two rows
        // without an account.
        EXPECT_EQ(f.PATRIM->cell(0, 1), QStringLiteral("200.0001 - CASSA"));
        EXPECT_EQ(f.PATRIM->cell(1, 1), QStringLiteral("1.000,00")); // an amount with its two decimals
        EXPECT_EQ(f.ECONOM->cell(0, 3), QStringLiteral("100.0001 - MALTO D'ORZO"));
    });
    // purchases: 200,00 before the start; 33,75 after a 10 % discount; 40,00
    // without an account; -50,00 of a credit note; 500,00 of equipment; the
    // goods-in and the invoice after the end not posted. Taxes 150,00. Sales:
    // 1.000,00, a line returned beyond its quantity 0, 30,00 without an account
    // (a revenue: its credit), a credit note -100,00; takings 122,00 at 22 %.
    EXPECT_EQ(righe(tabellaTemp(dati::FILE_ECONOMICO)),
              (QStringList{"0.0001 1 0.00/40.00/0.00", "0.0002 2 0.00/0.00/30.00", "100.0001 1 200.00/-50.00/0.00",
                           "100.0002 1 0.00/33.75/0.00", "300.0001 1 0.00/150.00/0.00",
                           "500.0001 2 0.00/0.00/900.00", "500.0002 2 0.00/0.00/100.00"}));
    // the opening balances of 2023, the asset and the liability; 0,0005 not taken
    EXPECT_EQ(righe(tabellaTemp(dati::FILE_PATRIMONIALE)),
              (QStringList{"200.0001 1 1000.00/0.00/0.00", "210.0001 1 0.00/500.00/0.00", "600.0001 2 0.00/0.00/0.00",
                           "610.0001 2 -600.00/0.00/0.00"}));
}

// Revenue without an account raises the profit as it does on its own account:
// the takings of 122,00 (100,00 net) on 500.0002 or on none, the invoice's
// 30,00 without an account either way; revenues 1.030,00 less costs 373,75.
TEST_F(Bilancio, RevenueWithoutAnAccountRaisesTheProfitAsOnItsOwnAccount)
{
    // The costs are the same in both cases: 40,00 + 200,00 - 50,00 + 33,75 + 150,00 = 373,75. The
    // 200,00 posted before the start belong to the result too, because it is taken from the
    // balances and not from the movements of the period.
    const struct {
        const char* nome;
        double conto;
        QString senzaConto; // the row 0.0002
    } casi[] = {
        {"takings on their account", 500.0002, QStringLiteral("0.0002 2 0.00/0.00/30.00")},
        {"takings without account", 0, QStringLiteral("0.0002 2 0.00/0.00/130.00")},
    };
    const QString scontrini = files::joinPath(CARTELLA_BASE, QStringLiteral("2024/SCONTRINI/REGISTRO.DAT"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<REC_DOCUMENTO> incassi = files::readRecords<REC_DOCUMENTO>(scontrini);
        ASSERT_EQ(incassi.size(), 1u);
        // In the record of the takings this field holds the account, not an instalment. With 0 the
        // 100,00 go to the row 0.0002, where the invoice's 30,00 already are, hence 130.00.
        incassi[0].SCADENZA_RATA_1 = c.conto;
        files::writeRecords(scontrini, incassi);
        std::optional<report::ReportDocument> d;
        daMenu(
            [&](TFBILANCIO& f) {
                periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
                EXPECT_EQ(righe(tabellaTemp(dati::FILE_ECONOMICO)).value(1), c.senzaConto);
                f.PC->selectPage(TFBILANCIO::PAGINA_STAMPA);
                EXPECT_EQ(f.RIEPILOGO->toPlainText().split(QLatin1Char('\n')).value(5),
                          QStringLiteral("   -  UTILE CONTO ECONOMICO:          656,25"));
                d = stampa(f);
            },
            1);
        ASSERT_TRUE(d);
        // The revenues are the last section printed, so its "Utile" is the result of the profit
        // and loss. The same word also closes the assets and liabilities, and searching the whole
        // document would find that one first.
        const QStringList ricavi = testi(d->pages.back());
        EXPECT_EQ(ricavi.value(ricavi.indexOf(QStringLiteral("Utile")) + 1), QStringLiteral("656,25"));
    }
}

TEST_F(Bilancio, StampaStoresClosingBalancesOfBothSignsThatTheNextYearTakesOver)
{
    // Pressing "STAMPA" is what writes BILANCIO.DAT in the year's folder. Building the tables for
    // a period changes the work files only, so the second half of the test depends on this run.
    daMenu(
        [](TFBILANCIO& f) {
            periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
            f.PC->selectPage(TFBILANCIO::PAGINA_STAMPA);
            ASSERT_TRUE(stampa(f));
        },
        1);
    const std::vector<REC_TABELLA> saldi =
        files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_BASE, QStringLiteral("2024/BILANCIO.DAT")));
    // The 500,00 of equipment bought in the period are now part of the balance itself. Account
    // 600.0001 closes at zero and is not stored.
    EXPECT_EQ(righe(saldi), (QStringList{"200.0001 1 1000.00/0.00/0.00", "210.0001 1 500.00/0.00/0.00",
                                         "610.0001 2 -600.00/0.00/0.00"}));
    EXPECT_EQ(saldi[2].STR200.text().trimmed(), QStringLiteral("CAPITALE SOCIALE"));

    // A new form on the following year. It starts from the categories again and puts the stored
    // balances on them, so 600.0001 is back with zeros although the stored file has no row for it.
    daMenu([](TFBILANCIO& f) { periodo(f, QStringLiteral("01/01/2025"), QStringLiteral("31/03/2025")); });
    EXPECT_EQ(righe(tabellaTemp(dati::FILE_PATRIMONIALE)),
              (QStringList{"200.0001 1 1000.00/0.00/0.00", "210.0001 1 500.00/0.00/0.00", "600.0001 2 0.00/0.00/0.00",
                           "610.0001 2 -600.00/0.00/0.00"}));
}

// An amount typed is stored at once ("." becomes "," and the first comma is
// the decimal point: "1.234,5" stores 1,23); it stays through page changes and
// goes with a new period.
TEST_F(Bilancio, GridEditsSurviveAPageChangeAndGoWithANewPeriod)
{
    daMenu([](TFBILANCIO& f) {
        periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
        // Column 3 is the credit and row 3 the third account, which is index 2 in the list made by
        // righe since that has no heading.
        clickCell(*f.PATRIM, 3, 3);
        // The point becomes the decimal comma, so the comma typed later finds one already there
        // and is dropped. The digits read 1,2345, and 1.23 is what reaches the file.
        typeKeys(f, QStringLiteral("1.234,5"));
        EXPECT_EQ(f.PATRIM->cell(3, 3), QStringLiteral("1,2345"));
        EXPECT_EQ(righe(tabellaTemp(dati::FILE_PATRIMONIALE))[2], QStringLiteral("600.0001 2 0.00/0.00/1.23"));
        typeKeys(f, QStringLiteral("-x"));
        EXPECT_EQ(f.PATRIM->cell(3, 3), QStringLiteral("1,2345")) << "no sign, no letter";

        // Goes back to the date page and forward again with the period unchanged: the tables must
        // not be built a second time, as that would lose the amounts typed.
        ASSERT_TRUE(f.PC->selectPage(TFBILANCIO::PAGINA_ECONOMICO));
        ASSERT_TRUE(f.PC->selectPage(TFBILANCIO::PAGINA_DATA));
        ASSERT_TRUE(f.PC->selectPage(TFBILANCIO::PAGINA_PATRIMONIALE));
        EXPECT_EQ(righe(tabellaTemp(dati::FILE_PATRIMONIALE))[2], QStringLiteral("600.0001 2 0.00/0.00/1.23"));

        ASSERT_TRUE(f.PC->selectPage(TFBILANCIO::PAGINA_DATA));
        // A different start date builds the tables again from the registers, and the typed 1.23 is
        // replaced by the posted 0.00.
        periodo(f, QStringLiteral("01/03/2024"), QStringLiteral("30/06/2024"));
        EXPECT_EQ(righe(tabellaTemp(dati::FILE_PATRIMONIALE))[2], QStringLiteral("600.0001 2 0.00/0.00/0.00"));
    });
}

TEST_F(Bilancio, EnterFromTheLastRowLeadsToTheNextPage)
{
    daMenu([](TFBILANCIO& f) {
        periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
        // The headings count as a row, so the last account is at rowCount() - 1.
        clickCell(*f.PATRIM, 1, f.PATRIM->rowCount() - 1);
        pressEnter(f);
        EXPECT_EQ(f.PC->currentIndex(), TFBILANCIO::PAGINA_ECONOMICO);
        clickCell(*f.ECONOM, 1, f.ECONOM->rowCount() - 1);
        pressEnter(f);
        EXPECT_EQ(f.PC->currentIndex(), TFBILANCIO::PAGINA_STAMPA);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
    });
}

TEST_F(Bilancio, TheSummaryWarnsWhenTheTwoResultsDiffer)
{
    struct Caso {
        double patrimoniale;
        double economico;
        bool errore;
    };
    // The two results may differ by less than a cent without a warning: 0.0009 passes and 0.01
    // does not.
    for (const Caso c : {Caso{400, 400, false}, Caso{400, 400.01, true}, Caso{400, 400.0009, false}}) {
        SCOPED_TRACE(c.economico);
        daMenu([&](TFBILANCIO& f) {
            // The period comes first because accepting it writes the two work files that are
            // replaced below. In the other order the test's tables would be overwritten.
            periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
            // the tables as grid edits left them
            files::writeRecords(FILE_TEMP(dati::FILE_PATRIMONIALE),
                                std::vector{conImporti(conto(200.0001, "CASSA", 1), -c.patrimoniale)});
            // The two results are taken with opposite signs. In the balance sheet a profit of 400
            // is a previous balance of -400, in the profit and loss it is a credit of 400.
            files::writeRecords(FILE_TEMP(dati::FILE_ECONOMICO),
                                std::vector{conImporti(conto(500.0001, "VENDITE", 0, 1), 0, 0, c.economico)});
            // The summary is made from the work files when this page opens, so they must be in
            // place by now.
            ASSERT_TRUE(f.PC->selectPage(TFBILANCIO::PAGINA_STAMPA));
            const QStringList t = f.RIEPILOGO->toPlainText().split(QLatin1Char('\n'));
            ASSERT_GE(t.size(), 6);
            EXPECT_EQ(t[1], QStringLiteral("Bilancio anno 2024 dal 01/02/2024   al 30/06/2024"));
            EXPECT_EQ(t[3], QStringLiteral("   -  UTILE CONTO PATRIMONIALE:      400,00"));
            // The warning adds six lines below the six of the plain summary. The size is checked
            // to be at least 6 before the lines are read by index.
            EXPECT_EQ(t.size(), c.errore ? 12 : 6);
            EXPECT_EQ(t.contains(QStringLiteral("                          CONTI NON BILANCIATI ")), c.errore);
            EXPECT_EQ(f.RIEPILOGO->palette().color(QPalette::Base),
                      c.errore ? QColor(0xFE, 0xA2, 0x94) : QColor(0xE9, 0xFE, 0xCD));
        });
    }
}

// A refused period keeps the first page and changes no file: another year's
// folder never stands for a year the program does not keep.
TEST_F(Bilancio, APeriodRefusedKeepsTheFirstPage)
{
    struct Caso {
        const char* dal;
        const char* al;
        QStringList messaggi;
    };
    const QString anno = QStringLiteral("L'anno deve essere il medesimo");
    const QString fine = QStringLiteral("La data finale deve essere maggiore di quella iniziale");
    // In the third case the end lies in an earlier year, so both rules are broken and both boxes
    // appear, the year first. The last two cases are a year the program does not keep and a day
    // that does not exist.
    const Caso casi[] = {
        {"01/12/2023", "31/01/2024", {anno}},
        {"30/06/2024", "01/02/2024", {fine}},
        {"30/06/2025", "01/02/2024", {anno, fine}},
        {"01/01/2040", "31/01/2040", {}},
        {"01/01/2024", "31/02/2024", {}},
    };
    // Gives the program a valid year to stay on, which the check on CARTELLA_ANNO relies on after
    // each refusal.
    IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/2024")));
    // Taken before the first case, so the comparison after each one covers whatever the earlier
    // refusals did as well.
    const auto prima = dataFiles(cartella.path());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dal);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        daMenu([&](TFBILANCIO& f) {
            periodo(f, QString::fromLatin1(c.dal), QString::fromLatin1(c.al));
            EXPECT_EQ(f.PC->currentIndex(), TFBILANCIO::PAGINA_DATA);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            // The page cannot be reached by its tab either while no period has been accepted.
            EXPECT_FALSE(f.PC->selectPage(TFBILANCIO::PAGINA_STAMPA));
        });
        // The expected texts must be the first ones shown. Boxes after them are accepted, which is
        // why unscripted boxes are allowed above.
        EXPECT_EQ(messaggi.texts().mid(0, c.messaggi.size()), c.messaggi);
        EXPECT_TRUE(CARTELLA_ANNO.endsWith(QStringLiteral("2024")));
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

TEST_F(Bilancio, ADamagedFileShowsTheErrorBoxNamingItAndBuildsNothing)
{
    // One file from each kind of source: the register of the invoices, the lines of a purchase
    // document and the balances of the year before.
    for (const char* file : {"2024/FATTURE_IMM/REGISTRO.DAT", "2024/ACQ_CARFAT/2.DTT", "2023/BILANCIO.DAT"}) {
        SCOPED_TRACE(file);
        const QString percorso = files::joinPath(CARTELLA_BASE, QString::fromLatin1(file));
        QByteArray danneggiato = readBytes(percorso);
        // Three bytes less leave the last record incomplete, while the records before it still
        // read well.
        danneggiato.chop(3);
        writeBytesFile(percorso, danneggiato);
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        daMenu([](TFBILANCIO& f) {
            periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
            EXPECT_EQ(f.PC->currentIndex(), TFBILANCIO::PAGINA_DATA);
        });
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts()[0].contains(QFileInfo(QString::fromLatin1(file)).fileName()))
            << messaggi.texts()[0].toStdString();
        EXPECT_TRUE(tabellaTemp(dati::FILE_PATRIMONIALE).empty());
        // Puts the damaged file back, so that the next case fails because of its own file.
        prepara();
    }
}

TEST_F(Bilancio, EveryFailingStepOfStampaLeavesTheStoredBalances)
{
    // Starts each run from the same stored balance of 5 on the cash. It differs from the 1000 that
    // a successful "STAMPA" would write, so a partly replaced file can be recognised.
    const auto seme = [] {
        prepara();
        files::writeRecords(files::joinPath(CARTELLA_BASE, QStringLiteral("2024/BILANCIO.DAT")),
                            std::vector{conImporti(conto(200.0001, "CASSA", 1), 5)});
    };
    expectEveryFailingStepLeavesTheFiles(
        seme,
        [](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_REPORTS();
            int passi = 0;
            daMenu([&](TFBILANCIO& f) {
                periodo(f, QStringLiteral("01/02/2024"), QStringLiteral("30/06/2024"));
                f.PC->selectPage(TFBILANCIO::PAGINA_STAMPA);
                f.BCONF->setFocus();
                // the preview opens only after a write that succeeded
                ui::ExecHook prima;
                // The hook is given a variable that is assigned by the same statement: setExecHook
                // returns the hook in force until now, and the lambda reads it later through the
                // reference. Other dialogs, such as the error box of a failed write, still go to
                // that hook; the preview is closed at once.
                prima = ui::setExecHook([&prima](QDialog& d) {
                    if (!qobject_cast<QPrintPreviewDialog*>(&d))
                        return prima(d);
                    d.reject();
                    return int(QDialog::Rejected);
                });
                // Only the click is measured. Opening the form and building the tables also write
                // files, but those writes are not the steps made to fail here.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // Has to happen before this block ends: the hook set above refers to the local
                // variable, which is destroyed with it.
                ui::setExecHook(prima);
            });
            ui::destroyForms();
            return passi;
        },
        1);
}

// ---- the printed balance ----

TEST(StampaBilancioTest, SectionsGroupTotalsAndTheResult)
{
    TempFolder cartella;
    dati::TabelleBilancio t;
    // The tables are filled by hand, as the form's would be after the postings. Rows with the same
    // group label must be next to each other, as they are when sorted by code, to share one total.
    t.patrimoniale = {conImporti(conto(100.0001, "CASSA", 1, 0, "100 - LIQUIDITA'"), 400),
                      conImporti(conto(100.0003, "BANCA", 1, 0, "100 - LIQUIDITA'"), 0, 600),
                      conImporti(conto(101.0001, "CREDITI", 1, 0, "101 - CREDITI"), 0.0008),
                      conImporti(conto(600.0001, "DEBITI", 2, 1, "600 - DEBITI"), -100, 0, 500)};
    // Here the class is already 1 for costs and 2 for revenues, the values TABELLE_CONTI gives,
    // and not the 0 that a profit-and-loss category has.
    t.economico = {conImporti(conto(300.0001, "MALTO", 1, 0, "300 - COSTI"), 0, 700),
                   conImporti(conto(500.0001, "VENDITE", 2, 1, "500 - RICAVI"), 0, 0, 1000)};
    REC_SEDE ditta = sede(1, QStringLiteral("BIRRIFICIO TORVENAL SRL"));
    StampaBilancio s(t, ditta, *files::parseDayCount(QStringLiteral("01/01/2024")),
                     *files::parseDayCount(QStringLiteral("31/12/2024")));
    const report::ReportDocument d = report::render(s);
    // The four sections are assets, liabilities, costs and revenues, in this order. Their few rows
    // would fit on one page, so the number of pages shows the break.
    ASSERT_EQ(d.pages.size(), 4u) << "each section on its own page";
    const QStringList x = testi(d);
    // Compares the first place where each text occurs and requires that both exist. A text that
    // also appears earlier in the document is judged by that earlier place.
    const auto dopo = [&](const QString& a, const QString& b) {
        return x.indexOf(a) >= 0 && x.indexOf(b) > x.indexOf(a);
    };
    EXPECT_FALSE(x.contains(QStringLiteral("CREDITI"))) << "a balance of 0,0008 is not printed";
    EXPECT_TRUE(dopo(QStringLiteral("BANCA"), QStringLiteral("100 - LIQUIDITA'")));
    // 400 in the previous balance and 600 in debit make 1.000,00 for the group. The assets have
    // the same total because the only other account is the one left out at 0.0008.
    EXPECT_EQ(testi(d.pages[0]).count(QStringLiteral("1.000,00")), 2) << "the balances of group 100 and of the assets";
    EXPECT_TRUE(dopo(QStringLiteral("TOTALE ATTIVITA'"), QStringLiteral("Utile")));
    // assets 1.000,00, liabilities -600,00: "Utile" -400,00; costs 700,00 and revenues -1.000,00: 300,00
    const int utile = x.indexOf(QStringLiteral("Utile"));
    ASSERT_GE(utile, 0);
    EXPECT_EQ(x.value(utile + 1), QStringLiteral("-400,00"));
    // Searches on from the first "Utile", which belongs to the balance sheet, to find the one of
    // the profit and loss. The result is the negated sum of the balances: -(1000 - 600) = -400 and
    // -(700 - 1000) = 300.
    const int utile2 = x.indexOf(QStringLiteral("Utile"), utile + 1);
    ASSERT_GE(utile2, 0);
    EXPECT_EQ(x.value(utile2 + 1), QStringLiteral("300,00"));
    for (int p = 1; p <= 4; ++p)
        EXPECT_TRUE(x.contains(QStringLiteral("Pagina: %1").arg(p)));
    EXPECT_TRUE(x.contains(QStringLiteral("Bilancio Esercizio contabile 2024 dal 01/01/2024  al 31/12/2024")));
}

TEST(StampaBilancioTest, ASectionWithoutRowsPrintsItsTotalAtZero)
{
    TempFolder cartella;
    dati::TabelleBilancio t;
    t.patrimoniale = {conImporti(conto(100.0001, "CASSA", 1), 400)};
    StampaBilancio s(t, sede(1, QStringLiteral("DITTA")), *files::parseDayCount(QStringLiteral("01/01/2024")),
                     *files::parseDayCount(QStringLiteral("31/12/2024")));
    const QStringList x = testi(report::render(s));
    const int passivita = x.indexOf(QStringLiteral("TOTALE PASSIVITA'"));
    ASSERT_GE(passivita, 0);
    // The four amounts are the cells that follow the label of the total. An empty section has to
    // print zeros there instead of leaving the line out.
    EXPECT_EQ(x.mid(passivita + 1, 4), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_TRUE(x.contains(QStringLiteral("TOTALE COSTI")));
    EXPECT_TRUE(x.contains(QStringLiteral("TOTALE RICAVI")));
}

// ---- golden ----

GoldenOutputs bilancioGolden(const QStringList& parole, const TempFolder&)
{
    prepara();
    std::optional<report::ReportDocument> d;
    daMenu(
        [&](TFBILANCIO& f) {
            // The two words of the case are the start and the end of the period. A period that is
            // refused leaves the form on the first page, and the report then stays empty.
            periodo(f, parole.value(0), parole.value(1));
            f.PC->selectPage(TFBILANCIO::PAGINA_STAMPA);
            d = stampa(f);
        },
        1);
    ui::destroyForms();
    // The stored balances are read from the 2024 folder whatever the period, so a case has to use
    // dates of that year for BILANCIO.txt to hold what its run stored.
    return {{QStringLiteral("report.txt"), d ? dumpReport(*d).toUtf8() : QByteArray()},
            {QStringLiteral("BILANCIO.txt"),
             righe(files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_BASE, QStringLiteral("2024/BILANCIO.DAT"))))
                     .join(QStringLiteral("\r\n"))
                     .toUtf8()
                 + "\r\n"}};
}

} // namespace test_bilancio
