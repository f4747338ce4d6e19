// The deferred invoice from the menus "Fatture di DDT" and "Fatture di XAB": the
// customers and documents offered, the lines built from the ticked documents
// with their edits kept, typed lines, the allowance and one VAT for all lines,
// the summary's checks, the save that ties the documents to the invoice, a
// modification that unties and ties, a document invoiced meanwhile elsewhere,
// and a failed write at any step.

#include "sales/UFAT_DIFFERITA.h"
#include "sales/UCALC_ABBUONO.h"
#include "sales/UFORMS_SALES.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using files::joinPath;

namespace test_fattura_differita {

constexpr int AZIONE_XAB = 174; // "Fatture di XAB > Fattura differita di XAB o Note di consegna"
constexpr int AZIONE_DDT = 184; // "Fatture di DDT > Fattura differita di DDT"
// These ids are compared with CODICE_DITTA or handed to pickCustomer and pickRecord, so they must
// agree with the records that semina lays down from the fixture files.
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr std::int32_t BAR_BIANCHI = 2;  // a party abroad
constexpr std::int32_t SERVIZIO_TRASPORTO = 2;

// The same day that intestazione types as 31/01/2024. The expected links built with collega carry
// this value, so the two must be changed together.
const double GENNAIO_31 = giorno(2024, 1, 31);

// Lays down the starting data under CARTELLA_BASE, so the temporary folder must already be in
// place. The failing-write test calls it again to bring the registers back to this state before a
// run.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("raccolta_differita.txt")), CARTELLA_BASE);
    writeRecordFiles(fixturePath(QStringLiteral("fattura_differita.txt")), CARTELLA_BASE);
    // MODO_STAMPA is a global that outlives a test, so it is set here and no value from an earlier
    // test carries over.
    MODO_STAMPA = QLatin1Char(' ');
}

// Gives the register of one kind of document in one year: registro("DDT", 2023) is the file
// 2023/DDT/REGISTRO.DAT under CARTELLA_BASE.
QString registro(const char* cartella, int anno = 2024)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QString::fromLatin1(cartella)),
                    QStringLiteral("REGISTRO.DAT"));
}

// Puts the whole check list into one string, "[x] DDT n° 5 ...|[ ] DDT n° 9 ...", so that a single
// comparison covers the entries, their order and their ticks.
std::string voci(const TFFAT_DIFFERITA& f)
{
    QStringList out;
    for (int i = 0; i < f.CBOLLE->count(); ++i)
        out << (f.CBOLLE->isChecked(i) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + f.CBOLLE->itemText(i);
    return out.join(QLatin1Char('|')).toStdString();
}

// Finds the first entry that begins with the given text. Callers end a number with a space,
// because "DDT n° 4" without it would also match "DDT n° 40" and "DDT n° 41".
int voce(const TFFAT_DIFFERITA& f, const QString& inizio)
{
    for (int i = 0; i < f.CBOLLE->count(); ++i)
        if (f.CBOLLE->itemText(i).startsWith(inizio))
            return i;
    // A missing entry is recorded as a failure, and index 0 is returned so that the caller goes on
    // with an index instead of -1. The test fails all the same.
    ADD_FAILURE() << "no entry " << inizio.toStdString();
    return 0;
}

// "<source number>:<code>:<price>" of each line of the invoice.
std::string prezzi()
{
    // A typed line shows 0 as its source number, as in "0:TRASPORTO:10". Prices come out with a
    // point, 2.5, while the form's fields show and take a comma, 2,5.
    QStringList out;
    for (const REC_DETTAGLIO& r : documentLines())
        out << QStringLiteral("%1:%2:%3").arg(r.NUMERO_DOC_ORIGINE).arg(r.CODICE.text().trimmed()).arg(r.PREZZO);
    return out.join(QLatin1Char('|')).toStdString();
}

// An entry of the check list ticked or unticked on its page.
void spunta(TFFAT_DIFFERITA& f, const QString& inizio)
{
    // The list is ticked as a user would, so its page must be the current one. The assertion
    // inside this helper ends only the helper: the calling test goes on, though it is marked as
    // failed.
    if (f.PCBOLLA->currentWidget() != f.TBS2)
        ASSERT_TRUE(f.PCBOLLA->selectPage(f.PCBOLLA->indexOf(f.TBS2)));
    // A tick turns the box over, so a second spunta on the same entry unticks it. Several tests
    // use it that way.
    tick(*f.CBOLLE, voce(f, inizio));
}

// Date and number typed, the customer picked from the list.
void intestazione(DialogScript& forms, TFFAT_DIFFERITA& f, const QString& numero,
                  std::int32_t cliente = BIRRERIA_ROSSI)
{
    // The date goes in first because the form copies it to FINOAL, which limits the documents
    // offered once the customer is picked.
    typeInField(f.DATDOC, QStringLiteral("31/01/2024"));
    typeInField(f.NUMDOC, numero);
    pickCustomer(forms, f, cliente);
}

// Picks by position, not by code: it relies on the 22 % rate being the first item of the VAT list,
// which the seeded table must keep so.
void aliquota22(TFFAT_DIFFERITA& f)
{
    chooseItem(*f.RIGHE->ALIIVA, 0);
}

// Turning to the summary page runs its checks. If they send the form to another page, the button
// is not clicked and the form stays open, which the caller sees from isVisible.
void conferma(TFFAT_DIFFERITA& f)
{
    f.PCBOLLA->setCurrentWidget(f.TBS5);
    if (f.PCBOLLA->currentWidget() == f.TBS5)
        click(f.BCONF);
}

// A register's records as bytes.
template <class R>
QByteArray byte(const std::vector<R>& record)
{
    // Copies the records as they lie in memory, one after another with nothing between them, as a
    // register file holds them. Comparing this with the file's bytes also catches a change in a
    // field that no test names.
    return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size() * sizeof(R)));
}

// Gives a document the link that an invoice leaves on it: number, date and state 2. With number 0
// the link is cleared, and both state and date go back to 0 whatever date is passed. It serves for
// expected registers and for playing another workstation.
void collega(REC_DOCUMENTO& r, std::int32_t numero, double data)
{
    r.NUMERO_COLLEGATO = numero;
    r.DATA_COLLEGATA = data;
    r.STATO_PAGAMENTO = numero > 0 ? 2 : 0;
    if (numero == 0)
        r.DATA_COLLEGATA = 0;
}

// The invoice 5 opened for a modification, as the invoice chooser opens it.
void apriFattura5()
{
    // The form takes the invoice from globals and from the working file of the lines, so all of
    // them are filled before it is shown. The caller must have scripted the form already, since
    // MOSTRA_FORM returns only after it has closed.
    MODO = 2;
    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_DDT"))[0];
    DOCUMENTO = DOCUMENTO_CORRENTE;
    // Comes before the paths below, because CARTELLA_ANNO follows the year set here.
    IMPOSTA_ANNO(GENNAIO_31);
    // The files of a document go by its id and not by its number: invoice 5 has id 1, hence the 1
    // in both paths.
    DATI_DOCUMENTO = files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_DDT", 1, "DGD"))[0];
    // The stored lines are copied into the working file, which is where the form edits them. The
    // invoice's own DTT file is left alone until the save.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_DDT", 1, "DTT")));
    MOSTRA_FORM(QStringLiteral("FFAT_DIFFERITA"));
}

// The members exist before SetUp runs, so semina writes with the temporary folder in place.
// TearDown destroys the forms while the folder and the scripts are still alive; after that the
// members go in reverse order, the folder last.
class FatturaDifferita : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(FatturaDifferita, OffersTheCustomersWithDocumentsAndTheirDocumentsOfTheKindUpToTheDate)
{
    QStringList clienti;
    // Wraps pickRecord so that the rows of the customer list are noted before one is picked. The
    // id is captured by value because the returned function runs after this call has ended. The
    // names are cleared each time, so they hold only the latest list.
    const auto scegli = [&](std::int32_t id) {
        return [&, id](TFLISTVIEW& l) {
            clienti.clear();
            for (int r = 0; r < l.LISTA->itemCount(); ++r)
                clienti << l.LISTA->itemText(r, 0) + QLatin1Char(' ') + l.LISTA->itemText(r, 1);
            pickRecord(id)(l);
        };
    };
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_XAB, [&](TFFAT_DIFFERITA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fattura differita di bolle XAB e Note di Consegna"));
        EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("Vendita"));
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Merce resa franco destino"));
        EXPECT_TRUE(f.BLISTA->isEnabled());
        // each page button names the page it leads to
        QStringList pulsanti;
        for (QPushButton* p : {f.BDAPAG1A2, f.BDOCUMENTIAPAG1, f.BDOCUMENTIAPAG3, f.BDAPAG3APAG2, f.DAPAG3APAG4,
                               f.BitBtn2, f.BDAPAG2APAG3, f.DAPAG5A4})
            pulsanti << p->text();
        EXPECT_EQ(pulsanti.join(QLatin1Char(' ')).toStdString(),
                  "Pagina 2 Pagina 1 Pagina 3 Pagina 2 Pagina 4 Pagina 3 Pagina 5 Pagina 4");
        typeInField(f.DATDOC, QStringLiteral("31/01/2024"));
        typeInField(f.NUMDOC, QStringLiteral("1"));
        EXPECT_EQ(f.FINOAL->text(), QStringLiteral("31/01/2024"));

        // The answer to the list has to be queued before the click, because the click opens the
        // list and returns only when it is closed.
        forms.then<TFLISTVIEW>(scegli(BAR_BIANCHI));
        click(f.BLISTA);
        EXPECT_EQ(clienti.size(), 2) << clienti.join(QLatin1Char('|')).toStdString(); // customer 3 has no party
        // Seven X are the recipient code that the Italian e-invoice uses for a customer abroad.
        EXPECT_EQ(f.CODELE->text(), QStringLiteral("XXXXXXX"));
        EXPECT_EQ(voci(f), "[ ] XAB n° 2 del 12/01/2024");

        // Picking another customer on the same form must replace both the code and the documents
        // offered, leaving nothing of the previous one.
        forms.then<TFLISTVIEW>(scegli(BIRRERIA_ROSSI));
        click(f.BLISTA);
        EXPECT_EQ(f.CODELE->text(), QStringLiteral("ABC1234"));
        // no DDT, no causal 1, the delivery note with its hand-written number
        EXPECT_EQ(voci(f), "[ ] XAB n° 1 del 10/01/2024|[ ] Nota di Consegna (15) n° 7 del 22/01/2024");
        typeInField(f.FINOAL, QStringLiteral("21/01/2024"));
        // Moving the focus away from FINOAL is what makes the form read its new limit and rebuild
        // the list, so every change of that field here is followed by such a move.
        f.BTUTTI->setFocus();
        EXPECT_EQ(voci(f), "[ ] XAB n° 1 del 10/01/2024");
        typeInField(f.FINOAL, QStringLiteral("22/01/2024")); // compared exactly: the day itself
        f.BTUTTI->setFocus();
        EXPECT_EQ(f.CBOLLE->count(), 2);
    });

    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fattura differita di D.D.T. e Note di Consegna"));
        intestazione(forms, f, QStringLiteral("6"));
        // nothing of 01/02, the deposit's DDT with its code; "fino al" the invoice
        // date itself leaves out the day's document of 01:12, gathered all the same
        const std::string deposito = "[ ] DDT fuori sede 10000 n° 4 del 20/01/2024";
        const std::string nota = "[ ] Nota di Consegna (15) n° 7 del 22/01/2024";
        EXPECT_EQ(voci(f), "[ ] DDT n° 1 del 05/01/2024|[ ] DDT n° 3 del 31/01/2024|" + deposito + "|" + nota);
        // Dates are day counts with the time as a fraction: 01:12 is 0.05 of a day, so DDT 9 lies
        // 0.05 beyond a plain 31/01 and comes in only when the limit is 01/02.
        typeInField(f.FINOAL, QStringLiteral("01/02/2024"));
        f.BTUTTI->setFocus();
        EXPECT_EQ(voci(f), "[ ] DDT n° 1 del 05/01/2024|[ ] DDT n° 3 del 31/01/2024|[ ] DDT n° 9 del 31/01/2024|"
                               + deposito + "|" + nota);
        // Adds the documents of the year before. The limit is then typed again and left, so the
        // list is checked with the box ticked.
        tick(*f.CANNOPREC);
        typeInField(f.FINOAL, QStringLiteral("31/01/2024"));
        f.BTUTTI->setFocus();
        EXPECT_NE(voci(f).find("[ ] DDT n° 41 del 18/12/2023"), std::string::npos);
        // DDT 40 of 2023 is already tied to invoice 5, as the modification test shows, so a new
        // invoice must not offer it.
        EXPECT_EQ(voci(f).find("n° 40 "), std::string::npos);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaDifferita, EditsSurviveTicksUntickingDropsLinesTypedLinesStay)
{
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        intestazione(forms, f, QStringLiteral("6"));
        spunta(f, QStringLiteral("DDT n° 1 "));
        EXPECT_EQ(prezzi(), "1:BIONDA-33:2|1:BIONDA-33:2"); // the line of nothing is left out
        // 36,60 is 30,00 plus 22 %: fifteen pieces at 2, ten of them on the first line.
        EXPECT_EQ(f.TOTALEIVATO2->text(), QStringLiteral("36,60"));

        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        EXPECT_EQ(f.TOTALEIVATO3->text(), QStringLiteral("36,60"));
        showLine(f, 1);
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("BIONDA-33"));
        EXPECT_EQ(f.RIGHE->CLOTTO->text(), QStringLiteral("L1"));
        // A line that comes from a document keeps its article and quantities, since those are what
        // was delivered: the fields are read-only and the line cannot be deleted here. Its price
        // and VAT can still be edited.
        EXPECT_TRUE(f.RIGHE->QUANTI->isReadOnly());
        EXPECT_TRUE(f.RIGHE->OMAGGI->isReadOnly());
        EXPECT_FALSE(f.RIGHE->Label_QUANTITA->isHidden());
        EXPECT_FALSE(f.RIGHE->BARTICOLI->isEnabled());
        EXPECT_TRUE(f.RIGHE->BCADE->isHidden());
        typeInField(f.RIGHE->IMPORT, QStringLiteral("2,5"));
        aliquota22(f);
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(prezzi(), "1:BIONDA-33:2.5|1:BIONDA-33:2");
        EXPECT_EQ(documentLines()[0].QUANTITA, 10);

        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // Ticking another document makes the form put the lines together again. The price of 2.5
        // just typed must come through that, which is what the next check is about.
        spunta(f, QStringLiteral("DDT fuori sede"));
        EXPECT_EQ(prezzi(), "1:BIONDA-33:2.5|1:BIONDA-33:2|4:BIONDA-33:1.5");

        // a typed line: a service from "tabella", then deletable
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        // With three lines present the editor proposes 4, the next free number, and showing it
        // opens an empty line with its fields unlocked.
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("4"));
        showLine(f, 4);
        EXPECT_FALSE(f.RIGHE->QUANTI->isReadOnly());
        EXPECT_TRUE(f.RIGHE->BARTICOLI->isEnabled());
        forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            EXPECT_EQ(l.LISTA->itemCount(), 1); // only the services
            pickRecord(SERVIZIO_TRASPORTO)(l);
        });
        click(f.RIGHE->BARTICOLI);
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("TRASPORTO"));
        EXPECT_EQ(f.RIGHE->DESCOD->text(), QStringLiteral("Spese di trasporto"));
        aliquota22(f);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("1"));
        typeInField(f.RIGHE->IMPORT, QStringLiteral("10"));
        click(f.RIGHE->BCONFdett);
        const REC_DETTAGLIO digitata = documentLines().back();
        // The manual kind with source number 0 marks a line that belongs to no document. That is
        // why unticking documents further on leaves it in place.
        EXPECT_EQ(digitata.TIPO_ARTICOLO, TIPO_ARTICOLO::RIGA_MANUALE);
        EXPECT_EQ(digitata.NUMERO_DOC_ORIGINE, 0);
        EXPECT_EQ(digitata.ID, 4);
        showLine(f, 4);
        EXPECT_FALSE(f.RIGHE->BCADE->isHidden());

        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // The entry was ticked, so this unticks it: both lines of DDT 1 go, the edited one
        // included. The edit is lost with them, and the next tick brings back the price 2 instead
        // of 2.5.
        spunta(f, QStringLiteral("DDT n° 1 "));
        EXPECT_EQ(prezzi(), "4:BIONDA-33:1.5|0:TRASPORTO:10");
        // ticked again: the document's own prices
        spunta(f, QStringLiteral("DDT n° 1 "));
        EXPECT_EQ(prezzi(), "1:BIONDA-33:2|1:BIONDA-33:2|4:BIONDA-33:1.5|0:TRASPORTO:10");
        // With every document unticked only the typed line is left.
        click(f.BNESSUNO);
        EXPECT_EQ(prezzi(), "0:TRASPORTO:10");
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaDifferita, TheAllowanceBecomesATypedLineAndOneVatGoesToEveryLine)
{
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        intestazione(forms, f, QStringLiteral("6"));
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        showLine(f, 1);
        typeInField(f.RIGHE->DESCOD, QStringLiteral("Fusto"));
        aliquota22(f);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("1"));
        typeInField(f.RIGHE->IMPORT, QStringLiteral("100"));
        click(f.RIGHE->BCONFdett);
        // No document is ticked here, so the total is the typed line alone: 100 plus 22 % is 122.
        EXPECT_EQ(f.TOTALEIVATO3->text(), QStringLiteral("122,00"));

        forms.then<TFCALC_ABBUONO>([](TFCALC_ABBUONO& a) {
            // The user types the total wanted, VAT included. Going from 122 to 120 takes off 2
            // gross, and 2 / 1.22 = 1.63934 is the net price of the allowance line.
            typeText(a.TOTALEFINALE, QStringLiteral("120"));
            click(a.BCONF);
        });
        click(f.BABBUONO);
        EXPECT_EQ(f.RIGHE->DESCOD->text(), QStringLiteral("SCONTO/ABBUONO"));
        EXPECT_EQ(f.RIGHE->UNIMIS->text(), QStringLiteral("AB"));
        EXPECT_EQ(f.RIGHE->IMPORT->text(), QStringLiteral("-1,63934"));
        EXPECT_EQ(f.RIGHE->QUANTI->text(), QStringLiteral("1"));
        // The allowance only fills the line editor. It becomes a line of the invoice when the
        // editor is confirmed, like any other typed line.
        click(f.RIGHE->BCONFdett);
        const REC_DETTAGLIO abbuono = documentLines().back();
        EXPECT_EQ(abbuono.TIPO_ARTICOLO, TIPO_ARTICOLO::RIGA_MANUALE);
        EXPECT_DOUBLE_EQ(abbuono.PREZZO, -1.63934);
        EXPECT_EQ(abbuono.QUANTITA, 1);
        EXPECT_EQ(abbuono.CODICE_IVA.text().trimmed(), QStringLiteral("22"));
        // (100 - 1.63934) x 1.22 = 120.000005, shown as 120,00, so five decimals of price are
        // enough to reach the total asked for.
        EXPECT_EQ(f.TOTALEIVATO3->text(), QStringLiteral("120,00"));

        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BCAMBIAIVA);
        for (const REC_DETTAGLIO& r : documentLines()) {
            EXPECT_EQ(r.ALIQUOTA_IVA, 10);
            EXPECT_EQ(r.CODICE_IVA.text().trimmed(), QStringLiteral("10"));
        }
        // The allowance follows the new rate too: 98.36066 x 1.10 = 108.1967, shown as 108,20. Its
        // net price is not worked out again to hold the total at 120.
        EXPECT_EQ(f.TOTALEIVATO3->text(), QStringLiteral("108,20"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaDifferita, TheSummaryShowsReturnsAndRefusesALineWithoutVat)
{
    // The missing VAT makes the form show a message that is not scripted, so the script must let
    // it through. The texts are checked below.
    messaggi.allowUnscripted();
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        intestazione(forms, f, QStringLiteral("6"));
        spunta(f, QStringLiteral("DDT n° 3 "));
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        const QString riepilogo = f.RIEPILOGO->toPlainText();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("\n - 1 - PZ 12 - reso: 2 - ROSSA 33 CL\n"))) << riepilogo.toStdString();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("\n - 2 - PZ 1 manca l'aliquota IVA - Apribottiglie\n")));
        // (12 - 2) x 2.5 + 1 x 5
        EXPECT_TRUE(riepilogo.endsWith(QStringLiteral("Numero totale prodotti: 11       Imponibile totale € 30")));
        // The summary is filled in even though its check fails, so the user can see which line
        // lacks the VAT; the message comes exactly once.
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("ERRORE")});

        f.PCBOLLA->setCurrentWidget(f.TBS3);
        forms.then<TFLISTVIEW>(pickRecord(1));
        click(f.BCAMBIAIVA);
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        EXPECT_FALSE(f.RIEPILOGO->toPlainText().contains(QStringLiteral("manca")));
        // The list still holds the single earlier message: turning to the summary again with the
        // VAT in place has added none.
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("ERRORE")});
    });
}

TEST_F(FatturaDifferita, TheSaveTiesEachTickedDocumentAndPrintsThePdf)
{
    // The registers are read before the save, and the expected ones are built from these copies,
    // so any byte changed outside the links shows up.
    const auto ddt = files::readRecords<REC_DOCUMENTO>(registro("DDT"));
    const auto note = files::readRecords<REC_DOCUMENTO>(registro("NOTE_CONS"));
    int anteprime = 0;
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        intestazione(forms, f, QStringLiteral("6"));
        spunta(f, QStringLiteral("DDT n° 1 "));
        spunta(f, QStringLiteral("Nota di Consegna"));
        // The confirmation prints and opens the preview before it returns, so the closing of the
        // preview is scripted beforehand.
        closePreviews(forms, 1, &anteprime);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(anteprime, 1);

    const auto fatture = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_DDT"));
    ASSERT_EQ(fatture.size(), 2u);
    EXPECT_EQ(fatture[1].NUMERO, 6);
    EXPECT_EQ(fatture[1].TIPO, 2);
    EXPECT_EQ(fatture[1].CODICE_DITTA, BIRRERIA_ROSSI);
    // only the link of the ticked ones changes, byte for byte
    auto ddtAttesi = ddt;
    collega(ddtAttesi[0], 6, GENNAIO_31);
    EXPECT_EQ(readBytes(registro("DDT")), byte(ddtAttesi));
    auto noteAttese = note;
    collega(noteAttese[0], 6, GENNAIO_31);
    EXPECT_EQ(readBytes(registro("NOTE_CONS")), byte(noteAttese));
    // Two lines are what DDT 1 gives by itself. The note adds none to the count and is tied to the
    // invoice all the same.
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, "2024"), "FATTURE_DDT",
                                                                   fatture[1].ID, "DTT"))
                  .size(),
              2u);

    // The name carries the invoice number, not its id, and the customer's name with underscores
    // for spaces.
    const QString pdf = joinPath(CARTELLA_BASE, QStringLiteral("2024/PDF/FATT_DDT_6-BIRRERIA_ROSSI.PDF"));
    ASSERT_TRUE(files::fileExists(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("BIRRERIA ROSSI")));
}

// A new deferred invoice proposes TD24, the kind the exchange system asks of a
// deferred invoice, and saves it; the user may choose another. A code table
// kept from before TD24 gets TD01 proposed, which it holds. An act's number,
// CUP or CIG typed under "Altro" is told in the summary as the e-invoice will
// carry it.
TEST_F(FatturaDifferita, ProposesTD24AndTellsWhereTheReferencesOfAnActGo)
{
    const QString tipi = joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIPDOC.TAB"));
    // Kept to be written back further down: it is the table without TD24 that the last part of the
    // test needs.
    const auto vecchiaTabella = files::readRecords<REC_TABELLA>(tipi);
    // Written before the form opens, because the proposal is made from this table at that moment.
    files::writeRecords(tipi, std::vector<REC_TABELLA>{tabella(1, QStringLiteral("TD01"), QStringLiteral("fattura")),
                                                       tabella(2, QStringLiteral("TD24"),
                                                               QStringLiteral("fattura differita"))});
    int anteprime = 0;
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        EXPECT_EQ(f.TIPDOC->text(), QStringLiteral("TD24"));
        intestazione(forms, f, QStringLiteral("6"));
        spunta(f, QStringLiteral("DDT n° 1 "));
        f.PCBOLLA->setCurrentWidget(f.TBS4);
        EXPECT_EQ(f.DTIPDOC->text(), QStringLiteral("fattura differita"));
        typeInField(f.CODCIG, QStringLiteral("Z1234567AB"));
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().contains(
            QStringLiteral("\nFattura elettronica: con Tipo di Atto \"Altro\" N° Atto, CUP e CIG vanno nei dati "
                           "dell'ordine di acquisto (DatiOrdineAcquisto)\n")))
            << f.RIEPILOGO->toPlainText().toStdString();
        closePreviews(forms, 1, &anteprime);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto fatture = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_DDT"));
    ASSERT_EQ(fatture.size(), 2u);
    // The general data lie in a file of their own under the invoice's id, so the id is taken from
    // the register just read.
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, "2024"), "FATTURE_DDT", fatture[1].ID, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].TIPO_DOCUMENTO_FE.text().trimmed(), QStringLiteral("TD24"));
    EXPECT_EQ(generali[0].CODICE_CIG.text().trimmed(), QStringLiteral("Z1234567AB"));

    files::writeRecords(tipi, vecchiaTabella);
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_XAB, [&](TFFAT_DIFFERITA& f) {
        EXPECT_EQ(f.TIPDOC->text(), QStringLiteral("TD01"));
        EXPECT_EQ(f.DTIPDOC->text(), QStringLiteral("fattura"));
    });
}

TEST_F(FatturaDifferita, AModificationKeepsLastYearsLinesUntiesTheUntickedAndTiesTheNew)
{
    const auto ddt = files::readRecords<REC_DOCUMENTO>(registro("DDT"));
    // The invoice also holds a document of 2023, so the save has to touch the registers of two
    // years.
    const auto ddtAnnoScorso = files::readRecords<REC_DOCUMENTO>(registro("DDT", 2023));
    forms.then<TFFAT_DIFFERITA>([&](TFFAT_DIFFERITA& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Fattura differita di D.D.T. e Note di Consegna"));
        // The customer of a saved invoice cannot be changed, because its documents are tied to it.
        EXPECT_FALSE(f.BLISTA->isEnabled());
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("5"));
        // its December document found with "anche anno scorso", its lines and their prices kept
        EXPECT_TRUE(f.CANNOPREC->isChecked());
        EXPECT_EQ(prezzi(), "5:BIONDA-33:1.8|40:BIONDA-33:1.4");
        // The invoice's own documents are offered ticked although they are already invoiced; those
        // of the year before come at the end of the list.
        EXPECT_EQ(voci(f), "[ ] DDT n° 1 del 05/01/2024|[ ] DDT n° 3 del 31/01/2024|[x] DDT n° 5 del 20/01/2024|"
                           "[ ] DDT n° 9 del 31/01/2024|[ ] DDT fuori sede 10000 n° 4 del 20/01/2024|"
                           "[ ] Nota di Consegna (15) n° 7 del 22/01/2024|[x] DDT n° 40 del 15/12/2023|"
                           "[ ] DDT n° 41 del 18/12/2023");

        spunta(f, QStringLiteral("DDT n° 40 "));
        spunta(f, QStringLiteral("DDT n° 1 "));
        // DDT 1 was ticked last and yet its lines come first: the lines follow the order of the
        // list, not that of the ticks. DDT 5 keeps its saved price of 1.8.
        EXPECT_EQ(prezzi(), "1:BIONDA-33:2|1:BIONDA-33:2|5:BIONDA-33:1.8");
        f.cstampa->setChecked(false);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    apriFattura5();
    EXPECT_EQ(messaggi.texts(), QStringList());

    const auto fatture = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_DDT"));
    // Still one invoice with id 1: the modification has replaced the record and not added another.
    ASSERT_EQ(fatture.size(), 1u);
    EXPECT_EQ(fatture[0].ID, 1);
    auto attesi = ddt;
    collega(attesi[0], 5, GENNAIO_31); // newly ticked; DDT 5 stays tied
    EXPECT_EQ(readBytes(registro("DDT")), byte(attesi));
    auto annoScorso = ddtAnnoScorso;
    // Number 0 clears the link, so DDT 40 can be invoiced again.
    collega(annoScorso[0], 0, 0);
    EXPECT_EQ(readBytes(registro("DDT", 2023)), byte(annoScorso));
}

TEST_F(FatturaDifferita, ADocumentInvoicedMeanwhileElsewhereStopsTheSaveWritingNothing)
{
    messaggi.allowUnscripted();
    useFromMenu<TFFAT_DIFFERITA>(forms, AZIONE_DDT, [&](TFFAT_DIFFERITA& f) {
        intestazione(forms, f, QStringLiteral("6"));
        spunta(f, QStringLiteral("DDT n° 1 "));
        // another workstation invoices DDT 1 with its invoice 9
        auto ddt = files::readRecords<REC_DOCUMENTO>(registro("DDT"));
        // Done while the form is open and after the tick, so the form still believes DDT 1 to be
        // free. Only a fresh look at the register during the save can find the link.
        collega(ddt[0], 9, GENNAIO_31);
        files::writeRecords(registro("DDT"), ddt);
        // Taken after the other workstation's write, so a difference can only come from this
        // form's save.
        const auto prima = dataFiles(cartella.path());
        f.cstampa->setChecked(false);
        conferma(f);
        EXPECT_TRUE(f.isVisible());
        ASSERT_FALSE(messaggi.texts().isEmpty());
        EXPECT_TRUE(messaggi.texts().front().startsWith(QStringLiteral("Documento già fatturato o cancellato: ")))
            << messaggi.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dataFiles(cartella.path()) == prima);
        // The form stays open after the refusal and must be closed here, or the call that opened
        // it would not return.
        f.reject();
    });
}

TEST_F(FatturaDifferita, AFailingWriteLeavesEveryRegisterAsItWas)
{
    // The modification writes more widely than a new invoice: it unties DDT 40 in the register of
    // 2023 and ties DDT 1 in that of 2024, so a failure may fall between two years.
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "modifica" : "nuova");
        const auto seme = [] {
            semina();
            // the register of today's year, which the form reads as it opens
            const QString anno = joinPath(CARTELLA_BASE, QString::number(QDate::currentDate().year()));
            files::ensureFolderTree(joinPath(anno, QStringLiteral("FATTURE_DDT")));
            files::writeRecords(registro("FATTURE_DDT", QDate::currentDate().year()), std::vector<REC_DOCUMENTO>{});
        };
        // The given function makes one complete attempt and returns how many write steps its save
        // took. The helper uses that count to repeat the attempt with a failure at each step,
        // starting from the seeded files.
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_SALES();
            int passi = 0;
            DialogScript script;
            script.then<TFFAT_DIFFERITA>([&](TFFAT_DIFFERITA& f) {
                activate(f);
                if (!modifica)
                    intestazione(script, f, QStringLiteral("6"));
                else
                    spunta(f, QStringLiteral("DDT n° 40 "));
                spunta(f, QStringLiteral("DDT n° 1 "));
                f.cstampa->setChecked(false);
                // The summary is opened before the steps are counted, so only what the confirm
                // button writes is taken into account.
                f.PCBOLLA->setCurrentWidget(f.TBS5);
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // After a failed write the form is still open and has to be closed for the attempt
                // to end. After a successful one it has closed by itself.
                if (f.isVisible())
                    f.reject();
            });
            if (modifica) {
                apriFattura5();
            } else {
                MODO = 2;
                ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_DDT));
            }
            ui::destroyForms();
            return passi;
        });
    }
}

} // namespace test_fattura_differita
