// The purchase searches from the menu: the documents of a register or of all
// costs ("Ricerca tutti i costi"), the lines of purchase documents and the tax
// payments, over tests/fixtures/ricerca_acquisti.txt. What each lists, its
// filters, the years of its period, a document the totals refuse, a register
// that cannot be read, and the lists as drawn. Their CSV files are golden cases
// (tests/golden/FACQ_RICERCA_DOCUMENTI-*, FACQ_RIC_DETTAGLI-*,
// FACQ_RIC_TRIBUTI_DETTAGLI-*).

#include "purchases/UACQ_RICERCA_DOCUMENTI.h"
#include "purchases/UACQ_RIC_DETTAGLI.h"
#include "purchases/UACQ_RIC_TRIBUTI_DETTAGLI.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_ricerca_acquisti {

// The menu actions and the kind each puts into MODO.
constexpr int TUTTI_I_COSTI = 265;   // 19
constexpr int DIFFERITE = 226;       // 12
constexpr int NOTE_CREDITO = 274;    // 16
constexpr int DETTAGLI_TUTTI = 266;  // 19
constexpr int DETTAGLI_DDT = 218;    // 11
// The tax search has this one action, so tributiDaMenu uses it directly, where the other two
// helpers take the action as a parameter.
constexpr int TRIBUTI = 263;

// Must run before a form searches, since the searches read the registers from disk. The expected
// lists and totals below are tied to the fixture's records, so a document added there changes
// several tests at once.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("ricerca_acquisti.txt")), CARTELLA_BASE);
}

// "<number> <total> <paid> <note>" of each document found, in order.
QStringList documenti(const std::vector<dati::AcquistoTrovato>& trovati)
{
    // Amounts are fixed to two decimals, so 7.43 compares as text without rounding noise. The note
    // comes last and untrimmed: the trailing blank of "nessun pagamento " is part of what is
    // checked.
    QStringList out;
    for (const dati::AcquistoTrovato& t : trovati)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(t.documento.RIFERIMENTO.text())
                   .arg(t.totale, 0, 'f', 2)
                   .arg(t.pagato, 0, 'f', 2)
                   .arg(t.nota);
    return out;
}

// The numbers of the documents found, in order.
QStringList numeri(const std::vector<dati::AcquistoTrovato>& trovati)
{
    QStringList out;
    for (const dati::AcquistoTrovato& t : trovati)
        out << t.documento.RIFERIMENTO.text();
    return out;
}

// A document search from its menu action; `prima` sets the form up (a state, a
// supplier); `fornitore` is picked when the form asks for one.
std::vector<dati::AcquistoTrovato> documentiDaMenu(int azione, const QString& dal, const QString& al,
                                                   const std::function<void(TFACQ_RICERCA_DOCUMENTI&)>& prima = {},
                                                   std::int32_t fornitore = 0, int anteprime = 1)
{
    // Filled inside the callback while the form exists and returned by value, so the result
    // outlives destroyForms below.
    std::vector<dati::AcquistoTrovato> trovati;
    DialogScript script;
    int aperte = 0;
    useFromMenu<TFACQ_RICERCA_DOCUMENTI>(
        script, azione,
        [&](TFACQ_RICERCA_DOCUMENTI& f) {
            // The filters have to be set before searchPeriod, because the search itself puts them
            // back: a supplier picked here is already gone when FILTRO is checked.
            if (prima)
                prima(f);
            searchPeriod(f, dal, al);
            // BAPRI shows only once a search has produced its list, so its visibility must agree
            // with the number of previews expected.
            EXPECT_EQ(f.BAPRI->isVisible(), anteprime == 1);
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI")) << "every supplier again";
            trovati = f.trovati();
        },
        {.meanwhile =
             [fornitore](DialogScript& s) {
                 // Queued only when a supplier is wanted: 0 means that no list will open, and an
                 // answer left in the script would match no dialog.
                 if (fornitore != 0)
                     s.then<TFLISTVIEW>(pickRecord(fornitore));
             },
         .previews = anteprime,
         .previewsOpened = &aperte});
    // Counts the previews really opened, so a search that silently listed nothing on screen fails
    // here even if trovati looks right.
    EXPECT_EQ(aperte, anteprime);
    // Several tests call this helper in a loop. Destroying the forms makes the next call start
    // from a new one, with no option or date carried over.
    ui::destroyForms();
    return trovati;
}

// The line search from its menu action, the filters typed by `prima`.
dati::DettagliAcquistiTrovati dettagliDaMenu(int azione, const QString& dal, const QString& al,
                                             const std::function<void(TFACQ_RIC_DETTAGLI&)>& prima = {},
                                             int anteprime = 1)
{
    // Same course as documentiDaMenu, but the supplier is not scripted here: the test that picks
    // one drives the form itself. Passing 0 for `anteprime` is for a period the form refuses.
    dati::DettagliAcquistiTrovati trovati;
    DialogScript script;
    int aperte = 0;
    useFromMenu<TFACQ_RIC_DETTAGLI>(
        script, azione,
        [&](TFACQ_RIC_DETTAGLI& f) {
            if (prima)
                prima(f);
            searchPeriod(f, dal, al);
            // Taken after the search has emptied the filters, so the found rows must not depend on
            // what the fields hold now.
            trovati = f.trovati();
        },
        {.previews = anteprime, .previewsOpened = &aperte});
    EXPECT_EQ(aperte, anteprime);
    ui::destroyForms();
    return trovati;
}

// "<date> <number> <holder> | <description> <amount>" of each row.
QStringList righe(const dati::DettagliAcquistiTrovati& t)
{
    QStringList out;
    // The rows go through the list builder used for printing, so the tests compare texts as drawn,
    // such as "46,00", and not raw numbers. An empty holder adds no blank, which gives "05/01/2024
    // 1 | LUPPOLO ..." for the later rows of a document. The texts are passed to one arg call, so
    // a percent sign inside a description is not taken for a placeholder.
    for (const QStringList& r : ELENCO_DETTAGLI_ACQUISTI(t, QString()).righe)
        out << QStringLiteral("%1 %2 %3| %4 %5").arg(r[0], r[1], r[2].isEmpty() ? QString() : r[2] + u' ', r[4], r[8]);
    return out;
}

// A list as one text, a line an element: a difference shows readably.
std::string unite(const QStringList& righe)
{
    return righe.join(u'\n').toStdString();
}

// The references alone, in the order found; enough to tell the fixture's tax payments apart.
QStringList tributi(const std::vector<REC_DOCUMENTO>& t)
{
    QStringList out;
    for (const REC_DOCUMENTO& d : t)
        out << d.RIFERIMENTO.text();
    return out;
}

// Runs the tax search with `prima` typed in first and one preview expected. An empty `prima` means
// no filter, and the checks on the emptied fields then hold as well.
std::vector<REC_DOCUMENTO> tributiDaMenu(const QString& dal, const QString& al,
                                         const std::function<void(TFACQ_RIC_TRIBUTI_DETTAGLI&)>& prima = {})
{
    std::vector<REC_DOCUMENTO> trovati;
    DialogScript script;
    useFromMenu<TFACQ_RIC_TRIBUTI_DETTAGLI>(
        script, TRIBUTI,
        [&](TFACQ_RIC_TRIBUTI_DETTAGLI& f) {
            if (prima)
                prima(f);
            searchPeriod(f, dal, al);
            // Copied before the form is destroyed; the fields read next are already those left by
            // the finished search.
            trovati = f.tributi();
            EXPECT_EQ(f.DESCOD->text(), QString()) << "the filters emptied after the search";
            EXPECT_EQ(f.conto.PNCNAC->text(), QString());
        },
        {.previews = 1});
    ui::destroyForms();
    return trovati;
}

// A fixed moment for the printed title. With the current time the heading could not be compared as
// a whole.
const QDateTime MOMENTO(QDate(2025, 1, 10), QTime(9, 30, 15));

// Gives each test registered forms and freshly written registers. Tests that drive useFromMenu
// themselves rely on TearDown to destroy the form, also when an ASSERT ends the body early.
class RicercaAcquisti : public testing::Test {
protected:
    void SetUp() override
    {
        // The forms must be registered before a menu action can open one. The golden runners at
        // the end do not use this fixture and so repeat the two calls.
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // Constructed before SetUp writes the records and destroyed after TearDown, so the folder
    // exists for as long as a form may use it.
    TempFolder cartella;
};

// The period starts in December, so of 2023 only FD-8 appears, ahead of the 2024 documents. Within
// 2024 the order is by kind and not by date, and the tax payments close the list.
TEST_F(RicercaAcquisti, AllCostsListEveryRegisterYearByYearThenTheTaxesWithCreditNotesNegated)
{
    const std::vector<dati::AcquistoTrovato> trovati =
        documentiDaMenu(TUTTI_I_COSTI, QStringLiteral("01/12/2023"), QStringLiteral("31/12/2024"));
    // The first figure is the total and the second what has been paid: 50,00 of 122,00 makes A-12
    // an "acconto", equal figures make a document "saldata". NC-2 keeps a positive record but is
    // listed as -24,40.
    EXPECT_EQ(documenti(trovati),
              (QStringList{
                  "FD-8 122.00 0.00 nessun pagamento ",
                  "FD-1 122.00 122.00 saldata cassa CASSA SALDO",
                  "A-12 122.00 50.00 acconto ri.ba. RIBA ",
                  "BC-9 7.43 0.00 nessun pagamento ",
                  "P-4 61.00 61.00 saldata cassa CASSA ",
                  "NC-2 -24.40 0.00 nessun pagamento ",
                  "F24-02 1234.50 1234.50 saldata bonifico IT60X0542811101000000123456",
                  "B-1 16.00 16.00 saldata cassa CASSA",
              }))
        << "2023 then 2024, kinds 12 to 16, then the taxes; the goods-in DDT never";
    // Index 5 is NC-2. The sign is turned on the taxable as well as on the total, so that both
    // columns can simply be summed: -20,00 taxable beside -24,40.
    EXPECT_DOUBLE_EQ(trovati[5].imponibile, -20) << "the credit note's taxable negated";
    EXPECT_FALSE(trovati[5].daSaldare()) << "a credit note owes nothing";
    EXPECT_TRUE(trovati[2].daSaldare());
    EXPECT_FALSE(trovati[4].daSaldare()) << "paid to the cent";
    EXPECT_DOUBLE_EQ(trovati[6].dataPagamento, trovati[6].documento.DATA) << "a tax payment paid on its date";

    // Read back from disk to show that the negated amounts and composed notes belong to the found
    // list and not to the stored records. In F24-02 this field holds just the first 20 characters
    // of the 27 that the note shows, the rest being kept elsewhere in the record.
    const std::vector<REC_DOCUMENTO> scritti = files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_RICERCA_ACQUISTI());
    ASSERT_EQ(scritti.size(), trovati.size());
    EXPECT_EQ(scritti[6].PARTITA_IVA.bytes(), "IT60X054281110100000") << "the work file holds the records as read";
    // Two lines of the CSV are not documents, so eight found documents give ten lines.
    EXPECT_EQ(csvLines(PERCORSO_RIC_ACQUISTI_CSV()).size(), 2u + trovati.size());
}

// The tax payments pass as well: F24-02 and B-1 are in the expected list of each state, even of
// state 0, which otherwise keeps what has no payment.
TEST_F(RicercaAcquisti, ThePaidStateKeepsItsDocumentsAndCreditNotesAlwaysPass)
{
    // State 0 keeps the unpaid BC-9, 1 the settled FD-1 and P-4, 2 the part-paid A-12, and 3 lists
    // the seven documents of 2024. Leaving out the three that pass regardless, the first three
    // lists share no document and together make up the fourth.
    const struct {
        int stato;
        QStringList attesi;
    } casi[] = {
        {0, {"BC-9", "NC-2", "F24-02", "B-1"}},
        {1, {"FD-1", "P-4", "NC-2", "F24-02", "B-1"}},
        {2, {"A-12", "NC-2", "F24-02", "B-1"}},
        {3, {"FD-1", "A-12", "BC-9", "P-4", "NC-2", "F24-02", "B-1"}},
    };
    // A new form is opened for each state, so a choice cannot leak into the next case.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stato);
        EXPECT_EQ(numeri(documentiDaMenu(TUTTI_I_COSTI, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"),
                                         [&](TFACQ_RICERCA_DOCUMENTI& f) { chooseOption(*f.STATOP, c.stato); })),
                  c.attesi);
    }
}

TEST_F(RicercaAcquisti, ASupplierFilterTakesOnlyItsDocumentsAndNoTaxPayment)
{
    // Supplier 1 has invoices and a credit note among these, and the credit note stays under the
    // filter. F24-02 and B-1 drop out, although the paid state alone never removes them.
    EXPECT_EQ(numeri(documentiDaMenu(TUTTI_I_COSTI, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"),
                                     [](TFACQ_RICERCA_DOCUMENTI& f) {
                                         chooseOption(*f.STATOP, dati::STATO_CERCATO::TUTTI);
                                         // Opens the supplier list, which the script answers with
                                         // record 1. The text is checked here because after the
                                         // search the helper already expects "TUTTI" again.
                                         click(f.BLISTA);
                                         EXPECT_EQ(f.FILTRO->text(), QStringLiteral(
                                                                         "MALTERIA ROSSI DI MARIO ROSSI TORINO TO "
                                                                         "01234567890 01234567890"));
                                     },
                                     1)),
              (QStringList{"FD-1", "BC-9", "NC-2"}));
    // Run without a supplier, so what is missing is due to the register alone: no other kind and
    // no tax payment. FD-7 appears here and not in the first test because it is dated before
    // December 2023.
    EXPECT_EQ(numeri(documentiDaMenu(DIFFERITE, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"))),
              (QStringList{"FD-7", "FD-8", "FD-1"}))
        << "one register, both years";
}

TEST_F(RicercaAcquisti, TheCreditNoteSearchHidesThePaidStateAndListsThemAll)
{
    DialogScript script;
    // Drives the form directly, since the title, the hidden option and the file label have to be
    // looked at before the search.
    useFromMenu<TFACQ_RICERCA_DOCUMENTI>(
        script, NOTE_CREDITO,
        [](TFACQ_RICERCA_DOCUMENTI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca Note di Credito emesse dai fornitori"));
            EXPECT_FALSE(f.STATOP->isVisible());
            // A hidden option still takes part in the search, so it has to stand on the value that
            // excludes nothing.
            EXPECT_EQ(f.STATOP->itemIndex(), dati::STATO_CERCATO::TUTTI);
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_RIC_ACQUISTI_CSV());
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            EXPECT_EQ(numeri(f.trovati()), QStringList{"NC-2"});
        },
        {.previews = 1});
}

// A document whose lines hold a sixth VAT rate cannot be totalled: the search
// stops with a message naming it, writes nothing, lists no zero; the next
// search runs.
TEST_F(RicercaAcquisti, ADocumentOfSixRatesStopsTheSearchWithItsMessage)
{
    // The messages are collected and examined after the search, because the test needs both their
    // number and the document named in the text.
    MessageScript messaggi;
    messaggi.allowUnscripted();
    DialogScript script;
    int aperte = 0;
    useFromMenu<TFACQ_RICERCA_DOCUMENTI>(
        script, TUTTI_I_COSTI,
        [&](TFACQ_RICERCA_DOCUMENTI& f) {
            // The fixture keeps this document in 2022, a year the other tests leave out of their
            // periods, so it stops no search but this one.
            searchPeriod(f, QStringLiteral("01/01/2022"), QStringLiteral("31/12/2022"));
            // An ASSERT in the callback leaves only the callback; the preview count at the end is
            // still checked.
            ASSERT_EQ(messaggi.count(ui::MessageKind::Information), 1);
            EXPECT_TRUE(messaggi.texts().value(0).contains(QStringLiteral("N. 5 DEL 10/06/2022 (RIF. SEI-ALIQ)")));
            EXPECT_FALSE(f.BAPRI->isVisible());
            // Both files must be checked before the second search, which succeeds and writes them.
            EXPECT_FALSE(QFile::exists(PERCORSO_RIC_ACQUISTI_CSV()));
            EXPECT_FALSE(QFile::exists(PERCORSO_DOCUMENTI_RICERCA_ACQUISTI()));

            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
            // Same form, no reset in between: the refused search must have left it usable and
            // without results of its own.
            EXPECT_EQ(numeri(f.trovati()), QStringList{"FD-1"});
        },
        {.previews = 1, .previewsOpened = &aperte});
    // Two searches but one preview, the one of January 2024.
    EXPECT_EQ(aperte, 1);
}

TEST_F(RicercaAcquisti, TheDocumentListBoldsWhatIsOwedSplitsALongNoteAndTotals)
{
    // Calls the search without a form. The period carries its first and last year beside the day
    // counts, and the other criteria keep their defaults, which here exclude none of the seven
    // documents of 2024.
    std::vector<dati::AcquistoTrovato> trovati =
        dati::ACQUISTI_CERCATI({.periodo = {*files::parseDayCount(QStringLiteral("01/01/2024")),
                                            *files::parseDayCount(QStringLiteral("31/12/2024")), 2024, 2024}});
    // Must stop the test on failure, because the note of element 1, A-12, is replaced next.
    ASSERT_EQ(trovati.size(), 7u);
    const QString lunga = QStringLiteral("acconto bonifico IT60X0542811101000000123456 PAGAMENTO DELLA PRIMA "
                                         "PARTE DELLA FORNITURA DI LUPPOLO CASCADE DEL MESE DI FEBBRAIO");
    trovati[1].nota = lunga;
    // Built after the note is replaced: the font size and the split depend on its length.
    StampaElencoStock stampa(ELENCO_ACQUISTI(trovati, QStringLiteral("Ricerca"), MOMENTO));
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    EXPECT_TRUE(p.findText(QStringLiteral("Ricerca (10/01/2025 09:30:15)")));
    EXPECT_TRUE(p.findText(QStringLiteral("A-12"))->font.bold) << "122,00 owed 72,00";
    EXPECT_FALSE(p.findText(QStringLiteral("FD-1"))->font.bold);
    EXPECT_FALSE(p.findText(QStringLiteral("P-4"))->font.bold) << "paid to the cent";
    EXPECT_FALSE(p.findText(QStringLiteral("NC-2"))->font.bold) << "a credit note";
    EXPECT_TRUE(p.findText(QStringLiteral("-24,40")));
    // The cut is at half the number of characters, even inside a word. Both halves come from the
    // same integer division, so together they give the whole note with no character lost or
    // repeated.
    const report::TextItem* prima = p.findText(lunga.left(lunga.size() / 2));
    const report::TextItem* resto = p.findText(lunga.mid(lunga.size() / 2));
    ASSERT_TRUE(prima && resto) << "a note too long at 7 points cut in halves";
    EXPECT_EQ(prima->font.pointSize, resto->font.pointSize);
    // Even halved, the note needs less than 7 points, so shrinking and splitting are both at work.
    // The two halves share one size and the second lies lower.
    EXPECT_LT(prima->font.pointSize, 7);
    EXPECT_GT(resto->pos.y(), prima->pos.y());
    EXPECT_EQ(p.findText(QStringLiteral("nessun pagamento "))->font.pointSize, 9) << "a note that fits at 9 points";
    QStringList sotto; // the totals, their blanks collapsed
    for (const report::TextItem& t : p.texts()) {
        // Takes what is printed below the last document's first line. The margin of 1 leaves out
        // texts on the same line as B-1, while its date, one line down, is kept.
        if (t.pos.y() > p.findText(QStringLiteral("B-1"))->pos.y() + 1 && !t.text.isEmpty())
            sotto << t.text.simplified();
    }
    // The total is 122 + 122 + 7,43 + 61 - 24,40 + 1234,50 + 16 = 1538,53, so the credit note
    // lowers it. The paid column is 122 + 50 + 61 + 1234,50 + 16 = 1483,50.
    EXPECT_EQ(unite(sotto), unite({"16/03/2024", "16/03/2024", "TOTALE 1.538,53", "(Imponibile 1.487,25)", "1.483,50"}))
        << "the tax payment's date under its number and as paid, then the totals";
}

TEST_F(RicercaAcquisti, WithoutFiltersEveryLineIsListedEvenAFullLotAndAmountsIgnoreDiscounts)
{
    const dati::DettagliAcquistiTrovati t =
        dettagliDaMenu(DETTAGLI_TUTTI, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    // The goods-in DDT of 05/01/2024 is included, unlike in the document search of all costs. Its
    // three rows show that date and number repeat while the holder does not.
    EXPECT_EQ(unite(righe(t)), unite({
                            "05/01/2024 1 LUPPOLI SRL 09876543210 ASTI AT | LUPPOLO L2024-CASCADE-000001 LUPPOLO "
                            "CASCADE  46,00",
                            "05/01/2024 1 | LUPPOLO L5 LUPPOLO CASCADE per la ipa 20,00",
                            "05/01/2024 1 | LUPPOLO L50 LUPPOLO SAAZ  22,00",
                            "31/01/2024 1 MALTERIA ROSSI DI MARIO ROSSI 01234567890   | MALTO  MALTO PILS  100,00",
                            "15/02/2024 1 LUPPOLI SRL 09876543210 ASTI AT | LUPPOLO L7 LUPPOLO CASCADE  100,00",
                            "20/03/2024 1 MALTERIA ROSSI DI MARIO ROSSI 01234567890   | MALTO  MALTO MONACO  7,50",
                            "30/04/2024 1 LUPPOLI SRL 09876543210   | +  ANALISI DI LABORATORIO  50,00",
                            "10/05/2024 1 MALTERIA ROSSI DI MARIO ROSSI 01234567890   | MALTO  RESO MALTO PILS  20,00",
                        }))
        << "kinds 11 to 16; the holder on a document's first row only; the credit note's line positive";
    EXPECT_DOUBLE_EQ(t.quantita, 138.5);
    EXPECT_DOUBLE_EQ(t.omaggi, 0.5);
    // 46 + 20 + 22 + 100 + 100 + 7,50 + 50 + 20. The credit note's 20,00 is added; subtracting it
    // would give 325,50.
    EXPECT_DOUBLE_EQ(t.importo, 365.5);
    EXPECT_EQ(t.documenti, 6u);
    // The work file has one record per document and not per row: eight rows come from six
    // documents.
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_DETTAGLI_ACQUISTI()).size(), 6u);
}

TEST_F(RicercaAcquisti, EachFilterTakesItsLines)
{
    // The tolerance in the account case is smaller than the last decimal typed, so 12,0001 is
    // found while 12,0002, a full 0,0001 away, would not be. In the "ipa" case the L7 row shows no
    // such word: it is found through the notes of its document.
    const struct {
        const char* nome;
        std::function<void(TFACQ_RIC_DETTAGLI&)> filtra;
        QStringList attesi; // the descriptions listed
    } casi[] = {
        {"code", [](TFACQ_RIC_DETTAGLI& f) { f.CODICE->setText(QStringLiteral("MALTO")); },
         {"MALTO  MALTO PILS ", "MALTO  MALTO MONACO ", "MALTO  RESO MALTO PILS "}},
        {"lot as a word: L5, not L50",
         [](TFACQ_RIC_DETTAGLI& f) { f.CLOTTO->setText(QStringLiteral("L5")); },
         {"LUPPOLO L5 LUPPOLO CASCADE per la ipa"}},
        {"a word that ends a lot filling its field",
         [](TFACQ_RIC_DETTAGLI& f) { f.CLOTTO->setText(QStringLiteral("000001")); },
         {"LUPPOLO L2024-CASCADE-000001 LUPPOLO CASCADE "}},
        {"the whole full lot",
         [](TFACQ_RIC_DETTAGLI& f) { f.CLOTTO->setText(QStringLiteral("L2024-CASCADE-000001")); },
         {"LUPPOLO L2024-CASCADE-000001 LUPPOLO CASCADE "}},
        {"account within 9e-5", [](TFACQ_RIC_DETTAGLI& f) { f.conto.PNCNAC->setText(QStringLiteral("12,0001")); },
         {"+  ANALISI DI LABORATORIO "}},
        {"a word of the line notes or the document notes, any case",
         [](TFACQ_RIC_DETTAGLI& f) { f.DESCOD->setText(QStringLiteral("ipa")); },
         {"LUPPOLO L5 LUPPOLO CASCADE per la ipa", "LUPPOLO L7 LUPPOLO CASCADE "}},
        {"a word of the description", [](TFACQ_RIC_DETTAGLI& f) { f.DESCOD->setText(QStringLiteral("SAAZ")); },
         {"LUPPOLO L50 LUPPOLO SAAZ "}},
        {"part of a word is no word", [](TFACQ_RIC_DETTAGLI& f) { f.DESCOD->setText(QStringLiteral("CASCA")); }, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList descrizioni;
        // The loop runs over a member of the returned temporary, which the language keeps alive
        // until the loop ends because the range is bound directly to that member.
        for (const dati::RigaDettaglioTrovata& r :
             dettagliDaMenu(DETTAGLI_TUTTI, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), c.filtra).righe)
            descrizioni << r.descrizione;
        // The last case expects no row at all, and the helper still requires a preview: a search
        // that finds nothing prints an empty list.
        EXPECT_EQ(unite(descrizioni), unite(c.attesi));
    }
}

TEST_F(RicercaAcquisti, TheLineSearchOfOneKindReadsItsRegisterAndEmptiesItsFiltersAfterwards)
{
    int anteprime = 0;
    DialogScript script;
    useFromMenu<TFACQ_RIC_DETTAGLI>(
        script, DETTAGLI_DDT,
        [](TFACQ_RIC_DETTAGLI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca dettagli DDT acquisti"));
            click(f.BLISTA);
            EXPECT_EQ(f.Memo2->toPlainText(),
                      QStringLiteral("MALTERIA ROSSI DI MARIO ROSSI\nTORINO TO\n01234567890 01234567890"));
            // The code is checked when the field is left, so it needs the focus, real key strokes
            // and a Tab. Setting the text alone, as done further down, is enough to search but not
            // to see this message.
            f.CODICE->setFocus();
            typeKeys(f, QStringLiteral("NESSUNO"));
            pressTab(f);
            EXPECT_EQ(f.Memo1->toPlainText(),
                      QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
            f.CODICE->setText(QStringLiteral("LUPPOLO"));
            f.conto.PNCNAC->setText(QStringLiteral("99"));
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            // The account typed is not in the table and is ignored, as the second search shows, so
            // it is the supplier that excludes the rows.
            EXPECT_TRUE(f.trovati().righe.empty()) << "the DDT is of another supplier";
            EXPECT_EQ(f.conto.DPNCNAC->text(), QString()) << "every filter emptied after the search";
            EXPECT_EQ(f.CODICE->text(), QString());
            EXPECT_EQ(f.conto.PNCNAC->text(), QString());
            EXPECT_EQ(f.Memo2->toPlainText(), QString());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));

            // Typed again because the first search emptied them. The supplier is not picked again,
            // which is the one difference between the two searches.
            f.CODICE->setText(QStringLiteral("LUPPOLO"));
            f.conto.PNCNAC->setText(QStringLiteral("99"));
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            EXPECT_EQ(f.trovati().righe.size(), 3u) << "an account not in the table filters nothing";
        },
        {.meanwhile = [](DialogScript& s) { s.then<TFLISTVIEW>(pickRecord(1)); },
         .previews = 2,
         .previewsOpened = &anteprime});
    // The search without rows opens a preview too.
    EXPECT_EQ(anteprime, 2);
}

TEST_F(RicercaAcquisti, APeriodAcrossTheYearEndReadsBothYearsOnceAndAYearNotManagedNone)
{
    // The first document is dated on the first day of the period, so the limit is included. Rows
    // of 2023 come before those of 2024, and none is repeated by reading two registers.
    EXPECT_EQ(righe(dettagliDaMenu(DETTAGLI_TUTTI, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"))),
              (QStringList{"15/12/2023 8 MALTERIA ROSSI DI MARIO ROSSI 01234567890   | MALTO M23 MALTO PILS  100,00",
                           "05/01/2024 1 LUPPOLI SRL 09876543210 ASTI AT | LUPPOLO L2024-CASCADE-000001 LUPPOLO "
                           "CASCADE  46,00",
                           "05/01/2024 1 | LUPPOLO L5 LUPPOLO CASCADE per la ipa 20,00",
                           "05/01/2024 1 | LUPPOLO L50 LUPPOLO SAAZ  22,00"}));
    // P-37 listed twice would mean that the folder of 2037 had been read again for 2038.
    EXPECT_EQ(numeri(documentiDaMenu(TUTTI_I_COSTI, QStringLiteral("01/12/2037"), QStringLiteral("31/01/2038"))),
              QStringList{"P-37"})
        << "2037 once; 2038 has no folder of its own";
}

TEST_F(RicercaAcquisti, ABadPeriodWritesNothingAndADamagedRegisterTellsAndLetsTheNextSearchRun)
{
    // The first pair is in reverse order; the second starts on a day that does not exist.
    for (const auto& [dal, al] : {std::pair{"31/01/2024", "01/01/2024"}, std::pair{"31/02/2024", "01/03/2024"}}) {
        SCOPED_TRACE(dal);
        // No preview may open, hence the 0. The folder is new for this test, so a file found
        // afterwards could only come from these searches.
        dettagliDaMenu(DETTAGLI_TUTTI, QLatin1String(dal), QLatin1String(al), {}, 0);
        EXPECT_FALSE(QFile::exists(PERCORSO_RIC_DETT_ACQUISTI_CSV()));
        EXPECT_FALSE(QFile::exists(PERCORSO_DOCUMENTI_DETTAGLI_ACQUISTI()));
    }

    // One extra byte leaves the register's length no longer a whole number of records. The file is
    // closed before the search so that the byte has reached the disk.
    QFile registro(files::joinPath(CARTELLA_BASE, QStringLiteral("2024/ACQ_CARFAT/REGISTRO.DAT")));
    ASSERT_TRUE(registro.open(QIODevice::Append));
    registro.write("x", 1);
    registro.close();
    MessageScript errori;
    errori.allowUnscripted();
    DialogScript script;
    useFromMenu<TFACQ_RIC_DETTAGLI>(
        script, DETTAGLI_TUTTI,
        [&](TFACQ_RIC_DETTAGLI& f) {
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            // The message has to name the file that cannot be read, and the rows of the sound
            // registers are not written as if they were the whole result.
            EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
            EXPECT_TRUE(errori.texts().value(0).contains(QStringLiteral("REGISTRO.DAT")));
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_FALSE(QFile::exists(PERCORSO_RIC_DETT_ACQUISTI_CSV()));
            // The damage is in the 2024 folder alone, so the same form can still list the two rows
            // of 2023 and show BAPRI again.
            searchPeriod(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
            EXPECT_EQ(f.trovati().righe.size(), 2u);
            EXPECT_TRUE(f.BAPRI->isVisible());
        },
        {.previews = 1});
}

TEST_F(RicercaAcquisti, TheTaxSearchFindsAWordOfTheCausaleNoteOrReferenceAndAnAccount)
{
    // The "none" case leaves `filtra` empty; tributiDaMenu tests it before calling, so both
    // payments are listed. The account is typed with a decimal comma.
    const struct {
        const char* nome;
        std::function<void(TFACQ_RIC_TRIBUTI_DETTAGLI&)> filtra;
        QStringList attesi;
    } casi[] = {
        {"none", {}, {"F24-02", "B-1"}},
        {"the causale", [](TFACQ_RIC_TRIBUTI_DETTAGLI& f) { f.DESCOD->setText(QStringLiteral("BOLLI")); }, {"B-1"}},
        {"the note, any case", [](TFACQ_RIC_TRIBUTI_DETTAGLI& f) { f.DESCOD->setText(QStringLiteral("GENNAIO")); },
         {"F24-02"}},
        {"the reference", [](TFACQ_RIC_TRIBUTI_DETTAGLI& f) { f.DESCOD->setText(QStringLiteral("B-1")); }, {"B-1"}},
        {"the account", [](TFACQ_RIC_TRIBUTI_DETTAGLI& f) { f.conto.PNCNAC->setText(QStringLiteral("310,2")); },
         {"F24-02"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(tributi(tributiDaMenu(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), c.filtra)),
                  c.attesi);
    }
}

// Runners of the golden cases (GoldenTest.cpp).

// FACQ_RICERCA_DOCUMENTI <action> <dal> <al>: RIC_ACQUISTI.CSV.
GoldenOutputs documentiGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    // The returned list is not needed: the output is the CSV the search leaves on disk, which can
    // still be read after the form is destroyed. Words missing from the case become 0 or an empty
    // text.
    documentiDaMenu(parole.value(0).toInt(), parole.value(1), parole.value(2));
    return {{QStringLiteral("RIC_ACQUISTI.CSV"), readBytes(PERCORSO_RIC_ACQUISTI_CSV())}};
}

// FACQ_RIC_DETTAGLI <action> <dal> <al>: RIC_DETT_ACQUISTI.CSV and report.txt.
GoldenOutputs dettagliGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    const dati::DettagliAcquistiTrovati t = dettagliDaMenu(parole.value(0).toInt(), parole.value(1), parole.value(2));
    // The report is built again from the rows returned, since the preview opened by the form is
    // closed during the run. The CSV and the report therefore describe the same search.
    StampaElencoStock stampa(ELENCO_DETTAGLI_ACQUISTI(t, QStringLiteral("Ricerca dettagli di tutti gli acquisti e spese")));
    return {{QStringLiteral("RIC_DETT_ACQUISTI.CSV"), readBytes(PERCORSO_RIC_DETT_ACQUISTI_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

// FACQ_RIC_TRIBUTI_DETTAGLI <dal> <al>: RIC_DETT_TRIBUTI_ALTRO.CSV.
GoldenOutputs tributiGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    // The case line has no action number, so the dates start at word 0 and not at word 1 as in the
    // two runners above.
    tributiDaMenu(parole.value(0), parole.value(1));
    return {{QStringLiteral("RIC_DETT_TRIBUTI_ALTRO.CSV"), readBytes(PERCORSO_RIC_DETT_TRIBUTI_CSV())}};
}

} // namespace test_ricerca_acquisti
