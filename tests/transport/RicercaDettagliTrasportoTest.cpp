// The searches of transport-document lines ("Ricerca dettagli DDT") and of their
// returns ("Ricerca DDT con Resi"), driven from the menu: which lines a key
// lets through, the years of a period, the filters read and cleared, the list
// and its totals, the CSV of the returns, a damaged register.

#include "transport/UDOC_RIC_DETT_TRASPORTO.h"
#include "transport/UDOC_RIC_RESI_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace test_ric_dett_trasporto {

// The two head-office actions open their form straight away, while the two deposit ones further
// down are run with a deposit to pick, the one cercaDaMenu takes as its last argument.
constexpr int DETTAGLI_DDT = 98; // "Ricerca dettagli DDT"
constexpr int RESI_DDT = 99;     // "Ricerca DDT con Resi"
constexpr int DETTAGLI_DEPOSITO = 109; // "Ricerca dettagli DDT fuori sede"
constexpr int RESI_DEPOSITO = 110;     // "Ricerca DDT fuori sede con RESI"
constexpr std::int32_t SPACCIO = 10000;

// The records every RicercaRighe test starts from are kept as text under the folder named by
// TORVENAL_GOLDEN. The variable has to be set: qEnvironmentVariable gives an empty string
// otherwise and the path leads nowhere useful.
QString descrizione()
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                           QStringLiteral("FDOC_RIC_DETT_TRASPORTO-dicembre-gennaio/dati.txt"));
}

// A search of the menu action over the period (a deposit's, of the deposit
// picked), the preview closed.
template <class F>
void cercaDaMenu(int azione, const QString& dal, const QString& al, const std::function<void(F&)>& poi = {},
                 std::optional<std::int32_t> deposito = {})
{
    // The forms are registered before the menu action asks for one. Doing it here lets the golden
    // cases, which have no fixture, call the same helper.
    REGISTRA_FORMS_TRANSPORT();
    DialogScript script;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            // The search comes first and poi after it, so poi sees the finished list while the
            // form that owns it is still open. Checks on stampa() belong in poi, not after the
            // call.
            searchPeriod(f, dal, al);
            if (poi)
                poi(f);
        },
        {.picked = deposito, .previews = 1});
    // A test may call this helper twice, for two kinds of form or two periods; destroying the
    // forms here makes each call start from a new one.
    ui::destroyForms();
}

// FDOC_RIC_DETT_TRASPORTO <action> <dal> <al>. Output: RIC_DETT_DOCUMENTI.CSV.
GoldenOutputs dettagliDaMenu(const QStringList& parole, const TempFolder&)
{
    // A missing word reads as an empty string, and as action 0 for the first, because value() and
    // toInt() do not fail. The file is read after the form is gone, so what is compared is what
    // the search left on disk.
    cercaDaMenu<TFDOC_RIC_DETT_TRASPORTO>(parole.value(0).toInt(), parole.value(1), parole.value(2));
    return {{QStringLiteral("RIC_DETT_DOCUMENTI.CSV"), readBytes(PERCORSO_RIC_DETT_DOCUMENTI_CSV())}};
}

// FDOC_RIC_RESI_TRASPORTO <action> <dal> <al>. Output: RIC_RESI_TRASPORTO.CSV.
GoldenOutputs resiDaMenu(const QStringList& parole, const TempFolder&)
{
    cercaDaMenu<TFDOC_RIC_RESI_TRASPORTO>(parole.value(0).toInt(), parole.value(1), parole.value(2));
    return {{QStringLiteral("RIC_RESI_TRASPORTO.CSV"), readBytes(PERCORSO_RIC_RESI_TRASPORTO_CSV())}};
}

// "<document number>" of each row listed, in order.
QStringList numeri(const StampaRigheTrasporto* stampa)
{
    // A null print gives an empty list, so a search that produced no print compares equal to {}. A
    // number comes back once for each line of its document: 51 with two lines found appears twice.
    QStringList out;
    if (!stampa)
        return out;
    for (const QStringList& r : stampa->elenco().righe)
        out << r.value(1);
    return out;
}

// Each test gets its own folder, filled before its body runs, so a register damaged by one test is
// whole again in the next. TearDown destroys the forms even when an ASSERT has left the body
// early, and does so while the folder still exists.
class RicercaRighe : public testing::Test {
protected:
    RicercaRighe() { writeRecordFiles(descrizione(), cartella.path()); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST(FiltroRighe, AKeyIsSoughtAsAWordAndAnEmptyKeyLetsEveryLineThrough)
{
    // One line with a different word in each field, so that a key that passes shows which field it
    // was found in. The note has a line break in the middle to prove that words after it are
    // sought too.
    const REC_DETTAGLIO riga = record<REC_DETTAGLIO>(1, [](REC_DETTAGLIO& r) {
        r.CODICE = "BIONDA-33";
        r.LOTTO = "FUSTO-2023-12-ROSSA1"; // all 20 characters
        r.DESCRIZIONE = "Bionda 33 cl";
        r.NOTE = "fusto a rendere\r\nritiro in gennaio";
        r.CONTO_VENDITE = 70.0101;
    });
    // The text key also looks into the document the line belongs to. These three fields share no
    // word with the line, so MATTINO, ORDINE and RIBA can only be found here.
    const REC_DATI_DOCUMENTO generali = record<REC_DATI_DOCUMENTO>(1, [](REC_DATI_DOCUMENTO& g) {
        g.NOTE = "consegna al mattino";
        g.RIFERIMENTI = "vs. ordine 12";
        g.NOTE_PAGAMENTO = "RIBA 30 GG";
    });
    // Designated initializers set just the key under test and leave the others at their defaults,
    // which filter nothing; nome is what a failure prints.
    struct Caso {
        const char* nome;
        dati::CriteriDettagliTrasporto criteri;
        bool passa;
    };
    // The code must match whole, the lot may match by its end, the text by a whole word. The
    // account is a double compared with a tolerance: 70.01014 is 0.00004 away from 70.0101 and
    // passes, 70.0102 is 0.0001 away and does not.
    const Caso casi[] = {
        {"no key: the lot that fills its field too", {}, true},
        {"the code", {.codice = "BIONDA-33"}, true},
        {"another code", {.codice = "BIONDA-3"}, false},
        {"the whole lot", {.lotto = "FUSTO-2023-12-ROSSA1"}, true},
        {"the end of the lot", {.lotto = "ROSSA1"}, true},
        {"the start of the lot", {.lotto = "FUSTO"}, false},
        {"the account within 9e-5", {.conto = 70.01014}, true},
        {"another account", {.conto = 70.0102}, false},
        {"a word of the description, whatever its case", {.testo = "BIONDA"}, true},
        {"a word of the line note's second line", {.testo = "GENNAIO"}, true},
        {"the document's notes", {.testo = "MATTINO"}, true},
        {"the document's references", {.testo = "ORDINE"}, true},
        {"the payment notes", {.testo = "RIBA"}, true},
        {"the start of a word only", {.testo = "BION"}, false},
        {"a word found nowhere", {.testo = "ROSSA"}, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(dati::RIGA_DETTAGLI_PASSA(c.criteri, riga, generali), c.passa) << c.nome;

    // a lot sought as a word of the stored lot: L1 finds L1 and AL1, not L12
    const dati::CriteriDettagliTrasporto l1{.lotto = "L1"};
    // Each turn tests a variant of riga with another lot, riga itself being const. L12 contains L1
    // but goes on after it, which is why it must be refused while AL1, ending in L1, is accepted.
    for (const auto& [lotto, passa] : {std::pair{"L1", true}, {"AL1", true}, {"L12", false}})
        EXPECT_EQ(dati::RIGA_DETTAGLI_PASSA(l1, con(riga, [&](REC_DETTAGLIO& r) { r.LOTTO = lotto; }), generali), passa)
            << lotto;
}

TEST_F(RicercaRighe, APeriodReadsEachOfItsYearsOnceAndOnlyItsDays)
{
    struct Caso {
        const char* dal;
        const char* al;
        QStringList numeri;
    };
    // The single day 16/01/2024 shows that both ends of a period are included. The reversed period
    // lies within 2024, so comparing the years is not enough to refuse it: the days must be
    // compared.
    const Caso casi[] = {
        // 15/12 to 15/01: December's documents of 2023, then January's of 2024
        {"15/12/2023", "15/01/2024", {"51", "51", "52", "1", "1", "1", "1", "2", "3", "3"}},
        {"16/01/2024", "16/01/2024", {"4"}},
        // 2038 is no year of the program: 2037 listed once
        {"01/12/2037", "15/01/2038", {"90"}},
        // a period that ends before it starts searches nothing
        {"15/01/2024", "14/01/2024", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dal);
        // The case before may have left its CSV. Without this removal the check that a reversed
        // period writes no file would find the old one.
        QFile::remove(PERCORSO_RIC_DETT_DOCUMENTI_CSV());
        // Filled inside the callback and compared outside it, since the print is reached through
        // the form and the form is destroyed before the comparison.
        QStringList trovati;
        REGISTRA_FORMS_TRANSPORT();
        DialogScript script;
        int anteprime = 0;
        useFromMenu<TFDOC_RIC_DETT_TRASPORTO>(
            script, DETTAGLI_DDT,
            [&](TFDOC_RIC_DETT_TRASPORTO& f) {
                searchPeriod(f, QLatin1String(c.dal), QLatin1String(c.al));
                // After a refused period there is no print to read; numeri then returns the empty
                // list that the last case expects.
                trovati = numeri(f.stampa());
            },
            {.previews = c.numeri.isEmpty() ? 0 : 1, .previewsOpened = &anteprime});
        ui::destroyForms();
        EXPECT_EQ(trovati, c.numeri);
        if (c.numeri.isEmpty()) {
            EXPECT_EQ(anteprime, 0);
            EXPECT_FALSE(QFile::exists(PERCORSO_RIC_DETT_DOCUMENTI_CSV())) << "no file for a reversed period";
        }
    }
}

TEST_F(RicercaRighe, TheFiltersAreReadAtConfirmAndClearedAfterTheSearch)
{
    REGISTRA_FORMS_TRANSPORT();
    DialogScript script;
    useFromMenu<TFDOC_RIC_DETT_TRASPORTO>(
        script, DETTAGLI_DDT,
        [&](TFDOC_RIC_DETT_TRASPORTO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca dettagli DDT"));
            // The customer button follows the sales box: disabled at the start, enabled by the
            // tick, disabled again when the search clears the box.
            EXPECT_FALSE(f.BLISTA->isEnabled()) << "the customer only for sales";
            click(f.VENDITA);
            EXPECT_TRUE(f.BLISTA->isEnabled());
            // The click opens the customers' list, which is answered by the meanwhile script at
            // the end of the test with its record 1. The memo checked next shows that customer.
            click(f.BLISTA);
            EXPECT_EQ(f.Memo2->toPlainText(), QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI\nTORINO TO\n"
                                                             "01234567890 RSSMRA70A01L219X"));
            // the filters read as the focus enters CONFERMA, what they found shown until the search
            const auto entra = [&f] {
                // Setting the text of the fields is not enough, as the filters are read when the
                // focus reaches the button. All fields must be filled before entra is called, and
                // the click comes after it.
                f.DALLADATA->setText(QStringLiteral("01/12/2023"));
                f.ALLADATA->setText(QStringLiteral("31/01/2024"));
                f.BCONF->setFocus();
            };
            f.CODICE->setText(QStringLiteral("BIONDA-33"));
            f.CLOTTO->setText(QStringLiteral("L1"));
            entra();
            // The description shown comes from looking up the code, and it appears as soon as the
            // focus moves, before any search.
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("BIONDA 33 CL"));
            // Code, lot, customer and sale must all hold together. Document 52 has the same
            // article but lot L12, and is a consignment, so it stays out.
            click(f.BCONF);
            // the sales of customer 1 with lot L1, the day before the period's included
            EXPECT_EQ(numeri(f.stampa()), (QStringList{"50", "51"}));
            // The next search on the same form must not inherit these filters. The two searches
            // below rely on it: they set only the fields they need.
            EXPECT_FALSE(f.VENDITA->isChecked());
            EXPECT_FALSE(f.BLISTA->isEnabled());
            for (const QString& vuoto : {f.CODICE->text(), f.CLOTTO->text(), f.Memo1->toPlainText(),
                                         f.Memo2->toPlainText()})
                EXPECT_TRUE(vuoto.isEmpty()) << vuoto.toStdString();
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));

            // an account no revenue account has: told, and no account filter
            f.PNCNVN->setText(QStringLiteral("99"));
            // In lower case, to be found whatever its case. With the account refused and the other
            // filters cleared, this word alone decides which lines are listed.
            f.DESCOD->setText(QStringLiteral("gennaio"));
            entra();
            EXPECT_EQ(f.DPNCNVN->text(), QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO"));
            EXPECT_TRUE(f.PNCNVN->text().isEmpty());
            // Zero stands for no account filter. An unknown account is thus dropped and the search
            // widened, while an unknown code, tested below, stays in force and finds nothing.
            EXPECT_EQ(f.criteri().conto, 0);
            click(f.BCONF);
            EXPECT_EQ(numeri(f.stampa()), QStringList{"51"}) << "the line note's second line";

            // a code not in the article file: told, and still sought
            f.CODICE->setText(QStringLiteral("NERA-33"));
            f.PNCNVN->setText(QStringLiteral("70,0102"));
            entra();
            EXPECT_EQ(f.Memo1->toPlainText(),
                      QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
            // Typed with a decimal comma, the account is recognised and its description shown; the
            // blanks around the label's text are of no interest here.
            EXPECT_EQ(f.DPNCNVN->text().trimmed(), QStringLiteral("VENDITE BIRRA IN FUSTO"));
            click(f.BCONF);
            // Nothing found is still a search that ran: the script expects three previews for the
            // three clicks, this empty list's included. A reversed period opens none.
            EXPECT_TRUE(numeri(f.stampa()).isEmpty());
        },
        {.meanwhile = [](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(1)); }, .previews = 3});
}

TEST_F(RicercaRighe, TheListShowsTheCausalWordsAndTotalsTheAmountsItShows)
{
    cercaDaMenu<TFDOC_RIC_DETT_TRASPORTO>(
        DETTAGLI_DDT, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"), [](TFDOC_RIC_DETT_TRASPORTO& f) {
            // An ASSERT inside the callback leaves only the callback. It is needed before the
            // print is dereferenced, and the later one on the size before rows are indexed.
            ASSERT_NE(f.stampa(), nullptr);
            const ElencoStock e = f.stampa()->elenco();
            EXPECT_EQ(e.titolo, QStringLiteral("Ricerca dettagli DDT"));
            // The ten rows are indexed by position below, in the order of the period: 51 with two
            // lines, 52, then January's.
            ASSERT_EQ(e.righe.size(), 10u);
            // the sale: net quantity, gifts, price, amount; the holder on its first line only
            EXPECT_EQ(e.righe[0], (QStringList{"15/12/2023", "51", "BIRRERIA ROSSI DI MARIO ROSSI 01234567890 TORINO TO",
                                               "vendita BIONDA-33 L1 Bionda 33 cl ", "20", "2", "1,55", "31"}));
            // Both rows belong to document 51, and an empty holder tells the reader that the
            // second continues the first.
            EXPECT_EQ(e.righe[1].value(2), QString());
            EXPECT_EQ(e.righe[1].value(3),
                      QStringLiteral("vendita ROSSA-FUSTO FUSTO-2023-12-ROSSA1 Rossa in fusto fusto a rendere  ritiro "
                                     "in gennaio"));
            // a consignment shows no price and no amount
            EXPECT_EQ(e.righe[2], (QStringList{"20/12/2023", "52", "BAR BIANCHI 09876543210  ",
                                               "c.deposito BIONDA-33 L12 Bionda 33 cl ", "10", "0"}));
            EXPECT_TRUE(e.righe[3].value(3).startsWith(QStringLiteral("reso BIONDA-33 AL1"))) << "causal 5";
            // Goods coming back count against those gone out, so the quantity is negative and
            // lowers the total.
            EXPECT_EQ(e.righe[3].value(4), QStringLiteral("-6"));
            EXPECT_TRUE(e.righe[7].value(3).startsWith(QStringLiteral("tentata v. "))) << "causal 1";
            EXPECT_EQ(e.righe[8].value(4), QStringLiteral("0")) << "a line given back whole";
            // 20 + 1 + 10 - 6 + 3 + 3 - 1 + 48 + 0 + 2; the amounts of the sales only
            EXPECT_EQ(e.totali, (QStringList{"", "", "", "", "       80", "        2", "", "      270,99998"}));

            // Rendering the same list to pages without opening a preview checks that the title and
            // the heading of the amounts reach the paper.
            StampaElencoStock stampa(e);
            const report::ReportDocument pagine = report::render(stampa);
            ASSERT_EQ(pagine.pageCount(), 1);
            EXPECT_TRUE(pagine.pages.first().findText(QStringLiteral("Ricerca dettagli DDT")));
            EXPECT_TRUE(pagine.pages.first().findText(QStringLiteral("Tot.Imp.")));
        });
}

TEST_F(RicercaRighe, TheReturnsListOnlyLinesGivenBackAndNoRowEndsWithASemicolon)
{
    cercaDaMenu<TFDOC_RIC_RESI_TRASPORTO>(
        RESI_DDT, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"), [](TFDOC_RIC_RESI_TRASPORTO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca RESI DDT"));
            ASSERT_NE(f.stampa(), nullptr);
            // The list is the same type as that of the search of all lines, with the returned
            // quantity in column 4 where the other has the net one.
            const ElencoStock e = f.stampa()->elenco();
            // no line with returns of 0 or below
            ASSERT_EQ(e.righe.size(), 4u);
            EXPECT_EQ(e.righe[0].value(4), QStringLiteral("4"));
            EXPECT_EQ(e.righe[1].value(2), QStringLiteral("BAR BIANCHI 09876543210 ASTI AT"));
            EXPECT_EQ(e.righe[2].value(2), QString()) << "the holder on the document's first line only";
            EXPECT_EQ(e.righe[2].value(3), QStringLiteral("reso ROSSA-FUSTO FUSTO-2023-12-ROSSA1 Rossa in fusto fusto bucato"));
            EXPECT_EQ(e.righe[3].value(2), QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI 01234567890  "));
            // The total adds up the returned quantities of the four rows, the first of which is 4.
            EXPECT_EQ(e.totali.value(4), QStringLiteral("       23"));
        });
    // Splitting at the line feed leaves the carriage return at the end of each line. Seven pieces
    // are the heading, a line of separators, the four rows listed above and the empty rest.
    const QList<QByteArray> righe = readBytes(PERCORSO_RIC_RESI_TRASPORTO_CSV()).split('\n');
    ASSERT_EQ(righe.size(), 7); // the last one empty, after the last line's end
    EXPECT_EQ(righe[1], QByteArray(" ;;;;;;;;;,,,,;;\r"));
    // The loop starts at 2 because the line of separators does end with a semicolon, and stops
    // before the empty last piece.
    for (qsizetype i = 2; i < righe.size() - 1; ++i)
        EXPECT_FALSE(righe[i].endsWith(";\r")) << righe[i].toStdString();
    EXPECT_TRUE(righe[3].endsWith(";resi di fine anno  \r")) << "the notes after the first line's returns";
}

TEST_F(RicercaRighe, ADepositsSearchesNameTheDepositAndReadItsRegister)
{
    // Both searches use the same month and deposit and both find document 7, once among the lines
    // and once among the returns.
    const QString gennaio = QStringLiteral("01/01/2024");
    const QString fine = QStringLiteral("31/01/2024");
    cercaDaMenu<TFDOC_RIC_DETT_TRASPORTO>(
        DETTAGLI_DEPOSITO, gennaio, fine,
        [](TFDOC_RIC_DETT_TRASPORTO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca dettagli DDT deposito: SPACCIO AZIENDALE"));
            EXPECT_EQ(numeri(f.stampa()), QStringList{"7"});
        },
        SPACCIO);
    cercaDaMenu<TFDOC_RIC_RESI_TRASPORTO>(
        RESI_DEPOSITO, gennaio, fine,
        [](TFDOC_RIC_RESI_TRASPORTO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca RESI DDT deposito: SPACCIO AZIENDALE"));
            EXPECT_EQ(numeri(f.stampa()), QStringList{"7"});
        },
        SPACCIO);
}

TEST_F(RicercaRighe, ADamagedRegisterShowsTheErrorBoxAndTheNextSearchRuns)
{
    // The period below spans two years and only the second one's register is damaged, so the
    // failure comes after December could already be read. Even so no partial list may be shown.
    const QString registro = files::joinPath(cartella.path(), QStringLiteral("2024/DDT/REGISTRO.DAT"));
    const QByteArray sano = readBytes(registro);
    // One byte more leaves a tail shorter than a record at the end of the file.
    writeBytesFile(registro, sano + "x");
    // The answer has to be ready before the search, as the error box opens while searchPeriod is
    // running and waits for its button.
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    REGISTRA_FORMS_TRANSPORT();
    DialogScript script;
    int anteprime = 0;
    useFromMenu<TFDOC_RIC_DETT_TRASPORTO>(
        script, DETTAGLI_DDT,
        [&](TFDOC_RIC_DETT_TRASPORTO& f) {
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            ASSERT_EQ(messaggi.texts().size(), 1);
            EXPECT_TRUE(messaggi.texts().first().contains(QStringLiteral("REGISTRO.DAT")))
                << messaggi.texts().first().toStdString();
            EXPECT_FALSE(f.BAPRI->isVisible());
            // The register is mended with the form still open: the second search must work on the
            // very form whose first search failed, without reopening it.
            writeBytesFile(registro, sano);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            EXPECT_EQ(numeri(f.stampa()).size(), 10);
            EXPECT_TRUE(f.BAPRI->isVisible());
        },
        {.previews = 1, .previewsOpened = &anteprime});
    // Only the second search may open a preview; the count would be 2 if the failed one had opened
    // its own.
    EXPECT_EQ(anteprime, 1);
}

} // namespace test_ric_dett_trasporto
