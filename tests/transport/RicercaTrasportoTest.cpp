// The transport register search ("Ricerca registro DDT" and its twins): which
// documents each causal, recipient and period lists, the holder text, the
// amounts and totals, the registers of the menu, the printout read back from a
// PDF, and a search that fails or is refused.

#include "transport/UDOC_RIC_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UKIT_TITOLARE_DOCUMENTO.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace test_ric_trasporto {

// These numbers are handed to useFromMenu as the menu would send them. They all open the same
// form, which takes its caption, its filters and the register it reads from the action.
constexpr int RICERCA_XAB = 87;
constexpr int RICERCA_DDT = 97;         // "Doc.Trasporto > DDT sede > Ricerca registro DDT"
constexpr int RICERCA_NOTE = 119;
constexpr int RICERCA_DDT_DEPOSITO = 108; // after the deposit's pick
constexpr int RICERCA_ORDINI = 285;

namespace V = dati::VOCE_CAUSALE;

// The text from which the fixture writes its registers, documents and lines. The numbers, amounts
// and names expected in the tests below are those of this data, so a change there moves many of
// them together.
QString descrizione()
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                           QStringLiteral("FDOC_RIC_TRASPORTO-ddt-dicembre-gennaio/dati.txt"));
}

// Builds the period the form would otherwise make, for the tests that call the search directly.
// Both dates must be real ones, as the parsed results are dereferenced unchecked. The years follow
// from the days: 15/12/2023 to 15/01/2024 gives 2023 and 2024.
Periodo periodo(const char* dal, const char* al)
{
    const double inizio = *files::parseDayCount(QLatin1String(dal));
    const double fine = *files::parseDayCount(QLatin1String(al));
    return {inizio, fine, files::dateFromDayCount(inizio).year(), files::dateFromDayCount(fine).year()};
}

// Worked out at each call, so that it follows the value CARTELLA_TEMP has at that moment.
QString percorsoCsv()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_DOCUMENTI.CSV"));
}

// The numbers of the CSV's rows, in their order.
QStringList numeriCsv()
{
    // Reads the file left by the latest search, so it must be called before the next one replaces
    // it. The number is the second field; a row without one would give an empty string and still
    // be counted.
    QStringList out;
    for (const QByteArray& riga : csvRows(percorsoCsv()))
        out << QString::fromLatin1(riga.split(';').value(1));
    return out;
}

// FDOC_RIC_TRASPORTO <action> <dal> <al>: the search of the menu action with
// "Tutte" and no recipient, the preview closed. Output: RIC_DOCUMENTI.CSV.
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_TRANSPORT();
    DialogScript script;
    useFromMenu<TFDOC_RIC_TRASPORTO>(
        script, parole.value(0).toInt(),
        [&](TFDOC_RIC_TRASPORTO& f) {
            // The causal is set before the period, because searchPeriod already runs the search.
            chooseOption(*f.CAUSAL, V::TUTTE);
            searchPeriod(f, parole.value(1), parole.value(2));
        },
        {.previews = 1});
    // The form is closed for good before the file is read, and the next golden case opens its own.
    ui::destroyForms();
    return {{QStringLiteral("RIC_DOCUMENTI.CSV"), readBytes(percorsoCsv())}};
}

TEST(TitolareDocumento, PrintedWithTheSecondLineOnlyWhenGivenCutTo160AndInTheCsvAlwaysWhole)
{
    // stampato and csv are kept apart because the two functions treat an empty second name
    // differently, and return different string types.
    struct Caso {
        const char* ragione;
        const char* seconda;
        const char* partitaIva;
        const char* localita;
        const char* provincia;
        QString stampato;
        QByteArray csv;
    };
    // With no second name the printed text drops both the name and its blank, while the CSV keeps
    // the blank: one space against two before 09876543210. With all four fields empty that makes
    // three trailing blanks printed and four in the CSV.
    const Caso casi[] = {
        {"BIRRERIA ROSSI", "DI MARIO ROSSI", "01234567890", "TORINO", "TO",
         "BIRRERIA ROSSI DI MARIO ROSSI 01234567890 TORINO TO", "BIRRERIA ROSSI DI MARIO ROSSI 01234567890 TORINO TO"},
        {"BAR BIANCHI", "", "09876543210", "ASTI", "AT", "BAR BIANCHI 09876543210 ASTI AT",
         "BAR BIANCHI  09876543210 ASTI AT"},
        // nothing beside the name: the blanks between the empty fields stay
        {"BAR BIANCHI", "", "", "", "", "BAR BIANCHI   ", "BAR BIANCHI    "},
    };
    for (const Caso& c : casi) {
        REC_DOCUMENTO d = record<REC_DOCUMENTO>(1, [&](REC_DOCUMENTO& r) {
            r.RAGIONE_SOCIALE = c.ragione;
            r.DENOMINAZIONE_2 = c.seconda;
            r.PARTITA_IVA = c.partitaIva;
        });
        REC_DATI_DOCUMENTO g = record<REC_DATI_DOCUMENTO>(1, [&](REC_DATI_DOCUMENTO& r) {
            r.LOCALITA = c.localita;
            r.PROVINCIA = c.provincia;
        });
        // Names the case in the output of either check, since the two texts can differ by a single
        // blank.
        SCOPED_TRACE(c.stampato.toStdString());
        EXPECT_EQ(dati::TITOLARE_DOCUMENTO(d, g), c.stampato);
        EXPECT_EQ(QByteArray::fromStdString(dati::TITOLARE_DOCUMENTO_CSV(d, g)), c.csv);
    }

    // every field at its capacity: 80 + 60 + 20 + 60 + 2 and four blanks, printed cut to 160
    const REC_DOCUMENTO d = record<REC_DOCUMENTO>(1, [](REC_DOCUMENTO& r) {
        // The whole text is 80 + 60 + 20 + 60 + 2 characters and 4 blanks, 226 in all. The names
        // take 142 with their blanks, so the cut at 160 falls after the 18th digit of the VAT
        // number, and town and province are lost in print.
        r.RAGIONE_SOCIALE = QString(80, QLatin1Char('R'));
        r.DENOMINAZIONE_2 = QString(60, QLatin1Char('D'));
        r.PARTITA_IVA = QString(20, QLatin1Char('9'));
    });
    const REC_DATI_DOCUMENTO g = record<REC_DATI_DOCUMENTO>(1, [](REC_DATI_DOCUMENTO& r) {
        r.LOCALITA = QString(60, QLatin1Char('L'));
        r.PROVINCIA = "TO";
    });
    // Joined here independently of the functions under test: the print must equal its first 160
    // characters, the CSV all of it.
    const QString intero = QStringList{QString(80, QLatin1Char('R')), QString(60, QLatin1Char('D')),
                                       QString(20, QLatin1Char('9')), QString(60, QLatin1Char('L')),
                                       QStringLiteral("TO")}
                               .join(QLatin1Char(' '));
    EXPECT_EQ(dati::TITOLARE_DOCUMENTO(d, g), intero.left(160));
    EXPECT_EQ(QByteArray::fromStdString(dati::TITOLARE_DOCUMENTO_CSV(d, g)), intero.toLatin1());
}

// Serves two kinds of test: those that call the search directly through cerca, and those that open
// the form from the menu. Both read the registers written in the temporary folder, which each test
// gets anew.
class RicercaTrasporto : public testing::Test {
protected:
    RicercaTrasporto()
    {
        // Done for every test, so those using the menu need only their script.
        REGISTRA_FORMS_TRANSPORT();
        writeRecordFiles(descrizione(), cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // The numbers listed by the search, in their order, and its CSV and list kept.
    QStringList cerca(const dati::CriteriRicTrasporto& criteri, const char* dal = "15/12/2023",
                      const char* al = "15/01/2024")
    {
        // A new CSV at each call, since the search fills the one it is given and a test may call
        // cerca several times.
        csv = FileCsv();
        // The time is fixed rather than taken from the clock because it ends up in the title,
        // which a test compares whole.
        elenco = dati::RICERCA_TRASPORTO(periodo(dal, al), criteri, QStringLiteral("Ricerca D.D.T."),
                                         QDateTime(QDate(2024, 2, 5), QTime(9, 30)), csv);
        QStringList numeri;
        for (const QStringList& r : elenco.righe)
            numeri << r.value(1);
        return numeri;
    }

    // Path of a file in this test's own folder, for tests that damage, replace or add a register.
    QString registro(const QString& relativo) const { return cartella.file(relativo); }

    TempFolder cartella;
    // This and the list below hold the result of the latest cerca alone; a test that needs an
    // earlier one must check it before calling again.
    FileCsv csv;
    ElencoStock elenco;
};

TEST_F(RicercaTrasporto, EachCausalItemAndRecipientListsItsDocumentsOfBothYearsInRegisterOrder)
{
    // destinatario is a customer's or a deposit's code according to deposito, so the same 1 can
    // find different documents; 0 is no recipient at all.
    struct Caso {
        int voce;
        std::int32_t destinatario;
        QStringList attesi;
        bool deposito = false;
    };
    // The cases fit together. Invoiced sales {51, 6} and the others {53, 5} make up all the sales.
    // Customer 1 has four documents, customer 2 three, and the two left of the nine, 52 and 3, are
    // the deliveries to deposits 1 and 2.
    const Caso casi[] = {
        {V::TUTTE, 0, {"51", "52", "53", "1", "2", "3", "4", "5", "6"}},
        {V::VENDITA, 0, {"51", "53", "5", "6"}},
        {V::TENTATA_VENDITA, 0, {"1"}},
        {V::CONTO_DEPOSITO, 0, {"52"}},
        {V::CONTO_SPACCIO, 0, {"2"}},
        {V::ALTRO_CONTO, 0, {"3"}},
        {V::VENDITA_FATTURATA, 0, {"51", "6"}},
        {V::VENDITA_NON_FATTURATA, 0, {"53", "5"}},
        // a customer: its documents but for deliveries to a deposit
        {V::VENDITA, 1, {"51", "5"}},
        {V::TUTTE, 1, {"51", "2", "4", "5"}},
        {V::TUTTE, 2, {"53", "1", "6"}},
        // a deposit: the deliveries to it (causals 2 and 4), whoever the party
        {V::CONTO_DEPOSITO, 1, {"52"}, true},
        {V::ALTRO_CONTO, 2, {"3"}, true},
        {V::TUTTE, 1, {"52"}, true},
        {V::ALTRO_CONTO, 1, {}, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "item " << c.voce << ", recipient " << c.destinatario);
        // The order is compared too: the lists are in register order with 2023 before 2024, so 51
        // precedes 5.
        EXPECT_EQ(cerca({.causale = c.voce, .destinatario = c.destinatario, .deposito = c.deposito}), c.attesi);
    }
}

TEST_F(RicercaTrasporto, OnlySalesHaveAnAmountAndTheTotalsSumThemWithTheirTaxable)
{
    // Criteria left at their defaults list every causal and recipient, the same nine documents as
    // "Tutte".
    cerca({});
    ASSERT_EQ(elenco.righe.size(), 9u);
    QStringList importi, stati;
    // Column 3 is the amount and column 4 the state. They are gathered by column so that a failure
    // shows all nine documents side by side.
    for (const QStringList& r : elenco.righe) {
        importi << r.value(3);
        stati << r.value(4);
    }
    // 51: 25 at 22 %; 53 without lines; 5: 160 at 10 % and 3 exempt; 6: 100 at 22 %
    EXPECT_EQ(importi, (QStringList{"30,50", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "179,00", "122,00"}));
    // An invoiced sale shows the number and date of its invoice, one not invoiced "da fatturare",
    // and the other causals their own name.
    EXPECT_EQ(stati, (QStringList{"7-31/12/2023", "Conto Deposito", "da fatturare", "Tentata Vendita", "Spaccio Az.",
                                  "Altro Conto", "da fatturare", "da fatturare", "3-31/01/2024"}));
    // Both totals sit in the fourth cell, under the amounts, as two lines of one text.
    ASSERT_EQ(elenco.totali.size(), 4);
    const QStringList totali = elenco.totali[3].split(QLatin1Char('\n'));
    ASSERT_EQ(totali.size(), 2);
    // The blanks after the word are part of the format, so they are checked first; simplified()
    // then reduces them to one for the comparison of the figure.
    EXPECT_TRUE(totali[0].startsWith(QLatin1String("TOTALE   "))) << totali[0].toStdString();
    EXPECT_EQ(totali[0].simplified(), QStringLiteral("TOTALE 331,50"));
    EXPECT_TRUE(totali[1].startsWith(QLatin1String("(Imponibile  "))) << totali[1].toStdString();
    // 25 + 160 + 100 = 285: the 3 exempt in document 5 are in the total of 331,50 but not in the
    // taxable amount.
    EXPECT_EQ(totali[1].simplified(), QStringLiteral("(Imponibile 285,00)"));
    EXPECT_EQ(elenco.titolo, QStringLiteral("Ricerca D.D.T. (05/02/2024 09:30:00)"));
    EXPECT_EQ(elenco.righe[0][2], QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI 01234567890 TORINO TO"));
}

TEST_F(RicercaTrasporto, TheTotalsStandOneAndTwoLinesUnderTheLastRowEndingAtTheAmounts)
{
    cerca({});
    StampaElencoStock stampa(elenco);
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    // The state of the last row gives the baseline from which the totals are measured, and its
    // amount, found next, the right edge they must share. Both texts have to occur just in that
    // row.
    const report::TextItem* ultima = p.findText(QStringLiteral("3-31/01/2024"));
    const report::TextItem* importo = p.findText(QStringLiteral("122,00"));
    ASSERT_TRUE(ultima && importo);
    const report::TextItem* totale = nullptr;
    const report::TextItem* imponibile = nullptr;
    // The totals are recognised by their beginning, since the number of blanks before the figure
    // is not known here; the full text then leads to the item on the page.
    for (const report::TextItem& t : p.texts()) {
        if (t.text.startsWith(QLatin1String("TOTALE   ")))
            totale = p.findText(t.text);
        if (t.text.startsWith(QLatin1String("(Imponibile  ")))
            imponibile = p.findText(t.text);
    }
    ASSERT_TRUE(totale && imponibile);
    // rows 1.3 lines apart: the totals 1.3 lines under the last row's baseline, then one line more
    const double riga = (totale->pos.y() - ultima->pos.y()) / 1.3;
    // Guards the next check: with both totals on the last row's line riga would be 0, and a
    // distance of 0 between them would pass as correct.
    EXPECT_GT(riga, 3);
    EXPECT_NEAR(imponibile->pos.y() - totale->pos.y(), riga, 0.01);
    // The totals start at a different place from the amounts, so it is the right edges that have
    // to coincide for the figures to line up.
    EXPECT_NEAR(totale->right(), importo->right(), 0.01);
    EXPECT_NEAR(imponibile->right(), importo->right(), 0.01);
    EXPECT_EQ(totale->font.pointSize, 9);
}

TEST_F(RicercaTrasporto, APeriodReadsEachOfItsYearsOnceAndAYearTheProgramDoesNotKeepNever)
{
    // a DDT on the last day the program keeps
    QDir().mkpath(registro(QStringLiteral("2037/DDT")));
    // The register is written by hand with a single document, number 99 of 31/12/2037, so that a
    // period reaching past that year has something to find exactly once.
    files::writeRecords(registro(QStringLiteral("2037/DDT/REGISTRO.DAT")),
                        std::vector{record<REC_DOCUMENTO>(1, [](REC_DOCUMENTO& r) {
                            r.TIPO = 2;
                            r.NUMERO = 99;
                            r.DATA = giorno(2037, 12, 31);
                            r.CODICE_DITTA = 1;
                        })});
    // One day as both start and end finds its document, so both limits are included; 50, of the
    // day before, needs its own period.
    EXPECT_EQ(cerca({}, "15/12/2023", "15/12/2023"), QStringList{"51"});
    EXPECT_EQ(cerca({}, "14/12/2023", "14/12/2023"), QStringList{"50"});
    // The years between 2024 and 2037 add nothing and do not stop the search, and 99 is listed
    // once although the period goes on through 2038.
    EXPECT_EQ(cerca({}, "16/01/2024", "31/12/2038"), (QStringList{"7", "99"}));
    EXPECT_EQ(cerca({}, "01/01/2037", "15/01/2039"), QStringList{"99"});
    EXPECT_EQ(cerca({}, "16/01/2024", "15/01/2024"), QStringList{}) << "no year when the end comes first";
}

TEST_F(RicercaTrasporto, OrdersShowTheirDeliveryDateAndTheDeliveredOnesOnlyWhenAsked)
{
    // cartella selects the folder of registers to read, ordini the meaning of the last column,
    // which becomes the delivery date. Order 2 is already delivered and stays out until it is
    // asked for.
    const dati::CriteriRicTrasporto ordini{.cartella = QStringLiteral("ORDINI"), .ordini = true};
    EXPECT_EQ(cerca(ordini), QStringList{"1"});
    EXPECT_EQ(elenco.righe[0][4], QStringLiteral("20/01/2024"));
    EXPECT_EQ(elenco.righe[0][3], QStringLiteral("24,40"));
    // The heading is the CSV's first line; cutting at the carriage return is enough to isolate it.
    // The list on paper must carry the same last heading, checked below.
    const QByteArray testa = QByteArray::fromStdString(csv.bytes()).split('\r').value(0);
    EXPECT_EQ(testa, "Data;Numero;Titolare;Importo;da consegnare;");
    EXPECT_EQ(elenco.colonne[4].titolo, QStringLiteral("da consegnare"));

    dati::CriteriRicTrasporto tutti = ordini;
    // Only this flag differs from the search before, so the extra row is due to it alone.
    tutti.ancheEvasi = true;
    EXPECT_EQ(cerca(tutti), (QStringList{"1", "2"}));
    EXPECT_EQ(elenco.righe[1][4], QStringLiteral("ordine evaso"));
}

TEST_F(RicercaTrasporto, InvoicedAndNotInvoicedSalesSplitAndADepositPickedListsItsDeliveriesInThePdf)
{
    const QString pdf = cartella.file(QStringLiteral("ricerca.pdf"));
    // The form's steps and the dialogs that answer them are written apart. The meanwhile script at
    // the end lists the dialogs in the order the steps open them: three previews, the deposits'
    // list, a fourth preview, the customers' list.
    DialogScript forms;
    useFromMenu<TFDOC_RIC_TRASPORTO>(
        forms, RICERCA_DDT,
        [&](TFDOC_RIC_TRASPORTO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca D.D.T."));
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + percorsoCsv());
            EXPECT_TRUE(f.CAUSAL->isVisible());
            EXPECT_FALSE(f.CORDINI->isVisible());
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));

            chooseOption(*f.CAUSAL, V::TUTTE);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            // The file is checked after each search because the next one writes to the same path.
            EXPECT_EQ(numeriCsv().size(), 9);
            EXPECT_TRUE(f.BAPRI->isVisible());

            // Taken from the nine just listed: 51 and 6 already have an invoice, 53 and 5 do not,
            // and the other causals are no sales.
            chooseOption(*f.CAUSAL, V::VENDITA_FATTURATA);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            EXPECT_EQ(numeriCsv(), (QStringList{"51", "6"}));
            chooseOption(*f.CAUSAL, V::VENDITA_NON_FATTURATA);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            EXPECT_EQ(numeriCsv(), (QStringList{"53", "5"}));

            // van sale and shop: no recipient to pick, the one picked before dropped
            chooseOption(*f.CAUSAL, V::TENTATA_VENDITA);
            EXPECT_FALSE(f.BLISTA->isEnabled());
            chooseOption(*f.CAUSAL, V::CONTO_DEPOSITO);
            EXPECT_TRUE(f.BLISTA->isEnabled());
            // The same button opens a different list according to the causal: deposits for a
            // consignment, customers for a sale. The script checks which file was opened.
            click(f.BLISTA); // the deposits' list: deposit 1 picked
            EXPECT_EQ(f.destinatario(), 1);
            EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("DEPOSITO NORD\nASTI")));
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            EXPECT_EQ(numeriCsv(), QStringList{"52"});
            // after the search: every recipient again, the causal kept
            EXPECT_EQ(f.destinatario(), 0);
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));
            // Only the recipient goes back to everyone. Someone who searches again gets the same
            // causal but must pick the deposit anew.
            EXPECT_EQ(f.CAUSAL->itemIndex(), V::CONTO_DEPOSITO);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));

            // a customer picked, then the causal changed: the customer dropped
            chooseOption(*f.CAUSAL, V::VENDITA);
            // No search follows this pick, so the script has no preview after the customers' list.
            click(f.BLISTA);
            EXPECT_EQ(f.Memo1->toPlainText(),
                      QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI\nTORINO TO\n01234567890 RSSMRA70A01L219X"));
            // A customer's code must not survive a change of causal, since under another item the
            // same number could be read as a deposit's.
            chooseOption(*f.CAUSAL, V::TUTTE);
            EXPECT_EQ(f.destinatario(), 0);
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("TUTTI"));
        },
        {.meanwhile =
             [&](DialogScript& s) {
                 // Closes the previews of the searches for every causal, invoiced sales and sales
                 // not invoiced, which come before the first list.
                 closePreviews(s, 3);
                 s.then<TFLISTVIEW>([](TFLISTVIEW& l) {
                     EXPECT_TRUE(PERCORSO_ELENCO.endsWith(QLatin1String("MAGAZZINI.TAB")));
                     pickRecord(1)(l);
                 });
                 // The preview of the search for deposit 1 is the one saved, so the PDF must
                 // contain document 52 alone, with totals of zero.
                 previewToPdf(s, pdf);
                 s.then<TFLISTVIEW>([](TFLISTVIEW& l) {
                     EXPECT_TRUE(PERCORSO_ELENCO.endsWith(QLatin1String("DITTE.DAT")));
                     pickRecord(1)(l);
                 });
             }});
    // Read once the menu action has ended, when the preview has finished writing the file.
    const QString testo = pdfText(pdf);
    EXPECT_TRUE(testo.contains(QStringLiteral("Ricerca D.D.T. ("))) << testo.toStdString();
    for (const char* atteso : {"Data", "Num.", "Titolare", "Importo", "Fattura", "20/12/2023", "52",
                               "BAR BIANCHI 09876543210", "Conto Deposito", "TOTALE", "(Imponibile", "0,00)"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso << " in " << testo.toStdString();
}

TEST_F(RicercaTrasporto, ThePdfShowsTheRowsAndBothTotalsUnderThem)
{
    // The PDF of the full search, to see on paper the figures the other tests check in the list:
    // the three amounts 30,50, 179,00 and 122,00 and their total 331,50.
    const QString pdf = cartella.file(QStringLiteral("tutte.pdf"));
    DialogScript forms;
    useFromMenu<TFDOC_RIC_TRASPORTO>(
        forms, RICERCA_DDT,
        [&](TFDOC_RIC_TRASPORTO& f) {
            chooseOption(*f.CAUSAL, V::TUTTE);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
        },
        {.meanwhile = [&](DialogScript& s) { previewToPdf(s, pdf); }});
    const QString testo = pdfText(pdf);
    for (const char* atteso :
         {"15/12/2023", "12/01/2024", "BIRRERIA ROSSI DI MARIO ROSSI 01234567890 TORINO TO",
          "BAR BIANCHI 09876543210 ASTI AT", "30,50", "179,00", "122,00", "7-31/12/2023", "3-31/01/2024",
          "Spaccio Az.", "TOTALE", "331,50", "(Imponibile", "285,00)"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso << " in " << testo.toStdString();
}

TEST_F(RicercaTrasporto, EachRegisterOfTheMenuHasItsCaptionAndFilters)
{
    // causale and ordini say which of the two filters the form must show. In these four cases at
    // most one is visible, and the delivery notes have neither.
    struct Caso {
        int azione;
        std::optional<std::int32_t> deposito;
        QString titolo;
        bool causale;
        bool ordini;
        QStringList attesi;
    };
    // The first two registers have no document in the period, yet a preview is still expected for
    // them: an empty result is shown, unlike a refused period.
    const Caso casi[] = {
        {RICERCA_XAB, {}, QStringLiteral("Ricerca Bolle Accompagnamento Merce XAB"), true, false, {}},
        {RICERCA_NOTE, {}, QStringLiteral("Ricerca NOTE di CONSEGNA"), false, false, {}},
        {RICERCA_DDT_DEPOSITO, 1, QStringLiteral("Ricerca D.D.T. deposito: DEPOSITO NORD"), true, false, {"1"}},
        {RICERCA_ORDINI, {}, QStringLiteral("Ricerca ORDINI"), false, true, {"1", "2"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo.toStdString());
        DialogScript forms;
        useFromMenu<TFDOC_RIC_TRASPORTO>(
            forms, c.azione,
            [&](TFDOC_RIC_TRASPORTO& f) {
                EXPECT_EQ(f.windowTitle(), c.titolo);
                EXPECT_EQ(f.CAUSAL->isVisible(), c.causale);
                EXPECT_EQ(f.CORDINI->isVisible(), c.ordini);
                // The deposit picked reaches the document code through this global. It must be 0
                // for the registers without a deposit, also when an earlier action had set it.
                EXPECT_EQ(DEPOSITO_DOCUMENTO, c.deposito.value_or(0));
                // Ticked only when it is not already, so that either starting state ends with
                // delivered orders included and both 1 and 2 listed.
                if (c.ordini && !f.CORDINI->isChecked())
                    tick(*f.CORDINI);
                searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("15/01/2024"));
                EXPECT_EQ(numeriCsv(), c.attesi);
            },
            {.picked = c.deposito, .previews = 1});
    }
}

TEST_F(RicercaTrasporto, ADocumentWithSixVatRatesStopsTheSearchNamingItAndWritesNoFile)
{
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 0; i < 6; ++i)
        righe.push_back(record<REC_DETTAGLIO>(i + 1, [i](REC_DETTAGLIO& r) {
            r.CODICE = "BIONDA-33";
            r.QUANTITA = 1;
            r.PREZZO = 10;
            // Rates 4, 5, 6, 7, 8 and 9: six different ones, one line each.
            r.ALIQUOTA_IVA = 4 + i;
        }));
    // Replaces the lines of document 5, leaving the register as it was. Others of January come
    // before it, so the search stops with part of its work already done.
    files::writeRecords(registro(QStringLiteral("2024/DDT/5.DTT")), righe);
    // Removed first, so that a file found at the end could only come from this search.
    QFile::remove(percorsoCsv());

    MessageScript messaggi;
    // The box opens in the middle of the search, so its answer is prepared beforehand.
    messaggi.answer(ui::Button::Ok);
    int anteprime = 0;
    DialogScript forms;
    useFromMenu<TFDOC_RIC_TRASPORTO>(
        forms, RICERCA_DDT,
        [](TFDOC_RIC_TRASPORTO& f) {
            chooseOption(*f.CAUSAL, V::TUTTE);
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
            EXPECT_FALSE(f.BAPRI->isVisible());
        },
        {.previews = 0, .previewsOpened = &anteprime});
    ASSERT_EQ(messaggi.texts().size(), 1);
    // The message must name the document by number and date, as that is what lets the user find
    // and correct it among all those of the period.
    EXPECT_TRUE(messaggi.texts().first().startsWith(QStringLiteral("IL DOCUMENTO N. 5 DEL 12/01/2024")))
        << messaggi.texts().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(percorsoCsv())) << "no CSV of half a search";
    EXPECT_EQ(anteprime, 0);
}

TEST_F(RicercaTrasporto, ADamagedRegisterShowsTheErrorBoxAndTheNextSearchRuns)
{
    // The damage is in 2023, the first of the two years searched, and the later check for nine
    // documents needs both registers whole.
    const QString percorso = registro(QStringLiteral("2023/DDT/REGISTRO.DAT"));
    const QByteArray sano = readBytes(percorso);
    writeBytesFile(percorso, sano + "x");
    QFile::remove(percorsoCsv());

    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    int anteprime = 0;
    DialogScript forms;
    useFromMenu<TFDOC_RIC_TRASPORTO>(
        forms, RICERCA_DDT,
        [&](TFDOC_RIC_TRASPORTO& f) {
            chooseOption(*f.CAUSAL, V::TUTTE);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            // Checked inside the callback, before the second search writes the file that is
            // rightly there at the end.
            EXPECT_FALSE(QFileInfo::exists(percorsoCsv()));
            // Mended without closing the form, to show that a failed search leaves it able to run
            // another.
            writeBytesFile(percorso, sano);
            searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
            EXPECT_EQ(numeriCsv().size(), 9);
        },
        {.previews = 1, .previewsOpened = &anteprime});
    // One error for two searches: the first failed and the second had nothing to report. The same
    // holds for the single preview counted next, which belongs to the second.
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(anteprime, 1);
}

TEST_F(RicercaTrasporto, ABadOrInvertedPeriodSearchesNothingAndSendsTheFocusBack)
{
    QFile::remove(percorsoCsv());
    int anteprime = 0;
    DialogScript forms;
    useFromMenu<TFDOC_RIC_TRASPORTO>(
        forms, RICERCA_DDT,
        [](TFDOC_RIC_TRASPORTO& f) {
            // Three ways to be refused: an end one day before the start, a day that does not
            // exist, and an end date left blank in its mask. They run in turn on one form, so each
            // refusal must leave it usable.
            for (const auto& [dal, al] : {std::pair{"16/01/2024", "15/01/2024"}, std::pair{"32/01/2024", "15/02/2024"},
                                          std::pair{"01/01/2024", "  /  /    "}}) {
                searchPeriod(f, QLatin1String(dal), QLatin1String(al));
                // The focus returns to the start date even when the end date is the wrong one, as
                // in the third pair.
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA")) << dal << "-" << al;
            }
            EXPECT_FALSE(f.BAPRI->isVisible());
        },
        {.previews = 0, .previewsOpened = &anteprime});
    // Checked after all three attempts, so one file or one preview from any of them is enough to
    // fail the test.
    EXPECT_FALSE(QFileInfo::exists(percorsoCsv()));
    EXPECT_EQ(anteprime, 0);
}

} // namespace test_ric_trasporto
