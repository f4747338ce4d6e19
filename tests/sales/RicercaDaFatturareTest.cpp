// The transport documents not yet invoiced ("Situazione XAB-DDT non fatturati"):
// which documents a period lists, the totals line of the printout, a document
// the totals refuse, the search not repeated and the customer filter reset.

#include "sales/UDOC_RIC_DA_FATTURARE.h"
#include "sales/UFORMS_SALES.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <vector>

namespace test_ric_da_fatturare {

constexpr int NON_FATTURATI = 344; // "Situazione XAB-DDT non fatturati"

// The records come from a golden case's own description, found through the TORVENAL_GOLDEN
// environment variable, so these tests need it set to the folder that holds that case.
QString descrizione()
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                           QStringLiteral("FDOC_RIC_DA_FATTURARE-2023-2024/dati.txt"));
}

// Both dates are dereferenced without a check, so they must parse as day/month/year. The years are
// derived from the day counts: "01/06/2023" to "01/02/2024" gives 2023 and 2024 as the last two
// fields.
Periodo periodo(const QString& dal, const QString& al)
{
    const double inizio = *files::parseDayCount(dal);
    const double fine = *files::parseDayCount(al);
    return {inizio, fine, files::dateFromDayCount(inizio).year(), files::dateFromDayCount(fine).year()};
}

// "<register kind>/<number>" of each document listed, in order.
QStringList elencati(const std::vector<dati::DocumentoDaFatturare>& documenti)
{
    // The order of the search is kept and nothing is sorted here, so comparing the result with a
    // list checks the order as well as the documents.
    QStringList out;
    for (const dati::DocumentoDaFatturare& d : documenti)
        out << QString::number(d.documento.TIPO) + QLatin1Char('/') + QString::number(d.documento.NUMERO);
    return out;
}

// FDOC_RIC_DA_FATTURARE <dal> <al>: every customer's documents of the period,
// the preview closed. Output: RIC_DOCUMENTI.CSV.
GoldenOutputs daFatturareDaMenu(const QStringList& parole, const TempFolder&)
{
    // The forms are registered before the menu entry opens one, and destroyed before the CSV is
    // read back. A missing word in `parole` gives an empty date text, not an out-of-range access.
    REGISTRA_FORMS_SALES();
    DialogScript script;
    useFromMenu<TFDOC_RIC_DA_FATTURARE>(
        script, NON_FATTURATI,
        [&](TFDOC_RIC_DA_FATTURARE& f) { searchPeriod(f, parole.value(0), parole.value(1)); }, {.previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("RIC_DOCUMENTI.CSV"), readBytes(PERCORSO_RIC_DOCUMENTI_CSV())}};
}

// Each test gets its own folder filled from the same records. The folder is a member, so it exists
// before the constructor body writes into it, and TearDown destroys the forms while it is still
// there.
class DaFatturare : public testing::Test {
protected:
    DaFatturare()
    {
        REGISTRA_FORMS_SALES();
        writeRecordFiles(descrizione(), cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // `utente` acts on the opened form, while `prima` receives the dialog script to queue answers
    // for the dialogs that form opens; it may be empty. The number of previews really opened lands
    // in `anteprime`, which a test can check afterwards.
    void usa(const std::function<void(TFDOC_RIC_DA_FATTURARE&)>& utente,
             const std::function<void(DialogScript&)>& prima, int anteprimePreviste)
    {
        DialogScript forms;
        useFromMenu<TFDOC_RIC_DA_FATTURARE>(
            forms, NON_FATTURATI, utente,
            {.meanwhile = prima, .previews = anteprimePreviste, .previewsOpened = &anteprime});
    }

    TempFolder cartella;
    int anteprime = 0;
};

TEST_F(DaFatturare, APeriodListsItsFreeSalesAndVanSalesBothDaysIncludedTheLaterYearFirst)
{
    struct Caso {
        const char* dal;
        const char* al;
        std::optional<std::int32_t> cliente;
        QStringList attesi; // kind/number
    };
    // Within a year the order is not by date: in the first case 2/1 of 01/02/2024 precedes 10/4 of
    // 20/01/2024. The 2023 documents, 1/10 and 2/21, follow all those of 2024.
    const Caso casi[] = {
        {"01/06/2023", "01/02/2024", {}, {"1/1", "2/1", "10/4", "10/1", "1/10", "2/21"}},
        // the first and the last day exactly: the day before and after left out
        {"01/06/2023", "01/06/2023", {}, {"1/10"}},
        {"31/05/2023", "31/05/2023", {}, {"1/9"}},
        {"02/06/2023", "19/12/2023", {}, {}},
        {"01/02/2024", "01/02/2024", {}, {"2/1"}},
        {"02/02/2024", "31/12/2024", {}, {"2/3"}},
        // one customer
        {"01/01/2023", "31/12/2024", 2, {"2/1", "2/3", "10/1", "2/21"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(QLatin1String(c.dal), QLatin1String(c.al)).toStdString());
        const auto documenti =
            dati::DOCUMENTI_DA_FATTURARE(periodo(QLatin1String(c.dal), QLatin1String(c.al)), c.cliente);
        EXPECT_EQ(elencati(documenti), c.attesi);
        // The work file must hold just the latest search. The cases run one after another in the
        // same folder, so records left from an earlier one would make the count too high, most
        // plainly in the case that finds nothing.
        EXPECT_EQ(files::RecordFile<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_DA_FATTURARE()).count(),
                  static_cast<std::int64_t>(documenti.size()));
    }
}

TEST_F(DaFatturare, TheVatTotalIsTheSumOfTheVatColumnWithExemptLinesAndSplitPayment)
{
    // The checks below index this list by position, so its order is asserted first.
    const auto documenti = dati::DOCUMENTI_DA_FATTURARE(periodo("01/01/2024", "01/02/2024"), {});
    ASSERT_EQ(elencati(documenti), (QStringList{"1/1", "2/1", "10/4", "10/1"}));
    // 25 at 22 % and 3 exempt; 160 at 10 % under split payment
    EXPECT_DOUBLE_EQ(documenti[0].documento.SCADENZA_RATA_1, 33.5);
    // In these results SCADENZA_RATA_1 carries the document's total and SCADENZA_RATA_3 its VAT.
    // For the first, 25 × 1,22 + 3 = 33,50 with VAT 5,50; for the second, split payment leaves the
    // VAT of 16 out of the total of 160.
    EXPECT_DOUBLE_EQ(documenti[0].documento.SCADENZA_RATA_3, 5.5);
    EXPECT_DOUBLE_EQ(documenti[1].documento.SCADENZA_RATA_1, 160);
    EXPECT_DOUBLE_EQ(documenti[1].documento.SCADENZA_RATA_3, 16);

    // A fixed date and time keeps the printed title the same on every run.
    StampaDaFatturare stampa(documenti, QDateTime(QDate(2024, 2, 5), QTime(9, 30)));
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    EXPECT_TRUE(p.findText(QStringLiteral("Ricerca i documenti di trasporto da fatturare (05/02/2024 09:30:00)")));
    // total 33,50 + 160 + 1.830 + 10,98; taxable 25 + 160 + 1.500 + 9; VAT 5,50 + 16 + 330 + 1,98
    const QList<report::TextItem> testi = p.texts();
    // The totals are the last three texts of the page; without this check the loop could start
    // from a negative index.
    ASSERT_GE(testi.size(), 3);
    QStringList totali;
    for (qsizetype i = testi.size() - 3; i < testi.size(); ++i)
        totali << testi[i].text.simplified();
    // The two ways of reaching the VAT differ by 13: the 16 of split payment is in the VAT column
    // but not in the total, while the exempt 3 is in the total but not in the taxable amount.
    EXPECT_EQ(totali, (QStringList{"TOTALE 2.034,48", "1.694,00", "353,48"}))
        << "the VAT column's sum, not total - taxable (340,48)";
    // the holder with the town and province of the document's general data
    EXPECT_TRUE(p.findText(QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI 01234567890 TORINO TO")));
    // Here the town and province are blank, which leaves only the two spaces at the end.
    EXPECT_TRUE(p.findText(QStringLiteral("BIRRERIA ROSSI 01234567890  ")));
}

TEST_F(DaFatturare, ADocumentWithSixVatRatesStopsTheSearchNamingIt)
{
    std::vector<REC_DETTAGLIO> righe;
    // The rates run from 4 to 9, one line each, so the document has six different ones. The file
    // is 1.DTT although the message names document 4: the lines file is not called after the
    // document's number.
    for (int i = 0; i < 6; ++i)
        righe.push_back(record<REC_DETTAGLIO>(i + 1, [i](REC_DETTAGLIO& r) {
            r.CODICE = "BIONDA-33";
            r.QUANTITA = 1;
            r.PREZZO = 10;
            r.ALIQUOTA_IVA = 4 + i;
        }));
    files::writeRecords(files::joinPath(cartella.path(), QStringLiteral("2024/DDT_10000/1.DTT")), righe);
    // Removed beforehand, so that its absence at the end shows that the stopped search wrote none.
    QFile::remove(PERCORSO_RIC_DOCUMENTI_CSV());

    // The answer is queued before the form is used, since the message appears during the search.
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    usa([](TFDOC_RIC_DA_FATTURARE& f) { searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")); },
        {}, 0);
    ASSERT_EQ(messaggi.texts().size(), 1);
    EXPECT_TRUE(messaggi.texts().first().startsWith(QStringLiteral("IL DOCUMENTO N. 4 DEL 20/01/2024 DI BIRRERIA ROSSI")))
        << messaggi.texts().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(PERCORSO_RIC_DOCUMENTI_CSV())) << "no CSV of half a search";
}

TEST_F(DaFatturare, TheSameSearchIsNotRepeatedAndTheCustomerFilterResetsAfterAReport)
{
    usa(
        [](TFDOC_RIC_DA_FATTURARE& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca i documenti di trasporto da fatturare"));
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));
            // an Info button that opens no page of the manual
            ASSERT_NE(f.BINFO, nullptr);
            click(f.BINFO);
            // This opens the customer list, which the script passed to `usa` answers by picking
            // record 2.
            click(f.BLISTA);
            EXPECT_EQ(f.Memo1->toPlainText(),
                      QStringLiteral("BAR BIANCHI\nASTI AT\n09876543210"));
            searchPeriod(f, QStringLiteral("01/06/2023"), QStringLiteral("01/02/2024"));
            EXPECT_EQ(elencati(f.documenti()), (QStringList{"2/1", "10/1", "2/21"}));
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));

            // the filter now "TUTTI": the same dates search every customer
            searchPeriod(f, QStringLiteral("01/06/2023"), QStringLiteral("01/02/2024"));
            // Six documents instead of three: the dates are unchanged, but the filter went back to
            // "TUTTI" after the report, so this counts as a different search.
            EXPECT_EQ(elencati(f.documenti()).size(), 6);
            // the same period and filter again: nothing happens
            QFile::remove(PERCORSO_RIC_DOCUMENTI_CSV());
            searchPeriod(f, QStringLiteral("01/06/2023"), QStringLiteral("01/02/2024"));
            EXPECT_FALSE(QFileInfo::exists(PERCORSO_RIC_DOCUMENTI_CSV()));
            // another date searches again
            searchPeriod(f, QStringLiteral("01/06/2023"), QStringLiteral("31/01/2024"));
            // Ending a day earlier drops 2/1 of 01/02/2024, leaving five of the six.
            EXPECT_EQ(elencati(f.documenti()).size(), 5);
        },
        [](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(2)); }, 3);
    // One preview each for the filtered search, the one for all customers and the one with another
    // end date; the repeated search opens none.
    EXPECT_EQ(anteprime, 3);
}

TEST_F(DaFatturare, TheDocumentsOfADeletedInvoiceAreListedAgain)
{
    // the invoice's deletion clears the link of its documents
    const QString registro = files::joinPath(cartella.path(), QStringLiteral("2023/DDT/REGISTRO.DAT"));
    // Empty at first because the document is still linked, which shows that the later result comes
    // from clearing the link.
    const auto prima = dati::DOCUMENTI_DA_FATTURARE(periodo("01/11/2023", "30/11/2023"), {});
    EXPECT_TRUE(prima.empty());
    {
        files::RecordFile<REC_DOCUMENTO> f(registro);
        REC_DOCUMENTO d = f.read(0);
        // The linked number, its date and the payment state are cleared together, as for a
        // document that was never invoiced.
        d.NUMERO_COLLEGATO = 0;
        d.DATA_COLLEGATA = 0;
        d.STATO_PAGAMENTO = 0;
        // The list is built before writeRecords is entered, so record 1 is read from the register
        // as it stood and written back unchanged after the cleared record 0.
        files::writeRecords(registro, std::vector<REC_DOCUMENTO>{d, f.read(1)});
    }
    EXPECT_EQ(elencati(dati::DOCUMENTI_DA_FATTURARE(periodo("01/11/2023", "30/11/2023"), {})),
              QStringList{"2/20"});
}

} // namespace test_ric_da_fatturare
