// The searches of "Incassi fatture": which payments and invoices a search
// finds (the note words, the invoice's year, the tolerance of the under-paid,
// the invoices due today), the invoice number under single numbering, a
// document the totals refuse, the printouts' totals, and the forms as the
// user drives them. The CSVs are golden cases (tests/golden/FFAT_INCASSI_*).

#include "sales/UFAT_INCASSI_RICERCA.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UFORMS_SALES.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

namespace test_ricerca_incassi {

constexpr int RICERCA_INCASSI = 139;   // "Ricerca i pagamenti"
constexpr int SALDATE_IN_DIFETTO = 212; // "Ricerca fatture saldate in difetto"
constexpr int NON_SALDATE = 138;        // "Ricerca le fatture non saldate"

// Located from the TORVENAL_GOLDEN environment variable, one folder up and then into fixtures, so
// the variable must be set before the tests of the class below can seed their records.
QString fixture()
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"), QStringLiteral("../fixtures/incassi_fatture.txt"));
}

// The parse result is dereferenced unchecked, so the argument must be a valid date written
// dd/mm/yyyy, as the literals of the tests are.
double giorno(const char* data)
{
    return *files::parseDayCount(QLatin1String(data));
}

// The years are taken from the same two days, so the four members cannot disagree: 01/01/2023 to
// 31/12/2024 gives the years 2023 and 2024.
Periodo periodo(const char* dal, const char* al)
{
    return {giorno(dal), giorno(al), files::dateFromDayCount(giorno(dal)).year(),
            files::dateFromDayCount(giorno(al)).year()};
}

// "<invoice number>@<payment date>" of each payment found, in order.
QStringList incassi(const dati::IncassiTrovati& t)
{
    QStringList out;
    // Number and date together tell apart the payments of one invoice, such as 1@15/01/2024 and
    // 1@20/01/2024.
    for (const REC_PAGAMENTO& p : t.pagamenti)
        out << QString::number(p.NUMERO_RIFERITO) + QLatin1Char('@') + files::formatDayCount(p.DATA_PAGAMENTO);
    return out;
}

// "<number>: <total> - <paid>" of each invoice found, in order.
QStringList fatture(const std::vector<REC_DOCUMENTO>& f)
{
    QStringList out;
    // In a found record SCADENZA_RATA_1 holds the invoice's total and SCADENZA_RATA_2 the sum
    // paid. Four decimals keep 122,0004 distinct from 122,00, which two decimals would write
    // alike.
    for (const REC_DOCUMENTO& d : f)
        out << QStringLiteral("%1: %2 - %3").arg(d.NUMERO).arg(d.SCADENZA_RATA_1, 0, 'f', 4).arg(d.SCADENZA_RATA_2, 0, 'f', 4);
    return out;
}

// A search of the menu action: the dates typed, CONFERMA, the preview closed.
// `prima` sets the search's own fields. Returns the CSV written.
template <class F>
QByteArray cercaDaMenu(int azione, const QString& dal, const QString& al, const QString& csv,
                       const std::function<void(F&)>& prima = {})
{
    // Registers the forms itself, so a caller need not go through the RicercaIncassi class, whose
    // constructor does the same.
    REGISTRA_FORMS_SALES();
    DialogScript script;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            // Has to come before searchPeriod, which confirms as soon as the dates are typed: a
            // field set after it would miss the search.
            if (prima)
                prima(f);
            searchPeriod(f, dal, al);
        },
        {.previews = 1});
    // The forms go before the CSV is read, so what is returned rests on the written file and not
    // on a form still open.
    ui::destroyForms();
    return readBytes(csv);
}

// FFAT_INCASSI_RICERCA <dal> <al> <di fatture emesse dal>. Output: RIC_INCASSI.CSV.
GoldenOutputs incassiDaMenu(const QStringList& parole, const TempFolder&)
{
    // value() gives an empty string for a word the case leaves out, where indexing would run past
    // the end of the list.
    return {{QStringLiteral("RIC_INCASSI.CSV"),
             cercaDaMenu<TFFAT_INCASSI_RICERCA>(RICERCA_INCASSI, parole.value(0), parole.value(1),
                                                PERCORSO_RIC_INCASSI_CSV(), [&](TFFAT_INCASSI_RICERCA& f) {
                                                    // A date later than the start of the period does not
                                                    // survive the search: the form pulls it back to that
                                                    // start.
                                                    f.DALLAFATTURA->setText(parole.value(2));
                                                })}};
}

// FFAT_INCASSI_SALDATI_IN_DIFETTO <dal> <al>. Output: RIC_FATT_SALDATE_IN_DIFETTO.CSV.
GoldenOutputs saldateInDifettoDaMenu(const QStringList& parole, const TempFolder&)
{
    return {{QStringLiteral("RIC_FATT_SALDATE_IN_DIFETTO.CSV"),
             cercaDaMenu<TFFAT_INCASSI_SALDATI_IN_DIFETTO>(SALDATE_IN_DIFETTO, parole.value(0), parole.value(1),
                                                           PERCORSO_RIC_SALDATE_IN_DIFETTO_CSV())}};
}

// FFAT_INCASSI_NON_SALDATI <dal> <al>, every invoice. Output: RIC_FATT_NON_SALDATE.CSV.
GoldenOutputs nonSaldateDaMenu(const QStringList& parole, const TempFolder&)
{
    // No field is set before the search, so STATOP keeps the index it opens with, 1, which is the
    // choice of all the invoices.
    return {{QStringLiteral("RIC_FATT_NON_SALDATE.CSV"),
             cercaDaMenu<TFFAT_INCASSI_NON_SALDATI>(NON_SALDATE, parole.value(0), parole.value(1),
                                                    PERCORSO_RIC_NON_SALDATE_CSV())}};
}

// Each test gets its own object, hence a new folder filled again from the fixture text, and may
// rewrite or remove records without touching the next test. The expected lists below are worked
// out from that text, so a record changed there can move the results of several tests.
class RicercaIncassi : public testing::Test {
protected:
    RicercaIncassi()
    {
        REGISTRA_FORMS_SALES();
        // The folder is a member, already made when the constructor's body runs, so the records
        // have a place to go.
        writeRecordFiles(fixture(), cartella.path());
    }
    // TearDown runs before the members are destroyed, so the forms are gone while the folder still
    // exists.
    void TearDown() override { ui::destroyForms(); }

    QString percorso(const char* relativo) const { return files::joinPath(cartella.path(), QLatin1String(relativo)); }

    // Six lines at six VAT rates as the lines of a document.
    void seiAliquote(const char* righe)
    {
        std::vector<REC_DETTAGLIO> r;
        for (int i = 0; i < 6; ++i)
            r.push_back(record<REC_DETTAGLIO>(i + 1, [i](REC_DETTAGLIO& d) {
                d.CODICE = "BIONDA-33";
                d.QUANTITA = 1;
                d.PREZZO = 10;
                // The rates run 4, 5, 6, 7, 8, 9: no two lines share one, which gives the document
                // the six VAT rates that its totals refuse.
                d.ALIQUOTA_IVA = 4 + i;
            }));
        // Replaces the lines the fixture gave the document, so the six rates are all it has.
        files::writeRecords(percorso(righe), r);
    }

    TempFolder cartella;
};

// The period stays the same in all the cases and the other criteria vary, so a wrong list points
// at the criterion that its case sets. The lists are compared in order, which also fixes the
// sequence of the payments found.
TEST_F(RicercaIncassi, APaymentIsFoundByItsDateModeCustomerAndNoteWordsOfInvoicesFromTheirDate)
{
    struct Caso {
        const char* nome;
        const char* dallaFattura;
        // 0 stands for every customer.
        std::int32_t cliente;
        // Left empty, payments of every mode are found; a mode cannot be left out by a number, so
        // the criterion is an optional.
        std::optional<std::int32_t> modalita;
        // The blank at the end of "acc " is part of the search: it keeps out the payment of
        // invoice 50, whose note begins with ACCONTO.
        const char* note;
        QStringList attesi;
    };
    const Caso casi[] = {
        {"every payment of 2024 of the invoices of 2024, the deposits' too", "01/01/2024", 0, {}, "",
         {"1@15/01/2024", "1@20/01/2024", "2@20/01/2024", "2@31/01/2024", "4@15/02/2024", "5@25/02/2024"}},
        {"the invoice of 20/12/2023 paid on 15/01 only from its year on", "01/12/2023", 0, {}, "",
         {"50@15/01/2024", "1@15/01/2024", "1@20/01/2024", "2@20/01/2024", "2@31/01/2024", "4@15/02/2024",
          "5@25/02/2024"}},
        {"ACC at the note's end or before a blank, not inside ACCONTO", "01/12/2023", 0, {}, "acc ",
         {"1@15/01/2024", "1@20/01/2024"}},
        {"a mode", "01/01/2024", 0, MODALITA_PAGAMENTO::CASSA, "", {"1@20/01/2024", "2@20/01/2024", "2@31/01/2024", "5@25/02/2024"}},
        {"a customer", "01/12/2023", 1, {}, "", {"50@15/01/2024", "1@15/01/2024", "1@20/01/2024", "4@15/02/2024"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Made anew for each case, so a filter set by one does not reach the next.
        dati::CriteriIncassi criteri;
        criteri.periodo = periodo("01/01/2024", "31/12/2024");
        criteri.dallaFattura = giorno(c.dallaFattura);
        criteri.cliente = c.cliente;
        criteri.modalita = c.modalita;
        criteri.note = QLatin1String(c.note);
        const dati::IncassiTrovati t = dati::INCASSI_DEL_PERIODO(criteri);
        EXPECT_EQ(incassi(t), c.attesi);
        // The search also leaves its payments in a record file, which must hold those of the last
        // search alone. Going from the second case to the third it shrinks from 7 records to 2, so
        // appending or overwriting in place would show here.
        EXPECT_EQ(files::RecordFile<REC_PAGAMENTO>(PERCORSO_DOCUMENTI_INCASSI()).count(),
                  static_cast<std::int64_t>(t.pagamenti.size()));
    }
}

TEST_F(RicercaIncassi, AFoundPaymentCarriesItsInvoiceAndTheTotalsOfItsMode)
{
    dati::CriteriIncassi criteri;
    criteri.periodo = periodo("01/01/2024", "31/12/2024");
    // Early enough to take in the invoice of 20/12/2023, whose payment is then the first record of
    // the file, the one read below.
    criteri.dallaFattura = giorno("01/12/2023");
    const dati::IncassiTrovati t = dati::INCASSI_DEL_PERIODO(criteri);
    const REC_PAGAMENTO letto = files::RecordFile<REC_PAGAMENTO>(PERCORSO_DOCUMENTI_INCASSI()).read(0);
    // The id and the number of an invoice are different things: number 50 has id 3, and a found
    // payment carries both.
    EXPECT_EQ(letto.ID_DOCUMENTO, 3);
    EXPECT_EQ(letto.NUMERO_RIFERITO, 50);
    EXPECT_EQ(letto.DATA_RIFERITA, giorno("20/12/2023"));
    // In a found payment VETTORE carries the customer's name and VAT number.
    EXPECT_EQ(letto.VETTORE.text().trimmed(), QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI 01234567890"));
    EXPECT_EQ(letto.NOTE_PAGAMENTO.text().trimmed(), QStringLiteral("ACCONTO GENNAIO")) << "the rest as stored";
    // The cash payments in the order found: 21,99 for invoice 1, twice 61,0002 for invoice 2 and 5
    // for invoice 5, in all 148,9904. The bank transfers of 150 and the 55 by paypal complete the
    // seven payments.
    EXPECT_DOUBLE_EQ(t.perModalita[MODALITA_PAGAMENTO::CASSA], 21.99 + 61.0002 + 61.0002 + 5);
    EXPECT_DOUBLE_EQ(t.perModalita[MODALITA_PAGAMENTO::BONIFICO], 150);
    EXPECT_DOUBLE_EQ(t.perModalita[MODALITA_PAGAMENTO::PAYPAL], 55);

    // The moment of printing is passed in, which lets the heading be compared with a fixed text.
    StampaIncassi stampa(t, dati::NumeriFatture::lette(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    EXPECT_TRUE(p.findText(QStringLiteral("Ricerca incassi (05/03/2024 09:30:00)")));
    // The summary rounds to two decimals, 148,9904 becoming 148,99, while the total below keeps
    // four: 148,9904 + 150 + 55 = 353,9904.
    EXPECT_TRUE(p.findText(QStringLiteral("Riepilogo:  cassa 148,99  -  bonifico 150,00  -  paypal 55,00  - ")));
    EXPECT_TRUE(p.findText(QStringLiteral("      353,9904"))) << "the total with its decimals as they come";

}

TEST_F(RicercaIncassi, InvoiceSearchesListWhatTheirPaymentsLeaveTheDueOnesUpToToday)
{
    struct Caso {
        const char* nome;
        dati::FattureCercate cercate;
        // Today's date matters for the due invoices; for the other searches the tests further down
        // pass 0 and still find the same invoices.
        const char* oggi;
        QStringList attesi;
    };
    using enum dati::FattureCercate;
    // The using enum above hides the menu action numbers of the same names, so in this test
    // SALDATE_IN_DIFETTO and NON_SALDATE are kinds of search. Invoice 1 lacks 122,00 - 121,99 =
    // 0,01 and is listed; invoice 2, paid with twice 61,0002, is not. Moving today from 05/03 back
    // to 04/03 drops invoice 3 alone, so an invoice counts as due on the very day.
    const Caso casi[] = {
        {"marked paid: 121,99 of 122,00 listed, 122,0004 not", SALDATE_IN_DIFETTO, "01/01/2025",
         {"1: 122.0000 - 121.9900"}},
        {"not marked paid, the one without lines at 0, the one paid to its total", NON_SALDATE, "01/01/2024",
         {"50: 122.0000 - 50.0000", "3: 0.0000 - 0.0000", "4: 55.0000 - 55.0000", "6: 24.4000 - 0.0000",
          "5: 12.2000 - 5.0000"}},
        {"due today listed, due tomorrow not", NON_SALDATE_SCADUTE, "05/03/2024",
         {"50: 122.0000 - 50.0000", "3: 0.0000 - 0.0000", "6: 24.4000 - 0.0000"}},
        {"due the day before", NON_SALDATE_SCADUTE, "04/03/2024", {"50: 122.0000 - 50.0000", "6: 24.4000 - 0.0000"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto trovate = dati::FATTURE_DA_INCASSARE(c.cercate, periodo("01/01/2023", "31/12/2024"), 0, giorno(c.oggi));
        EXPECT_EQ(fatture(trovate), c.attesi);
        // The same invoices are read back from the file the search writes, so the list returned
        // and the file cannot drift apart.
        const auto scritte = files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_INCASSI());
        EXPECT_EQ(fatture(scritte), c.attesi) << "the total at +360, the paid sum at +368";
    }
}

TEST_F(RicercaIncassi, ASearchReadsTheYearsAsTheyStandAndMakesNoFolderOfAYearWithout)
{
    // Starts two years before the first year checked to hold invoices: 2021 and 2022 have no
    // folder, and the searches must step over them.
    const Periodo dal2021 = periodo("01/01/2021", "31/12/2024");
    struct Caso {
        const char* nome;
        std::function<std::size_t()> cerca;
        std::size_t trovati;
    };
    // The nine payments are two more than the seven found for 2024 alone, since both the period
    // and the invoices' date now reach back to 2021. The five unpaid invoices are those that a
    // search from 2023 finds.
    const Caso casi[] = {
        {"payments", [&] {
             dati::CriteriIncassi criteri;
             criteri.periodo = periodo("01/01/2021", "31/12/2024");
             criteri.dallaFattura = giorno("01/01/2021");
             return dati::INCASSI_DEL_PERIODO(criteri).pagamenti.size();
         }, 9},
        {"not paid", [&] {
             return dati::FATTURE_DA_INCASSARE(dati::FattureCercate::NON_SALDATE, dal2021, 0, 0).size();
         }, 5},
        {"the list of \"Registra pagamento fattura\"", [&] {
             FiltroIncassi filtro;
             filtro.periodo = dal2021;
             return dati::DOCUMENTI_INCASSI(filtro).size();
         }, 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.cerca(), c.trovati);
        // Checked after the search has run, once for each of the three, because a folder made by
        // any of them would stay and look like a year with data.
        for (const char* anno : {"2021", "2022"})
            EXPECT_FALSE(QFileInfo::exists(percorso(anno))) << anno;
    }
}

TEST_F(RicercaIncassi, TheInvoiceNumberCarriesTheRegisterSuffixOnlyUnderSeparateNumbering)
{
    struct Caso {
        const char* impostazioni; // the invoice settings' suffixes, none: no settings file
        std::int32_t unica;
        QStringList attesi; // kinds 1, 3 and 6 of deposit 1
    };
    // The suffixes stand three characters apart in the string: kind 1 finds A at position 0, kind
    // 3 a blank at 6 and kind 6 the F at 15, so number 7 of kind 3 stays bare. Single numbering
    // drops the suffix and the deposit alike. Without a settings file the kind itself serves as
    // the suffix, as in 7/3.
    const Caso casi[] = {
        {"A  B     D  E  F", 0, {"7/A", "7", "7/F_1"}},
        {"A  B     D  E  F", 1, {"7", "7", "7"}},
        {nullptr, 0, {"7/1", "7/3", "7/6_1"}},
    };
    const QString file = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.impostazioni ? c.impostazioni : "no settings");
        // The file of the case before must go, or the case without settings would read the old
        // suffixes.
        QFile::remove(file);
        if (c.impostazioni)
            files::writeRecords(file, std::vector<REC_TABELLA>{record<REC_TABELLA>(1, [&](REC_TABELLA& t) {
                                    // 1 in CHIRIF means single numbering, 0 a numbering for each
                                    // register.
                                    t.CHIRIF = c.unica;
                                    t.STR200 = QLatin1String(c.impostazioni);
                                })});
        const dati::NumeriFatture numeri = dati::NumeriFatture::lette();
        // The arguments are number, kind and deposit. The deposit is 1 for kind 6 alone, which is
        // where the _1 comes from.
        EXPECT_EQ((QStringList{numeri.testo(7, 1, 0), numeri.testo(7, 3, 0), numeri.testo(7, 6, 1)}), c.attesi);
    }
}

// The order of the two passes matters: the invoice must still be unpaid for the first search to
// take it, and the second pass marks it paid for good.
TEST_F(RicercaIncassi, ADocumentWithSixVatRatesStopsASearchNamingIt)
{
    seiAliquote("2024/FATTURE_ACC_1/1.DTT");
    struct Caso {
        int azione;
        QString csv;
    };
    // the invoice as each search takes it: not marked paid, then marked paid
    for (const Caso& c : {Caso{NON_SALDATE, PERCORSO_RIC_NON_SALDATE_CSV()},
                          Caso{SALDATE_IN_DIFETTO, PERCORSO_RIC_SALDATE_IN_DIFETTO_CSV()}}) {
        SCOPED_TRACE(c.azione);
        if (c.azione == SALDATE_IN_DIFETTO) {
            files::RecordFile<REC_DOCUMENTO> r(percorso("2024/FATTURE_ACC_1/REGISTRO.DAT"));
            REC_DOCUMENTO d = r.read(0);
            d.STATO_PAGAMENTO = STATO_PAGAMENTO::SALDO;
            // The register is written back with this one record, now marked paid, so the search of
            // the under-paid meets the document that the totals refuse.
            files::writeRecords(percorso("2024/FATTURE_ACC_1/REGISTRO.DAT"), std::vector<REC_DOCUMENTO>{d});
        }
        // Removed beforehand, so that a CSV found afterwards could have come from this search
        // alone.
        QFile::remove(c.csv);
        MessageScript messaggi;
        // The answer is laid ready before the search, which stops on a message.
        messaggi.answer(ui::Button::Ok);
        DialogScript forms;
        // Generic, as the two searches have different forms that are used alike. No preview is
        // announced to useFromMenu, since a refused document must not lead to one.
        const auto cerca = [](auto& f) { searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")); };
        if (c.azione == SALDATE_IN_DIFETTO)
            useFromMenu<TFFAT_INCASSI_SALDATI_IN_DIFETTO>(forms, c.azione, cerca);
        else
            useFromMenu<TFFAT_INCASSI_NON_SALDATI>(forms, c.azione, cerca);
        // Stops the test here if no message came, as first() needs one.
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts().first().startsWith(QStringLiteral("IL DOCUMENTO N. 5 DEL 20/02/2024 DI BAR BIANCHI")))
            << messaggi.texts().first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.csv)) << "no CSV of half a search";
        ui::destroyForms();
    }
}

TEST_F(RicercaIncassi, ThePaymentsSearchPullsTheInvoiceDateBackAndResetsItsFiltersAfterASearch)
{
    int anteprime = 0;
    DialogScript forms;
    useFromMenu<TFFAT_INCASSI_RICERCA>(
        forms, RICERCA_INCASSI,
        [](TFFAT_INCASSI_RICERCA& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca incassi"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
            // Built from today's year because the form opens on its first of January; a fixed year
            // would fail when the year turns.
            const QString primoGennaio = QStringLiteral("01/01/") + QString::number(QDate::currentDate().year());
            EXPECT_EQ(f.DALLADATA->text(), primoGennaio);
            EXPECT_EQ(f.DALLAFATTURA->text(), primoGennaio);
            EXPECT_EQ(f.TIPORD->itemIndex(), 10) << "TUTTI";
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
            EXPECT_FALSE(f.BAPRI->isVisible());

            // Set later than the start of the period typed below, to make the form pull it back.
            f.DALLAFATTURA->setText(QStringLiteral("01/06/2024"));
            chooseOption(*f.TIPORD, MODALITA_PAGAMENTO::CASSA);
            f.DESCOD->setText(QStringLiteral("ACC"));
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            EXPECT_EQ(f.DALLAFATTURA->text(), QStringLiteral("01/01/2024"));
            // Of the cash payments, 1@20/01, 2@20/01, 2@31/01 and 5@25/02, the first alone has ACC
            // in its note as a word, so both filters are needed to reach this result.
            EXPECT_EQ(incassi(f.trovati()), QStringList{"1@20/01/2024"});
            EXPECT_TRUE(f.BAPRI->isVisible());
            // The note and the mode are cleared after the search, while the invoice date keeps the
            // value it was pulled back to.
            EXPECT_EQ(f.DESCOD->text(), QString());
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        },
        {.previews = 1, .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(csvLines(PERCORSO_RIC_INCASSI_CSV()).size(), 3);
}

TEST_F(RicercaIncassi, AnInvoiceSearchIsNotRepeatedUntilADateIsTypedOrACustomerChosen)
{
    int anteprime = 0;
    DialogScript forms;
    useFromMenu<TFFAT_INCASSI_NON_SALDATI>(
        forms, NON_SALDATE,
        [](TFFAT_INCASSI_NON_SALDATI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca le fatture non saldate"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
            EXPECT_EQ(f.STATOP->itemIndex(), 1) << "Tutte le fatture";
            // Opens the list of customers, which the script given at the end answers by picking
            // record 2.
            click(f.BLISTA);
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("BAR BIANCHI ASTI AT 09876543210"));
            searchPeriod(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
            EXPECT_EQ(fatture(f.fatture()), (QStringList{"3: 0.0000 - 0.0000", "5: 12.2000 - 5.0000"}));
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));

            // With the file gone, its presence after the next confirmation tells whether a search
            // ran.
            QFile::remove(PERCORSO_RIC_NON_SALDATE_CSV());
            searchPeriod(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
            EXPECT_FALSE(QFileInfo::exists(PERCORSO_RIC_NON_SALDATE_CSV())) << "a second CONFERMA does nothing";

            // A key typed in the date counts as a change, while the dates that searchPeriod puts
            // in do not. That helper then sets the full date again, so the stray digit does not
            // alter the period.
            f.ALLADATA->setFocus();
            typeKeys(f, QStringLiteral("3"));
            searchPeriod(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
            EXPECT_TRUE(QFileInfo::exists(PERCORSO_RIC_NON_SALDATE_CSV()));
            // The customer filter went back to all after the first search, hence five invoices
            // instead of two.
            EXPECT_EQ(f.fatture().size(), 5u) << "every customer now";
        },
        {.meanwhile = [](DialogScript& s) { s.then<TFLISTVIEW>(pickRecord(2)); },
         .previews = 2,
         .previewsOpened = &anteprime});
    // Three confirmations but two previews: the repeated one opened nothing.
    EXPECT_EQ(anteprime, 2);
}

TEST_F(RicercaIncassi, TheInvoiceListTotalsItsThreeAmounts)
{
    const auto trovate =
        dati::FATTURE_DA_INCASSARE(dati::FattureCercate::NON_SALDATE, periodo("01/01/2023", "31/12/2024"), 0, 0);
    StampaFatture stampa(dati::FattureCercate::NON_SALDATE, trovate, dati::NumeriFatture::lette(),
                         QStringLiteral("Ricerca le fatture non saldate"), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const QList<report::TextItem> testi = pagine.pages.first().texts();
    // The loop below starts three from the end, so a page with fewer texts must stop the test
    // first.
    ASSERT_GE(testi.size(), 3);
    QStringList totali;
    for (qsizetype i = testi.size() - 3; i < testi.size(); ++i)
        totali << testi[i].text.simplified();
    // Totals 122 + 0 + 55 + 24,40 + 12,20 = 213,60; paid 50 + 0 + 55 + 0 + 5 = 110,00; the third
    // amount is the difference, 103,60. They are the last texts of the page, so anything printed
    // after them would break this check.
    EXPECT_EQ(totali, (QStringList{"TOTALE 213,60", "110,00", "103,60"}));
    // nothing paid: the column left empty; the deposit after the suffix
    EXPECT_TRUE(pagine.pages.first().findText(QStringLiteral("6/F_10000")));
}

TEST_F(RicercaIncassi, TheUnderPaidListReadsBackFromItsPdf)
{
    const auto trovate = dati::FATTURE_DA_INCASSARE(dati::FattureCercate::SALDATE_IN_DIFETTO,
                                                    periodo("01/01/2023", "31/12/2024"), 0, 0);
    StampaFatture stampa(dati::FattureCercate::SALDATE_IN_DIFETTO, trovate, dati::NumeriFatture::lette(),
                         QStringLiteral("Ricerca le fatture saldate in difetto "), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    const QString pdf = files::joinPath(cartella.path(), QStringLiteral("difetto.pdf"));
    report::writePdf(stampa, pdf);
    const QString testo = pdfText(pdf);
    // The strings hold the degree sign, so they are decoded as UTF-8. The difference 0,01 is
    // 122,00 less the 121,99 paid.
    for (const char* atteso : {"Ricerca le fatture saldate in difetto (05/03/2024 09:30:00)", "N°Fattura", "Differenza",
                               "1/B", "BIRRERIA ROSSI DI MARIO ROSSI 01234567890", "121,99", "0,01", "TOTALE"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << " in " << testo.toStdString();
}

} // namespace test_ricerca_incassi
