// The customer order from the menu "Accantona i prodotti ordinati" and through
// the transport chooser's hand-over: the deposits offered and the grid rows of
// each; the customer's destination and the document's own discounts; the typed
// lines and the stock warning; the summary; the save that sets the goods aside
// into 30000 with its PDF and preview; the modification that puts them back
// first, a date in another year; a failed write at any step.

#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UPROD_ORDINI.h"
#include "transport/UPROD_ORDINI_DOCUMENTO.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/CheckList.h"
#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using files::joinPath;

namespace test_ordini {

constexpr int ACCANTONA = 280;              // "Accantona i prodotti ordinati"
constexpr int GIACENZE_ACCANTONATE = 288;   // "Giacenze dei prodotti accantonati"
constexpr std::int32_t BIRRERIA_ROSSI = 1;  // seats, none the default; a customer discount of 5
constexpr std::int32_t BAR_BIANCHI = 2;     // its second seat the default; chargeability "R"
constexpr std::int32_t ENOTECA_VERDI = 3;   // no seats
// Column of the product grid that dallaGriglia clicks before it types, so that the keys land in
// the quantity cell of the chosen row.
constexpr int COLONNA_QUANTITA = 4;

// Puts the files in a known starting state. MODO_STAMPA is a global and would otherwise keep the
// value a previous test left, so it is reset along with the records.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("ordini.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
}

using registri::cartellaAnno;
using registri::movimentiDeiDocumenti;
using registri::oggi;

// The default year is worked out again at each call, so registroOrdini() and ordini() without an
// argument follow the current year. The test of the order moved to the next year passes the year
// explicitly.
QString registroOrdini(int anno = QDate::currentDate().year())
{
    return registri::registro(QStringLiteral("ORDINI"), anno);
}

// The register of today's year, which the form reads (and makes) as it opens.
void registroDellAnno()
{
    // The folder comes first because the register is written inside it. An empty vector gives a
    // register that exists but holds no order, which is a different starting state from a missing
    // file.
    files::ensureFolderTree(joinPath(cartellaAnno(), QStringLiteral("ORDINI")));
    files::writeRecords(registroOrdini(), std::vector<REC_DOCUMENTO>{});
}

std::vector<REC_DOCUMENTO> ordini(int anno = QDate::currentDate().year())
{
    // A register that was never written counts as one without orders, so a test can ask for an
    // empty list whether or not the form made the file.
    if (!QFile::exists(registroOrdini(anno)))
        return {};
    return files::readRecords<REC_DOCUMENTO>(registroOrdini(anno));
}


// The source deposit typed and page 1 left (without a customer, the customer
// picker that "Destinatario" opens is cancelled).
bool deposito(DialogScript& forms, TFPROD_ORDINI& f, const QString& codice)
{
    // The deposit field sits on page 1, so the form goes back there first; this lets a test change
    // the deposit again after the lines have been composed.
    f.PCBOLLA->setCurrentWidget(f.TabSheet1);
    typeInField(f.CMAGDA, codice);
    // The answer to the picker has to be queued before the page turns, because the turn itself
    // opens it. With a customer already chosen no picker opens, so nothing is queued that would be
    // left waiting.
    if (f.ID_CLIENTE == 0)
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
    return f.PCBOLLA->selectPage(1);
}

// The customer picked on "Destinatario" (entering it with none opens the picker).
void cliente(DialogScript& forms, TFPROD_ORDINI& f, std::int32_t id)
{
    // There are two ways to the same picker. On "Destinatario" its list button opens it; from
    // another page it opens by entering "Destinatario", but only while the order has no customer.
    // To change a customer, the caller must therefore go back to TabSheet4 first.
    forms.then<TFLISTVIEW>(pickRecord(id));
    if (f.PCBOLLA->currentWidget() == f.TabSheet4)
        click(f.BLISTA);
    else
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
}

// The product grid opened from the lines page, the quantity typed on a row.
void dallaGriglia(DialogScript& forms, TFPROD_ORDINI& f, int riga, const QString& quantita)
{
    // The step is queued here and runs when the click on SpeedButton1 below opens the grid. Row
    // and quantity are captured by value. Rows are counted under the TUTTI filter and 1 is the
    // first product: from the shop that is BIONDA-33 of lot S1.
    forms.then<TFGRIGLIA_PRODOTTI>([=](TFGRIGLIA_PRODOTTI& g) {
        g.RPRODOTTI->setItemIndex(FILTRO_PRODOTTI::TUTTI);
        activate(g);
        clickCell(*g.STGRID, COLONNA_QUANTITA, riga);
        typeKeys(g, quantita);
        click(g.BCONF);
    });
    click(f.SpeedButton1);
    // The grid has taken the activation while it was open; the order form gets it back so that the
    // typing that follows finds its focus there.
    activate(f);
}

// A line typed by hand: description, the first VAT rate, quantity and price.
void rigaDigitata(TFPROD_ORDINI& f, const QString& descrizione, const QString& quantita, const QString& prezzo)
{
    // The new line takes the number after the lines already in APPO_DETTAGLI.DAT: with one line
    // chosen from the grid the file holds one record and "2" is typed. A number already in use
    // would address an existing line instead of a new one.
    typeInField(f.RIGHE->NDETT, QString::number(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral(
                                                                                  "APPO_DETTAGLI.DAT")))
                                                  .size()
                                              + 1));
    f.RIGHE->DESCOD->setFocus();
    typeInField(f.RIGHE->DESCOD, descrizione);
    chooseItem(*f.RIGHE->ALIIVA, 0);
    typeInField(f.RIGHE->QUANTI, quantita);
    typeInField(f.RIGHE->IMPORT, prezzo);
    click(f.RIGHE->BCONFdett);
}

// An order from the shop for the Birreria Rossi: 4 of the lot S1 and 1 gift, a typed line.
void componi(DialogScript& forms, TFPROD_ORDINI& f)
{
    // The ASSERT macros return from this helper, not from the calling test, and that is why it
    // returns void. After a failure here the test goes on and its own checks fail too, so the
    // first failure reported is the one to read.
    ASSERT_TRUE(deposito(forms, f, QStringLiteral("10000")));
    cliente(forms, f, BIRRERIA_ROSSI);
    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
    // Later checks rest on these amounts: the shop holds 20 of S1, 4 sold and 1 given away take 5
    // of them, and 15 remain. The typed line adds 15 to the total and has no stock behind it.
    dallaGriglia(forms, f, 1, QStringLiteral("4"));
    showLine(f, 1);
    typeInField(f.RIGHE->OMAGGI, QStringLiteral("1"));
    click(f.RIGHE->BCONFdett);
    rigaDigitata(f, QStringLiteral("Consegna a domicilio"), QStringLiteral("1"), QStringLiteral("15"));
}

// The saved order opened for a modification, as the transport chooser hands it over.
void apriSalvato(const REC_DOCUMENTO& ordine)
{
    // Stands in for the chooser by filling the globals the form starts from. 17 is also the TIPO
    // found on the saved orders, and DA_MENU set to false marks an opening that does not come from
    // the menu.
    MODO = 17;
    DA_MENU = false;
    DOCUMENTO_CORRENTE = ordine;
    DOCUMENTO = ordine;
    // The year is set from the order's own date before CARTELLA_ANNO is used below to find the
    // files saved with it.
    IMPOSTA_ANNO(ordine.DATA);
    DATI_DOCUMENTO =
        files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "ORDINI", ordine.ID, "DGD"))[0];
    // The saved lines are copied into the document's work file before the form opens, so the
    // modification begins from them and the saved DTT file is not the one being edited.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "ORDINI", ordine.ID, "DTT")));
    // The form is used and closed inside this call, so the caller must have queued its
    // TFPROD_ORDINI step beforehand. What the caller checks after apriSalvato is the state left by
    // that step.
    MOSTRA_FORM(QStringLiteral("FPROD_ORDINI"));
}

// The delivery address of general data: "street|number|postcode|town|province|country".
std::string resa(const REC_DATI_DOCUMENTO& d)
{
    // Each field is trimmed before joining, while an empty one still keeps its place between the
    // bars. A missing street number would therefore read "VIA ROMA||14100|..." and not shift the
    // fields after it.
    return QStringList{d.RESA_INDIRIZZO.text().trimmed(), d.RESA_NUMERO_CIVICO.text().trimmed(),
                       d.RESA_CAP.text().trimmed(),       d.RESA_LOCALITA.text().trimmed(),
                       d.RESA_PROVINCIA.text().trimmed(), d.RESA_NAZIONE.text().trimmed()}
        .join(QLatin1Char('|'))
        .toStdString();
}

class Ordini : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_STOCK();
        REGISTRA_FORMS_TRANSPORT();
        semina();
    }
    // Runs before the fixture's members are destroyed, so the forms go while the scripts and the
    // temporary folder still exist.
    void TearDown() override { ui::destroyForms(); }

    // The order of componi saved without printing.
    void salvaNuovo()
    {
        // Leaves the state that the modification tests start from: order 1 in this year's
        // register, S1 down from 20 to 15 in the shop and 5 of it in deposit 30000. With the print
        // box unticked no preview opens, so none has to be scripted.
        useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
            componi(forms, f);
            f.cstampa->setChecked(false);
            confirmOnSummary(f);
            EXPECT_FALSE(f.isVisible());
        });
    }

    // Declared first, so it is built before the two scripts and destroyed after them. As a member
    // of the fixture it is already in place when SetUp writes the records.
    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

// The proposed number is 1 because the seeded records hold no order for this year. The shipping
// date follows the document date until it is changed.
TEST_F(Ordini, TheMenuOpensANewOrderWithItsNumberTheDefaultNoteAndTheDepositsOfOrders)
{
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Accantonamento di merce ordinata - registrazione dell'ordine"));
        QStringList pagine;
        // Object name and caption of each page are joined in order, so one comparison covers the
        // sequence, the names and the captions, including the trailing blank of "Dettagli ".
        for (int i = 0; i < f.PCBOLLA->count(); ++i)
            pagine << f.PCBOLLA->widget(i)->objectName() + QLatin1Char('=') + f.PCBOLLA->tabText(i);
        EXPECT_EQ(pagine.join(QLatin1Char('|')).toStdString(),
                  "TabSheet1=Dati Generali|TabSheet4=Destinatario|TabSheet2=Dettagli |TabSheet3=Riepilogo - Conferma");
        EXPECT_EQ(f.DATDOC->dayCount(), oggi());
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.DATSPE->text(), f.DATDOC->text());
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Consegna su appuntamento"));
        EXPECT_EQ(f.CMAGDA->text(), QString());
        EXPECT_EQ(f.cstampa->text(), QStringLiteral("Dopo la conferma stampa l'Ordine "));
        EXPECT_TRUE(f.cstampa->isChecked());
        EXPECT_FALSE(f.RIGHE->QURESO->isEnabled()) << "returns only when modifying";
        QStringList offerti;
        // The choice offered is read from the temporary table behind the deposit field. Codes
        // 20000 and 30000 are not in it, and the next test checks that typing them is refused;
        // 30000 is the deposit that orders load into.
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"))))
            offerti << QString::number(d.INTER1) + QLatin1Char(' ') + d.RAGSOC.text().trimmed();
        EXPECT_EQ(offerti.join(QLatin1Char('|')).toStdString(),
                  "0 MAGAZZINO PRINCIPALE|10000 SPACCIO AZIENDALE|40000 DEPOSITO LAGO");
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Ordini, OnlyAnOfferedDepositIsTakenAndItsStockGivesTheGridRows)
{
    messaggi.allowUnscripted();
    struct Caso {
        const char* codice;
        bool offerto;
        const char* descrizione;
        // The expected rows in the notation of righeGriglia: article/lot:available=ordered, with a
        // bar between rows. "BIONDA-33/S1:20=0" is a lot with 20 available and none taken yet.
        const char* righe;
    };
    const Caso casi[] = {
        {"", true, "MAGAZZINO PRINCIPALE", "BIONDA-33/L1:10=0"},
        {"10000", true, "SPACCIO AZIENDALE", "BIONDA-33/S1:20=0|ROSSA-33/S2:8=0"},
        {"40000", true, "DEPOSITO LAGO VIA LAGO 1 TO", "ROSSA-33/D1:6=0"},
        {"20000", false, "", ""},
        {"30000", false, "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
            // Messages pile up over the rounds of the loop, so the count is taken first and the
            // check looks just at those added since.
            const qsizetype prima = messaggi.texts().size();
            if (!c.offerto) {
                // The code is typed directly and not through deposito, which would queue an answer
                // for the customer picker. A refused page never gets to "Destinatario", so that
                // answer would stay in the script.
                typeInField(f.CMAGDA, QString::fromLatin1(c.codice));
                EXPECT_FALSE(f.PCBOLLA->selectPage(1));
                EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
                EXPECT_EQ(messaggi.texts().mid(prima), QStringList{QStringLiteral("Data e/o numero ORDINE non corretti")});
                return;
            }
            EXPECT_TRUE(deposito(forms, f, QString::fromLatin1(c.codice)));
            EXPECT_EQ(f.DCMAGDA->text().toStdString(), c.descrizione);
            // A blank deposit is accepted as the main one, and the field then shows its code "0".
            EXPECT_EQ(f.CMAGDA->text(), QString::fromLatin1(c.codice).isEmpty() ? QStringLiteral("0")
                                                                                  : QString::fromLatin1(c.codice));
            EXPECT_EQ(righeGriglia(), c.righe);
        });
    }
}

TEST_F(Ordini, ADepositChangeKeepsTheTypedLinesAndDropsTheRowsOfTheOldStock)
{
    messaggi.allowUnscripted();
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        componi(forms, f);
        // The typed line reads "+3/:0=1": code +3, no lot, nothing in stock, 1 ordered. It is the
        // second line of the order but takes the id after the two lots of the shop, ROSSA-33 being
        // a row even with nothing ordered.
        ASSERT_EQ(righeGriglia(), "BIONDA-33/S1:20=4|ROSSA-33/S2:8=0|+3/:0=1");
        ASSERT_TRUE(deposito(forms, f, QStringLiteral("0")));
        // The main deposit has one lot, yet the typed line stays +3: its code is not worked out
        // again when the rows around it change.
        EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=0|+3/:0=1");
        // the deposit picked from its list
        forms.then<TFLISTVIEW>(pickRecord(10000));
        f.PCBOLLA->setCurrentWidget(f.TabSheet1);
        click(f.BCMAGDA);
        EXPECT_EQ(f.CMAGDA->text(), QStringLiteral("10000"));
        EXPECT_EQ(f.DCMAGDA->text(), QStringLiteral("SPACCIO AZIENDALE"));
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // Going back to the shop does not bring back the 4 ordered earlier. A new order has no
        // saved lines to restore them from, unlike the modification that returns to its own
        // deposit in a later test.
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:20=0|ROSSA-33/S2:8=0|+3/:0=1");
    });
}

TEST_F(Ordini, WithoutACustomerTheGridStaysShutAndTheLinesPageIsRefused)
{
    messaggi.allowUnscripted();
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        ASSERT_TRUE(deposito(forms, f, QStringLiteral("10000")));
        ASSERT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet4);
        // No grid step is queued for this click: without a customer the button must not open the
        // grid.
        click(f.BGRIGLIA);
        EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet4);
        // the page may be left, the lines page is not entered
        EXPECT_FALSE(f.PCBOLLA->selectPage(2) && f.PCBOLLA->currentWidget() == f.TabSheet2);
        EXPECT_NE(f.PCBOLLA->currentWidget(), f.TabSheet2);
    });
    // Without this check the loop below would also pass when no message at all had been shown.
    ASSERT_FALSE(messaggi.texts().isEmpty());
    for (const QString& testo : messaggi.texts())
        EXPECT_EQ(testo, QStringLiteral("Non è stato selezionato il destinatario"));
}

// The page turned from an order number that leaves a gap, its box shown as on
// the desktop: the question comes before the page turns. "No" keeps the first
// page with the focus on the number, and turning it again asks again; "Si"
// turns it, and the summary asks no more.
TEST_F(Ordini, TurningThePageFromANumberLeavingAGapAsksBeforeItTurns)
{
    // Both ways of turning the page are tried, since each reaches the page control by its own
    // path, mouse or keyboard. The number is 5 plus the value of the way tried, above the 1 that
    // comes next, so each round leaves a gap of its own.
    for (const PageTurn giro : {PageTurn::TabClicked, PageTurn::CtrlTab}) {
        SCOPED_TRACE(giro == PageTurn::TabClicked ? "its tab clicked" : "Ctrl+Tab");
        // each its own number: a gap once confirmed is not asked again
        const QString numero = QString::number(5 + int(giro));
        useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
            typeInField(f.CMAGDA, QStringLiteral("10000"));
            // The customer is chosen while the number is still the proposed 1, so this turn of the
            // page raises no question. The number with the gap is typed afterwards, just before
            // the turn under test.
            cliente(forms, f, BIRRERIA_ROSSI);
            f.PCBOLLA->setCurrentWidget(f.TabSheet1);
            QCoreApplication::processEvents();
            activate(f);
            replaceText(f.NUMDOC, numero);
            expectTheGapAskedBeforeThePageTurns(forms, f, giro, f.TabSheet4);
        });
    }
    // The question about the gap is not among the texts of messaggi, so this asks that no other
    // message came up in either round.
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Ordini, TheDestinationIsTheDefaultSeatElseTheCustomerWithTheTelephoneOfItsFirstSeat)
{
    struct Caso {
        std::int32_t cliente;
        const char* destinazione;
        // Index of the chargeability choice: the checks below find index 1 written to the document
        // as "S" and index 0 as "I".
        int esigibilita;
        const char* agente;
    };
    const Caso casi[] = {
        {BIRRERIA_ROSSI, "BIRRERIA ROSSI\nVIA ROMA 1\n14100 ASTI AT IT\nTel. 011 555555", 1, "MARIO NERI"},
        {BAR_BIANCHI, "DEPOSITO B\nRETRO\nVIA B 2\n20100 MILANO MI IT\nTel. 02 111", 0, ""},
        {ENOTECA_VERDI, "ENOTECA VERDI\nDI LUCA VERDI\nVIA ROMA 7\n14100 ASTI AT IT\nTel. 0141 123456 333 1234567", 0,
         ""},
    };
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.cliente);
            // The first round enters "Destinatario" without a customer, which opens the picker by
            // itself. The form then stays on that page, so the following rounds go through the
            // list button.
            cliente(forms, f, c.cliente);
            EXPECT_EQ(f.DESTIN->toPlainText().toStdString(), c.destinazione);
            EXPECT_EQ(f.ESIIVA->itemIndex(), c.esigibilita);
            EXPECT_EQ(f.CHIAGE->currentText().toStdString(), c.agente);
            // the document's own discounts: the customer's 5 % is not proposed
            EXPECT_EQ(f.SCONTB->text() + f.SCONTA->text() + f.SCONTE->text(), QString());
        }
        // The last customer of the loop has no internal note. This makes the note that appears
        // next a sign that choosing the Birreria again has refilled the fields.
        EXPECT_EQ(f.NOTE_INT->toPlainText(), QString());
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        // the same customer again keeps what was typed; another one replaces it
        cliente(forms, f, BIRRERIA_ROSSI);
        EXPECT_EQ(f.NOTE_INT->toPlainText(), QStringLiteral("paga a 30 giorni"));
        f.DESTIN->setPlainText(QStringLiteral("CANTIERE\nVIA NUOVA 9"));
        cliente(forms, f, BIRRERIA_ROSSI);
        EXPECT_EQ(f.DESTIN->toPlainText(), QStringLiteral("CANTIERE\nVIA NUOVA 9"));
        typeInField(f.SCONTB, QStringLiteral("7,5"));
        // Turning to the lines page is what carries the fields of "Destinatario" into
        // DATI_DOCUMENTO and DOCUMENTO, so the globals are read after it.
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        EXPECT_EQ(DATI_DOCUMENTO.DESTINAZIONE[0].text().trimmed(), QStringLiteral("CANTIERE"));
        // The typed destination has two lines. The third must be empty, or the "14100 ASTI AT IT"
        // of the customer's own address would have remained under it.
        EXPECT_EQ(DATI_DOCUMENTO.DESTINAZIONE[2].text().trimmed(), QString());
        EXPECT_DOUBLE_EQ(DATI_DOCUMENTO.SCONTO_B, 7.5);
        EXPECT_EQ(DOCUMENTO.AGENTE, 4);
        EXPECT_EQ(DOCUMENTO.ESIGIBILITA_IVA.text(), QStringLiteral("S"));
        // a seat picked as destination
        f.PCBOLLA->setCurrentWidget(f.TabSheet4);
        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BDESTIN);
        EXPECT_EQ(f.DESTIN->toPlainText().toStdString(), "PUNTO VENDITA\nPIAZZA ALFIERI 4\n14100 ASTI AT IT");
        // chargeability "R" goes as "I"
        cliente(forms, f, BAR_BIANCHI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        EXPECT_EQ(DOCUMENTO.ESIGIBILITA_IVA.text(), QStringLiteral("I"));
        // A customer without an agent sets the field back to 0, so the 4 of the customer chosen
        // before does not remain on the order.
        EXPECT_EQ(DOCUMENTO.AGENTE, 0);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// With its destination lines the order keeps their delivery address, as a
// transport document keeps it: the default seat's, else the customer's own; a
// seat picked gives its own.
TEST_F(Ordini, TheDestinationComesWithItsDeliveryAddress)
{
    // The address is read after moving on to the lines page, since DATI_DOCUMENTO is filled when
    // "Destinatario" is left. Going back to that page first makes the result independent of where
    // the form stood.
    const auto dopoIlDestinatario = [](TFPROD_ORDINI& f) {
        if (f.PCBOLLA->currentWidget() != f.TabSheet4)
            f.PCBOLLA->setCurrentWidget(f.TabSheet4);
        EXPECT_TRUE(f.PCBOLLA->selectPage(2));
        return resa(DATI_DOCUMENTO);
    };
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        const struct {
            std::int32_t cliente;
            const char* resa;
        } casi[] = {
            {BIRRERIA_ROSSI, "VIA ROMA|1|14100|ASTI|AT|IT"}, // seats, none the default
            {BAR_BIANCHI, "VIA B|2|20100|MILANO|MI|IT"},     // its default seat
            {ENOTECA_VERDI, "VIA ROMA|7|14100|ASTI|AT|IT"},  // no seats
        };
        for (const auto& c : casi) {
            SCOPED_TRACE(c.cliente);
            // Each round ends on the lines page. Without this step cliente would just turn to
            // "Destinatario", where no picker opens once a customer is set, and its queued answer
            // would find no dialog.
            if (f.ID_CLIENTE != 0) // back to the page, whose list button picks another
                f.PCBOLLA->setCurrentWidget(f.TabSheet4);
            cliente(forms, f, c.cliente);
            EXPECT_EQ(dopoIlDestinatario(f), c.resa);
        }
        f.PCBOLLA->setCurrentWidget(f.TabSheet4);
        cliente(forms, f, BIRRERIA_ROSSI);
        f.PCBOLLA->setCurrentWidget(f.TabSheet4);
        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BDESTIN);
        EXPECT_EQ(dopoIlDestinatario(f), "PIAZZA ALFIERI|4|14100|ASTI|AT|IT");
        f.reject();
    });
}

// An order saved by its editor is delivered by a DDT to the address it keeps:
// saved, modified and saved again, then delivered without a word about a missing
// delivery address.
TEST_F(Ordini, TheDeliveryOfASavedOrderKeepsItsDeliveryAddress)
{
    messaggi.allowUnscripted();
    salvaNuovo();
    ASSERT_EQ(ordini().size(), 1u);
    // Reads the general data saved with a document. The register name is a parameter because the
    // same check is made on the order and on the DDT; at(0) throws if the file holds no record, so
    // the test fails instead of reading past the end.
    const auto generali = [](const REC_DOCUMENTO& d, const char* registro) {
        return files::readRecords<REC_DATI_DOCUMENTO>(
                   FILE_DEL_DOCUMENTO(cartellaAnno(), QString::fromLatin1(registro), d.ID, "DGD"))
            .at(0);
    };
    EXPECT_EQ(resa(generali(ordini()[0], "ORDINI")), "VIA ROMA|1|14100|ASTI|AT|IT");

    // The order is confirmed again without touching any field, so an address found afterwards has
    // passed through the load and the save of the modification.
    forms.then<TFPROD_ORDINI>([&](TFPROD_ORDINI& f) {
        activate(f);
        f.cstampa->setChecked(false);
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    apriSalvato(ordini()[0]);
    EXPECT_EQ(resa(generali(ordini()[0], "ORDINI")), "VIA ROMA|1|14100|ASTI|AT|IT") << "kept by a modification";

    constexpr std::int32_t CON_DDT = 2;
    MODO = CON_DDT;
    // The modification above left the order in DOCUMENTO_CORRENTE and its lines in the work files.
    // Both are emptied so that the DDT starts as a new document and takes its contents from the
    // order ticked below.
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    for (const char* file : {"DETTAGLI.DAT", "DAMODIFICARE.DAT", "GIACENZE.DAT"})
        files::writeRecords(FILE_TEMP(QString::fromLatin1(file)), std::vector<REC_DETTAGLIO>{});
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        // Queued from inside the step of the form, right before the click that opens the picker,
        // so the answer meets the dialog it is meant for.
        forms.then<TFLISTVIEW>(pickRecord(BIRRERIA_ROSSI));
        click(f.BLISTA);
        EXPECT_EQ(f.EDESTIN->toPlainText().toStdString(), "VIA ROMA\n1\n14100\nASTI\nAT\nIT");
        ASSERT_TRUE(f.PCBOLLA->selectPage(f.PCBOLLA->indexOf(f.TBS2)));
        // One order is open for this customer. The count is asserted before ticking item 0, which
        // would not exist in an empty list.
        ASSERT_EQ(f.CBOLLE->count(), 1);
        tick(*f.CBOLLE, 0);
        f.cstampa->setChecked(false);
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FORM(QStringLiteral("FPROD_ORDINI_DOCUMENTO"));

    // Other messages are allowed here; the test fails just on the one that reports missing
    // mandatory data, which is how an address lost on the way would show.
    for (const QString& testo : messaggi.texts())
        EXPECT_FALSE(testo.startsWith(QStringLiteral("dati anagrafici obbligatori ma mancanti"))) << testo.toStdString();
    const auto ddt = files::readRecords<REC_DOCUMENTO>(registri::registro(QStringLiteral("DDT"), QDate::currentDate().year()));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(resa(generali(ddt[0], "DDT")), "VIA ROMA|1|14100|ASTI|AT|IT");
    // The delivery is also written back on the order, which now carries the number of its DDT; a
    // freshly saved order has 0 there.
    EXPECT_EQ(ordini()[0].NUMERO_COLLEGATO, ddt[0].NUMERO);
}

TEST_F(Ordini, ATypedLineIsPlusItsIdOfClassFourAndAQuantityBeyondTheStockIsOnlyWarned)
{
    messaggi.allowUnscripted();
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        ASSERT_TRUE(deposito(forms, f, QStringLiteral("10000")));
        cliente(forms, f, BIRRERIA_ROSSI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        dallaGriglia(forms, f, 1, QStringLiteral("4"));
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2"));
        showLine(f, 1);
        EXPECT_EQ(f.RIGHE->IDDETTAGLIO->text(), QStringLiteral("codice: BIONDA-33 - lotto: S1 "));
        EXPECT_EQ(f.RIGHE->IMPORT->text(), QStringLiteral("2")) << "the price of the customer's list";
        EXPECT_FALSE(f.RIGHE->QURESO->isEnabled());

        const qsizetype prima = messaggi.texts().size();
        // 25 is more than the 20 of lot S1 in the shop, which is what brings up the warning.
        typeInField(f.RIGHE->QUANTI, QStringLiteral("25"));
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(messaggi.texts().mid(prima), QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        EXPECT_EQ(documentLines()[0].QUANTITA, 25) << "the line is accepted all the same";

        // The highest id is taken before the line is added, because the new id is worked out from
        // it. The rows without a quantity count as well, so the result is one more than the last
        // lot and not one more than the last line.
        std::int32_t massimo = 0;
        for (const REC_DETTAGLIO& r : documentLines())
            massimo = std::max(massimo, r.ID);
        rigaDigitata(f, QStringLiteral("Consegna a domicilio"), QStringLiteral("1"), QStringLiteral("15"));
        const REC_DETTAGLIO digitata = documentLines().back();
        EXPECT_EQ(digitata.ID, massimo + 1);
        // Compared without trimming: the code fills its field of 20 characters, so "+3" is
        // followed by 18 blanks.
        EXPECT_EQ(digitata.CODICE.text(), (QStringLiteral("+") + QString::number(massimo + 1)).leftJustified(20));
        EXPECT_EQ(digitata.TIPO_ARTICOLO, TIPO_ARTICOLO::SV);
        EXPECT_EQ(messaggi.texts().size(), prima + 1) << "a typed line has no stock";

        // nothing to take
        typeInField(f.RIGHE->NDETT, QStringLiteral("3"));
        f.RIGHE->DESCOD->setFocus();
        typeInField(f.RIGHE->DESCOD, QStringLiteral("Niente"));
        chooseItem(*f.RIGHE->ALIIVA, 0);
        // Moving the focus to the button is enough to bring up the refusal; the line is checked
        // before any click.
        f.RIGHE->BCONFdett->setFocus();
        EXPECT_EQ(messaggi.texts().back(), QStringLiteral("La quantità deve essere maggiore di zero"));
        // Three rows: the two lots of the shop, one of them with nothing ordered, and the accepted
        // typed line. The refused one has added nothing.
        EXPECT_EQ(documentLines().size(), 3u);
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
    });
}

TEST_F(Ordini, TheSummaryNamesTheOrderTheDestinationAndTheProducts)
{
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        f.NOTRIF->setText(QStringLiteral("vs. ordine 12"));
        componi(forms, f);
        showLine(f, 1);
        // The two discounts apply one after the other: 2 less 10 % is 1,80, less 10 % again is
        // 1,62. Four pieces make 6,48, and with the 15 of the typed line the total is 21,48. A
        // single 20 % would give 21,40. The products are 4 + 1 gift + 1 = 6.
        typeInField(f.RIGHE->SCONT1, QStringLiteral("10"));
        typeInField(f.RIGHE->SCONT2, QStringLiteral("10"));
        click(f.RIGHE->BCONFdett);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        EXPECT_EQ(f.RIEPILOGO->toPlainText().toStdString(),
                  (QStringLiteral("   N° Ordine: 1 - del ") + f.DATDOC->text()
                   + QStringLiteral("\nDestinazione merce: \n  - BIRRERIA ROSSI\n  - VIA ROMA 1\n  - 14100 ASTI AT IT\n"
                                    "  - Tel. 011 555555\nRiferimenti: vs. ordine 12\nAgente: MARIO NERI\n"
                                    "Note: Consegna su appuntamento\n"
                                    "---------------------------- PRODOTTI ----------------------------\n"
                                    " - 1 - PZ 4 + omaggi: 1 cod.BIONDA-33 -  - lotto: S1 - BIONDA 33 CL\n"
                                    " - 2 -  1 cod.+3 -  - Consegna a domicilio\n"
                                    "------------------------------------------------------------------\n"
                                    "             Numero totale prodotti: 6       Imponibile totale € 21,48"))
                      .toStdString())
            << "4 at 2 less 10 % and 10 %, and 15: gifts count as products, not in the total";
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        // the preview of the order as composed, nothing saved
        int anteprime = 0;
        // The closing of the preview is queued before the click, since the preview opens within
        // it. The counter then tells that one preview really appeared.
        closePreviews(forms, 1, &anteprime);
        click(f.BANTE);
        EXPECT_EQ(anteprime, 1);
        EXPECT_EQ(f.BANTE->text(), QStringLiteral("Anteprima Ordine"));
    });
    EXPECT_TRUE(ordini().empty());
    EXPECT_EQ(lottiDelDeposito(30000), "");
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Ordini, ConfirmingFromTheShopSetsTheGoodsAsideIntoTheOrdersDepositThenPrints)
{
    int anteprime = 0;
    useFromMenu<TFPROD_ORDINI>(forms, ACCANTONA, [&](TFPROD_ORDINI& f) {
        componi(forms, f);
        // A new order has the print box ticked and componi leaves it so; the preview that follows
        // the save therefore needs its answer queued before the confirmation.
        closePreviews(forms, 1, &anteprime);
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(anteprime, 1);
    const auto salvati = ordini();
    ASSERT_EQ(salvati.size(), 1u);
    const REC_DOCUMENTO& o = salvati[0];
    EXPECT_EQ(o.TIPO, 17);
    EXPECT_EQ(o.NUMERO, 1);
    EXPECT_EQ(o.MAGAZZINO_SCARICO, 10000);
    EXPECT_EQ(o.MAGAZZINO_CARICO, 30000);
    EXPECT_EQ(o.CAUSALE, 0);
    EXPECT_EQ(o.CODICE_DITTA, BIRRERIA_ROSSI);
    EXPECT_EQ(o.AGENTE, 4);
    EXPECT_EQ(o.NUMERO_COLLEGATO, 0);
    // quantity + gifts leave the shop's lot and rise in the orders deposit; the typed line moves nothing
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:15|ROSSA-33/S2:8");
    // The same lot, with its 4 + 1 = 5 pieces, now stands in the orders deposit: the total over
    // the two deposits is still 20.
    EXPECT_EQ(lottiDelDeposito(30000), "BIONDA-33/S1:5");
    const std::string id = std::to_string(o.ID);
    // In these strings 17 is the document type, S marks goods going out and C goods coming in;
    // after # comes the id of the order. One order thus leaves a matching pair, one entry in each
    // deposit.
    EXPECT_EQ(movimentiDeiDocumenti(10000), "17S BIONDA-33/S1:5#" + id);
    EXPECT_EQ(movimentiDeiDocumenti(30000), "17C BIONDA-33/S1:5#" + id);
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:10");

    const auto dettagli = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "ORDINI", o.ID, "DTT"));
    ASSERT_EQ(dettagli.size(), 2u) << "the rows of nothing are not saved";
    EXPECT_EQ(dettagli[1].CODICE.text().trimmed(), QStringLiteral("+3"));
    const auto generali =
        files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "ORDINI", o.ID, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].NOTE.text().trimmed(), QStringLiteral("Consegna su appuntamento"));
    EXPECT_EQ(generali[0].DESTINAZIONE[0].text().trimmed(), QStringLiteral("BIRRERIA ROSSI"));
    EXPECT_EQ(generali[0].DATA_RITIRO, oggi());
    EXPECT_EQ(generali[0].CAP.text().trimmed(), QStringLiteral("14100"));

    // The file name is built from the order number and the customer's name, with the blank turned
    // into an underscore.
    const QString pdf = joinPath(joinPath(cartellaAnno(), QStringLiteral("PDF")), QStringLiteral("ORDINE_1-BIRRERIA_ROSSI.PDF"));
    ASSERT_TRUE(QFile::exists(pdf)) << QDir(joinPath(cartellaAnno(), QStringLiteral("PDF"))).entryList().join(' ').toStdString();
    const QString testo = pdfText(pdf);
    EXPECT_TRUE(testo.contains(QStringLiteral("BIRRERIA ROSSI"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("BIONDA 33 CL"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Consegna a domicilio"))) << testo.toStdString();

    // "Giacenze dei prodotti accantonati" lists the lot set aside
    useFromMenu<TFPROD_GIACENZE>(forms, GIACENZE_ACCANTONATE, [&](TFPROD_GIACENZE& g) {
        g.BCONF->setFocus();
        click(g.BCONF);
    }, {.previews = 1});
    // The whole list is compared: one row, the lot with its 5 pieces. The typed line of the order
    // does not appear, as it set nothing aside.
    EXPECT_EQ(csvRows(PERCORSO_GIACENZE_CSV()),
              QList<QByteArray>{QByteArray("BIONDA-33;S1;5,00000;30/06/2027;BIONDA 33 CL;30000")});
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Ordini, AModificationPutsTheGoodsBackThenSetsTheNewQuantitiesAside)
{
    salvaNuovo();
    ASSERT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:15|ROSSA-33/S2:8");
    const REC_DOCUMENTO salvato = ordini()[0];
    forms.then<TFPROD_ORDINI>([&](TFPROD_ORDINI& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Modifica Accantonamento di merce ordinata - registrazione dell'ordine"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.CMAGDA->text(), QStringLiteral("10000"));
        EXPECT_EQ(f.CHIAGE->currentText(), QStringLiteral("MARIO NERI"));
        EXPECT_EQ(f.DESTIN->toPlainText().split(QLatin1Char('\n'))[0], QStringLiteral("BIRRERIA ROSSI"));
        EXPECT_TRUE(f.RIGHE->QURESO->isEnabled());
        // the 5 taken are available again beside the 15 of the lot
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:20=4|ROSSA-33/S2:8=0|+3/:1=1");
        f.PCBOLLA->setCurrentWidget(f.TabSheet2);
        showLine(f, 1);
        EXPECT_EQ(f.RIGHE->OMAGGI->text(), QStringLiteral("1"));
        // The new amounts make 6 + 1 gift - 2 returned = 5, the same net quantity as before. A
        // modification that forgot to put the old goods back would take 5 more and leave 10 in the
        // shop.
        typeInField(f.RIGHE->QUANTI, QStringLiteral("6"));
        typeInField(f.RIGHE->QURESO, QStringLiteral("2"));
        click(f.RIGHE->BCONFdett);
        f.cstampa->setChecked(false);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().contains(QStringLiteral(" - 1 - PZ 6 + omaggi: 1 - reso: 2 cod.BIONDA-33")))
            << f.RIEPILOGO->toPlainText().toStdString();
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().endsWith(QStringLiteral("Imponibile totale € 23")))
            << "(6 - 2) at 2, and 15";
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    apriSalvato(salvato);
    const auto salvati = ordini();
    ASSERT_EQ(salvati.size(), 1u);
    EXPECT_EQ(salvati[0].ID, salvato.ID);
    // 6 + 1 - 2 set aside instead of 5
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:15|ROSSA-33/S2:8");
    // This equals the stock before the modification, so on its own it does not show that the new
    // lines were saved; the RESO of 2 checked below does.
    EXPECT_EQ(lottiDelDeposito(30000), "BIONDA-33/S1:5");
    const std::string id = std::to_string(salvato.ID);
    // There is still a single movement for the order: the one of the first save has been replaced,
    // not followed by a second.
    EXPECT_EQ(movimentiDeiDocumenti(10000), "17S BIONDA-33/S1:5#" + id);
    EXPECT_EQ(movimentiDeiDocumenti(30000), "17C BIONDA-33/S1:5#" + id);
    const auto dettagli =
        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "ORDINI", salvato.ID, "DTT"));
    ASSERT_FALSE(dettagli.empty());
    EXPECT_EQ(dettagli[0].RESO, 2);
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Ordini, AModificationMovedToAnotherDepositIsOfferedNothingOfWhatItTookFromItsOwn)
{
    salvaNuovo();
    const REC_DOCUMENTO salvato = ordini()[0];
    forms.then<TFPROD_ORDINI>([&](TFPROD_ORDINI& f) {
        activate(f);
        ASSERT_TRUE(deposito(forms, f, QStringLiteral("0")));
        // The 5 taken are added back just where they came from, so the main deposit shows its
        // plain 10. The typed line belongs to no deposit and stays, with its saved 1 counted as
        // available.
        EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=0|+3/:1=1") << "the lot S1 is the shop's";
        ASSERT_TRUE(deposito(forms, f, QStringLiteral("10000")));
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:20=4|ROSSA-33/S2:8=0|+3/:1=1") << "back home, the saved lines again";
        click(f.BABBANDONA);
    });
    apriSalvato(salvato);
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:15|ROSSA-33/S2:8") << "an abandoned modification writes nothing";
}

TEST_F(Ordini, AModifiedOrderDatedInTheNextYearTakesANewIdInThatYearsRegister)
{
    salvaNuovo();
    const REC_DOCUMENTO salvato = ordini()[0];
    const int prossimo = QDate::currentDate().year() + 1;
    // next year's register already holds its order 1, id 1
    files::ensureFolderTree(joinPath(cartellaAnno(prossimo), QStringLiteral("ORDINI")));
    // With number 1 and id 1 already used next year, the moved order can keep neither. Had that
    // register been empty, both would come out as 1 again and the test could not tell a new id
    // from the old one.
    files::writeRecords(registroOrdini(prossimo),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, files::dayCountFromDate(QDate(prossimo, 1, 10)),
                                                             [](REC_DOCUMENTO& d) { d.TIPO = 17; })});
    messaggi.allowUnscripted();
    forms.then<TFPROD_ORDINI>([&](TFPROD_ORDINI& f) {
        activate(f);
        typeInField(f.DATDOC, QStringLiteral("15/01/") + QString::number(prossimo));
        // Leaving the date field is what makes the form propose the number again, now from the
        // register of the year typed.
        f.NUMDOC->setFocus();
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("2"));
        f.cstampa->setChecked(false);
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    apriSalvato(salvato);
    // The order is moved, not copied: it leaves this year's register and joins the seeded one in
    // the next.
    EXPECT_TRUE(ordini().empty());
    const auto nuovi = ordini(prossimo);
    ASSERT_EQ(nuovi.size(), 2u);
    EXPECT_EQ(nuovi[1].ID, 2);
    EXPECT_EQ(nuovi[1].NUMERO, 2);
    EXPECT_EQ(nuovi[1].DATA, files::dayCountFromDate(QDate(prossimo, 1, 15)));
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:15|ROSSA-33/S2:8");
    EXPECT_EQ(lottiDelDeposito(30000), "BIONDA-33/S1:5");
    EXPECT_EQ(movimentiDeiDocumenti(30000), "") << "this year's set-aside is gone";
    // The set-aside is looked up among next year's movements, while the lots above have no year
    // and show the same 15 and 5 as before the move.
    const auto accantonati = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(prossimo), 30000));
    ASSERT_EQ(accantonati.size(), 1u);
    EXPECT_EQ(accantonati[0].ID_RIFERIMENTO, 2) << "the new id";
    EXPECT_EQ(accantonati[0].QUANTITA, 5);
}

TEST_F(Ordini, AFailedWriteAtAnyStepLeavesEveryFileAndTheFormFilled)
{
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "modification" : "new order");
        // Rebuilds the starting files. For a modification it also saves an order through the form,
        // which needs the forms registered here, and destroys them so that the run under test
        // starts with fresh ones.
        const auto seme = [&] {
            semina();
            registroDellAnno();
            if (modifica) {
                REGISTRA_FORMS_CORE();
                REGISTRA_FORMS_TRANSPORT();
                salvaNuovo();
                ui::destroyForms();
            }
        };
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_CORE();
            REGISTRA_FORMS_TRANSPORT();
            int passi = 0;
            // Each run has its own script, apart from the fixture's that salvaNuovo uses. It is
            // declared here so that it outlives the form step, which refers to it.
            DialogScript script;
            script.then<TFPROD_ORDINI>([&](TFPROD_ORDINI& f) {
                activate(f);
                if (!modifica) {
                    componi(script, f);
                } else {
                    f.PCBOLLA->setCurrentWidget(f.TabSheet2);
                    showLine(f, 1);
                    typeInField(f.RIGHE->QUANTI, QStringLiteral("8"));
                    click(f.RIGHE->BCONFdett);
                }
                f.cstampa->setChecked(false);
                f.PCBOLLA->setCurrentWidget(f.TabSheet3);
                // The steps are counted around the confirming click alone, so the work files
                // written while the order is composed are not among the writes made to fail.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // A successful save closes the form, so a form still visible means that the write
                // failed. The same step serves both outcomes.
                if (f.isVisible()) {
                    // a failed save leaves the form open and filled
                    EXPECT_EQ(f.CMAGDA->text(), QStringLiteral("10000"));
                    EXPECT_NE(f.RIGHE->NDETT->text(), QStringLiteral("1"));
                    EXPECT_FALSE(f.RIEPILOGO->toPlainText().isEmpty());
                    // The form is still open after the failure and must be closed here, or the
                    // call that showed it would not come back.
                    f.reject();
                }
            });
            if (modifica) {
                // The order is read from the register that the seed has just rebuilt, so its id
                // and date match the files on disk.
                apriSalvato(ordini()[0]);
            } else {
                MODO = 17;
                ESEGUI_GESTORE(*CERCA_AZIONE(ACCANTONA));
            }
            // Destroying the forms here makes the next run begin with new ones, with no field left
            // filled by a failed save; that is why each run registers them again at its start.
            ui::destroyForms();
            return passi;
        });
    }
}

} // namespace test_ordini
