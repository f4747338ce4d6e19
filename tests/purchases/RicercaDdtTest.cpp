// The goods-in DDT search ("Ricerca carichi da DDT"): which documents each
// invoicing choice and supplier lists, the rows and totals, the supplier filter
// dropped by a new choice, and the printout read back from a PDF.

#include "purchases/UACQ_RICERCA_DDT.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace test_ricerca_ddt {

constexpr int RICERCA_CARICHI_DDT = 217; // "Ricerca carichi da DDT"

namespace F = dati::FATTURAZIONE_DDT;

QString descrizione()
{
    // These tests read the data of a golden case instead of a fixture of their own, so a change to
    // that file affects both. The folder comes from the environment, which must be set for the
    // run.
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                           QStringLiteral("FACQ_RICERCA_DDT-dicembre-gennaio/dati.txt"));
}

QString percorsoCsv()
{
    // Composed at each call, so it follows the value CARTELLA_TEMP has at that moment.
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_CARICHI_DDT.CSV"));
}

// The registration numbers of the CSV's rows, in their order.
QStringList numeriCsv()
{
    QStringList out;
    for (const QByteArray& riga : csvRows(percorsoCsv()))
        out << QString::fromLatin1(riga.split(';').value(1));
    return out;
}

// FACQ_RICERCA_DDT <dal> <al>: every goods-in DDT of the period, the preview
// closed. Output: RIC_CARICHI_DDT.CSV.
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_PURCHASES();
    DialogScript script;
    useFromMenu<TFACQ_RICERCA_DDT>(
        script, RICERCA_CARICHI_DDT,
        [&](TFACQ_RICERCA_DDT& f) {
            // Set explicitly, so the golden file does not depend on the choice the form opens
            // with.
            chooseOption(*f.CAUSAL, F::TUTTI);
            searchPeriod(f, parole.value(0), parole.value(1));
        },
        {.previews = 1});
    // The CSV is read after the form is gone; it must be complete on disk by then.
    ui::destroyForms();
    return {{QStringLiteral("RIC_CARICHI_DDT.CSV"), readBytes(percorsoCsv())}};
}

// Offers two ways in: cerca calls the search directly and keeps the list for inspection, while the
// tests of form behaviour go through the menu. Both read the records written by the constructor.
class RicercaDdt : public testing::Test {
protected:
    RicercaDdt()
    {
        REGISTRA_FORMS_PURCHASES();
        // Members are constructed before this body runs, so the folder already exists although it
        // is declared at the end of the class.
        writeRecordFiles(descrizione(), cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // The registration numbers listed, in their order, the list kept.
    QStringList cerca(const dati::CriteriRicercaDdt& criteri, const char* dal = "15/12/2023",
                      const char* al = "15/01/2024")
    {
        // The years are derived from the dates: 15/12/2023 to 15/01/2024 gives 2023 and 2024, so
        // both registers are read. The dates must be valid, as the parsed values are used without
        // a test.
        const double inizio = *files::parseDayCount(QLatin1String(dal));
        const double fine = *files::parseDayCount(QLatin1String(al));
        FileCsv csv;
        // The fixed moment makes the title comparable. The CSV object is required by the call but
        // not examined here; the form tests read the file instead.
        elenco = dati::RICERCA_DDT_ACQUISTO(
            {inizio, fine, files::dateFromDayCount(inizio).year(), files::dateFromDayCount(fine).year()}, criteri,
            QStringLiteral("Ricerca carichi da DDT di acquisto"), QDateTime(QDate(2024, 2, 5), QTime(9, 30)), csv);
        QStringList numeri;
        for (const QStringList& r : elenco.righe)
            numeri << r.value(0).section(QLatin1Char(' '), 2);
        return numeri;
    }

    TempFolder cartella;
    ElencoStock elenco;
};

TEST_F(RicercaDdt, EachInvoicingChoiceAndSupplierListsItsDocumentsOfBothYears)
{
    struct Caso {
        int scelta;
        std::int32_t fornitore;
        QStringList attesi;
    };
    // Supplier 0 means no supplier filter. The invoiced 41 and 1 and the uninvoiced 42 and 2
    // together make the full list, and the same holds within supplier 2. Supplier 3 has no
    // invoiced document, which gives an empty list and not an error.
    const Caso casi[] = {
        {F::TUTTI, 0, {"41", "42", "1", "2"}},
        {F::FATTURATI, 0, {"41", "1"}},
        {F::NON_FATTURATI, 0, {"42", "2"}},
        {F::TUTTI, 1, {"41", "2"}},
        {F::FATTURATI, 2, {"1"}},
        {F::NON_FATTURATI, 2, {"42"}},
        {F::FATTURATI, 3, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "choice " << c.scelta << ", supplier " << c.fornitore);
        EXPECT_EQ(cerca({c.scelta, c.fornitore}), c.attesi);
    }
}

TEST_F(RicercaDdt, ARowShowsRegistrationSupplierDocumentTotalAndInvoiceAndTheTotalsSumThem)
{
    // Called for the list it leaves in `elenco`; the numbers returned are covered by the test
    // above.
    cerca({});
    ASSERT_EQ(elenco.righe.size(), 4u);
    EXPECT_EQ(elenco.righe[0], (QStringList{"15/12/2023 - 41", "D-101 - 14/12/2023",
                                            "MALTERIA DEL NORD SOCIETA' AGRICOLA 02345678901 BERGAMO BG", "146,40",
                                            "3-31/12/2023"}));
    // A document worth 0,00 is still listed, and one without an invoice says so in the last column
    // instead of leaving it blank.
    EXPECT_EQ(elenco.righe[1], (QStringList{"28/12/2023 - 42", "88 - 27/12/2023", "LUPPOLI ITALIA 03456789012 PARMA PR",
                                            "0,00", "fattura non registrata"}));
    EXPECT_EQ(elenco.righe[2][3], QStringLiteral("57,00"));
    EXPECT_EQ(elenco.righe[3][4], QStringLiteral("fattura non registrata"));
    // The totals sit under the amount column, index 3, as one cell of two lines.
    const QStringList totali = elenco.totali.value(3).split(QLatin1Char('\n'));
    ASSERT_EQ(totali.size(), 2);
    // The blanks after the word are checked before simplified collapses them in the next
    // comparison.
    EXPECT_TRUE(totali[0].startsWith(QLatin1String("TOTALE   ")));
    // 146,40 + 0 + 57 + 24,40; taxable 120 + 50 + 20, the exempt transport aside
    EXPECT_EQ(totali[0].simplified(), QStringLiteral("TOTALE 227,80"));
    EXPECT_EQ(totali[1].simplified(), QStringLiteral("(Imponibile 190,00)"));
    EXPECT_EQ(elenco.titolo, QStringLiteral("Ricerca carichi da DDT di acquisto (05/02/2024 09:30:00)"));
}

TEST_F(RicercaDdt, NoDocumentGivesTheFrameWithZeroTotalsAndTheCsvHeadingsAlone)
{
    EXPECT_EQ(cerca({}, "01/03/2024", "31/03/2024"), QStringList{});
    // Collapsing the blanks also turns the line break into a blank, so the two lines are compared
    // as one text.
    EXPECT_EQ(elenco.totali.value(3).simplified(), QStringLiteral("TOTALE 0,00 (Imponibile 0,00)"));

    DialogScript forms;
    useFromMenu<TFACQ_RICERCA_DDT>(
        forms, RICERCA_CARICHI_DDT,
        [](TFACQ_RICERCA_DDT& f) { searchPeriod(f, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")); },
        {.previews = 1});
    // The degree sign is the single byte B0. The blank after it is needed in the literal too,
    // because a hexadecimal escape runs on for as long as hexadecimal digits follow. The second
    // line is part of the heading and is written even without documents.
    EXPECT_EQ(csvLines(percorsoCsv()),
              (QList<QByteArray>{"Data reg.;N\xB0 Reg.;Data doc.;N\xB0 doc.;Titolare;Importo;Dati Fatt.;",
                                 " ;;;;;;;;;;;;;;;"}));
}

TEST_F(RicercaDdt, ASupplierPickedIsDroppedByANewChoiceAndAfterEachSearch)
{
    const QString pdf = cartella.file(QStringLiteral("carichi.pdf"));
    DialogScript forms;
    useFromMenu<TFACQ_RICERCA_DDT>(
        forms, RICERCA_CARICHI_DDT,
        [&](TFACQ_RICERCA_DDT& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca carichi da DDT di acquisto"));
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + percorsoCsv());
            EXPECT_EQ(f.BINFO, nullptr);
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));

            // Uses the first of the two supplier answers queued below.
            click(f.BLISTA);
            EXPECT_EQ(f.fornitore(), 2);
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("LUPPOLI ITALIA\nPARMA PR\n03456789012 03456789012"));
            chooseOption(*f.CAUSAL, F::NON_FATTURATI);
            EXPECT_EQ(f.fornitore(), 0) << "a new choice drops the supplier";
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));

            click(f.BLISTA);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            // Without the supplier this choice would list 42 and 2, so the single row shows that
            // the supplier picked again was applied, and only then dropped by the search.
            EXPECT_EQ(numeriCsv(), QStringList{"42"});
            EXPECT_EQ(f.fornitore(), 0);
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));
            EXPECT_EQ(f.CAUSAL->itemIndex(), F::NON_FATTURATI) << "the choice stays";
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));

            chooseOption(*f.CAUSAL, F::FATTURATI);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            // No supplier was picked for this search. Supplier 2 would have left only number 1, so
            // 41 proves that the filter is gone.
            EXPECT_EQ(numeriCsv(), (QStringList{"41", "1"}));
        },
        {.meanwhile =
             [&](DialogScript& s) {
                 // The answers are queued in the order in which the dialogs appear: two supplier
                 // lists, the preview of the first search, which is just closed, and that of the
                 // second, which is saved as PDF.
                 s.then<TFLISTVIEW>(pickRecord(2));
                 s.then<TFLISTVIEW>(pickRecord(2));
                 closePreviews(s, 1);
                 previewToPdf(s, pdf);
             }});
    // The PDF holds the second search, the invoiced documents 41 and 1: 146,40 + 57,00 = 203,40,
    // with a taxable of 120 + 50 = 170,00.
    const QString testo = pdfText(pdf);
    for (const char* atteso :
         {"Ricerca carichi da DDT di acquisto (", "Dati Registrazione", "N° e Data DDT", "Fornitore", "Importo",
          "Fattura differita", "15/12/2023 - 41", "D-101 - 14/12/2023", "05/01/2024 - 1", "A/7 - 04/01/2024",
          "146,40", "57,00", "3-31/12/2023", "1-31/01/2024", "TOTALE", "203,40", "(Imponibile", "170,00)"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << " in " << testo.toStdString();
}

} // namespace test_ricerca_ddt
