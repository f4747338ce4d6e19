// The delivery of set-aside orders, handed over as the kind chooser hands it
// (MODO 1, 2, 4 or 5, DOCUMENTO_CORRENTE id 0, the work files emptied): the
// customers and orders offered, the lines of the ticked orders merged by code
// and lot with the first order's price, lines typed in the orders kept apart,
// lines typed here kept through every composition, orders of two deposits
// refused; the confirmation that gives the goods back to their deposit,
// registers the document and marks the orders, in the delivery's year; the
// accompanying invoice with its e-invoice page and PDF; an order gone or
// delivered elsewhere since it was ticked; a failed write at any step.

#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UKIT_EVASIONE_ORDINI.h"
#include "transport/UPROD_ORDINI_DOCUMENTO.h"
#include "transport/UPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO.h"

#include "core/UAZIONI.h"
#include "core/UFORMS_CORE.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFORMS_SALES.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"
#include "sales/UKIT_DIFFERITA.h"

#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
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

#include <algorithm>
#include <functional>
#include <vector>

using files::joinPath;

namespace test_evasione {

// Customer codes as they stand in CODICE_DITTA; ordine() gives the name and VAT number of BAR
// BIANCHI to every code other than this one, so a third customer would need its own branch there.
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr std::int32_t BAR_BIANCHI = 2;
// The CON_ values serve twice: as the MODO handed to the form and as the TIPO of the document it
// registers, so a document of CON_DDT is stored with TIPO 2 and its stock movements read "2S".
constexpr std::int32_t CON_XAB = 1;
constexpr std::int32_t CON_DDT = 2;
constexpr std::int32_t CON_FATTURA = 5;

// The only date of the previous year: it puts order 9 in the register and journal of 2023, while
// its delivery is dated 2024.
const double DICEMBRE_20_2023 = giorno(2023, 12, 20);
const double MARZO_1 = giorno(2024, 3, 1);
const double MARZO_2 = giorno(2024, 3, 2);
const double MARZO_5 = giorno(2024, 3, 5);
const double MARZO_6 = giorno(2024, 3, 6);
const double MARZO_20 = giorno(2024, 3, 20);

using registri::cartellaAnno;
using registri::leggi;
using registri::movimentiDeiDocumenti;
using registri::registro;

constexpr int ANNO = 2024; // the year of the orders and of what delivers them

// The raw image of the records, as they lie one after another in a register file, so that a whole
// file can be compared with readBytes(). Every field counts in such a comparison, also the ones a
// test never names.
template <class R>
QByteArray byte(const std::vector<R>& record)
{
    return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size() * sizeof(R)));
}

REC_DETTAGLIO birra(std::int32_t id, const char* codice, const char* lotto, double quantita, double prezzo,
                    const Campi<REC_DETTAGLIO>& altro = {})
{
    // The caller's changes in altro run last, so they can override any default set here; this is
    // how the orders below add a returned quantity or a gift to a line.
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 5;
        d.LOTTO.setText(QString::fromLatin1(lotto));
        d.PREZZO = prezzo;
        d.UNITA_MISURA.setText(QStringLiteral("PZ"));
        // The description follows from the code: "BIONDA-33" becomes "BIONDA 33".
        d.DESCRIZIONE.setText(QString::fromLatin1(codice).replace(QLatin1Char('-'), QLatin1Char(' ')));
        d.CODICE_IVA.setText(QStringLiteral("22"));
        d.ALIQUOTA_IVA = 22;
        d.SCADENZA_LOTTO = giorno(2027, 6, 30);
        if (altro)
            altro(d);
    });
}

// A line typed in the order editor: "+" and its number, class 4.
REC_DETTAGLIO digitata(std::int32_t id, const char* descrizione, double prezzo)
{
    // The code comes from the id, so id 2 gives "+2", with quantity 1 and no lot. In righe() such
    // a line shows nothing between "/" and ":", and it leaves no stock movement when the order is
    // saved or delivered.
    return dettaglio(id, QStringLiteral("+") + QString::number(id), 1, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 4;
        d.PREZZO = prezzo;
        d.DESCRIZIONE.setText(QString::fromLatin1(descrizione));
        d.CODICE_IVA.setText(QStringLiteral("22"));
        d.ALIQUOTA_IVA = 22;
    });
}

// An order saved as the order editor saves it: its goods set aside into 30000.
void ordine(std::int32_t numero, double data, std::int32_t cliente, std::int32_t deposito,
            const std::vector<REC_DETTAGLIO>& righe, const QString& riferimento = {})
{
    // The registration works on the global document, its general data, its deposit and the file of
    // its lines, so all four are set before REGISTRA_DOCUMENTO_CON_MOVIMENTI(). Id 0 makes it a
    // new document; the ids are given per year, so order 1 of 2024 and order 9 of 2023 both get id
    // 1.
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO = documento(0, numero, data, [&](REC_DOCUMENTO& d) {
        d.TIPO = 17;
        d.CODICE_DITTA = cliente;
        d.RAGIONE_SOCIALE.setText(cliente == BIRRERIA_ROSSI ? QStringLiteral("BIRRERIA ROSSI")
                                                            : QStringLiteral("BAR BIANCHI"));
        d.PARTITA_IVA.setText(cliente == BIRRERIA_ROSSI ? QStringLiteral("09876543210") : QStringLiteral("01234567890"));
        d.PAESE_IVA.setText(QStringLiteral("IT"));
        d.MAGAZZINO_SCARICO = deposito;
        d.MAGAZZINO_CARICO = 30000;
    });
    // The tests read these values back: destination, address and notes must reach the form when
    // the customer is picked, and the references must survive behind the text that marks the order
    // as delivered.
    DATI_DOCUMENTO = datiDocumento([&](REC_DATI_DOCUMENTO& d) {
        d.RIFERIMENTI.setText(riferimento);
        d.NOTE.setText(QStringLiteral("Scarico sul retro"));
        d.DESTINAZIONE[0].setText(QStringLiteral("CANTINA ROSSI"));
        d.DESTINAZIONE[1].setText(QStringLiteral("VIA ROMA 1 - ASTI"));
        d.RESA_INDIRIZZO.setText(QStringLiteral("VIA ROMA"));
        d.RESA_NUMERO_CIVICO.setText(QStringLiteral("1"));
        d.RESA_CAP.setText(QStringLiteral("14100"));
        d.RESA_LOCALITA.setText(QStringLiteral("ASTI"));
        d.RESA_PROVINCIA.setText(QStringLiteral("AT"));
        d.RESA_NAZIONE.setText(QStringLiteral("IT"));
    });
    DEPOSITO_DOCUMENTO = deposito;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    // A failed assertion leaves only this helper; semina() would go on with the next order, with
    // the failure already recorded.
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
}

// The fixture, then five open orders: of BIRRERIA ROSSI two from the main
// warehouse holding the same lot (the first with a returned quantity, each
// with a line typed in the order), one from the shop and one of December
// 2023; one of BAR BIANCHI.
void semina()
{
    // The fixture goes first, because the orders are registered on top of its data. It is written
    // under CARTELLA_BASE, so the temporary folder must exist before this call, as it does in both
    // callers.
    writeRecordFiles(fixturePath(QStringLiteral("evasione_ordini.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
    // What is set aside is quantity plus gifts minus returns: order 1 takes 4 - 1 = 3 of lot L1
    // and order 2 takes 6 + 1 = 7. The stocked lines of orders 1 to 4 make five movements in the
    // 2024 journal of 30000, so the first release gets id 6. A line added here shifts the ids and
    // totals expected below.
    ordine(1, MARZO_1, BIRRERIA_ROSSI, 0,
           {birra(1, "BIONDA-33", "L1", 4, 2, [](REC_DETTAGLIO& d) { d.RESO = 1; }),
            digitata(2, "Fusto in comodato", 5)},
           QStringLiteral("rif. telefonico"));
    ordine(2, MARZO_5, BIRRERIA_ROSSI, 0,
           {birra(1, "BIONDA-33", "L1", 6, 2.5, [](REC_DETTAGLIO& d) { d.OMAGGI = 1; }),
            birra(2, "ROSSA-33", "R1", 3, 3), digitata(3, "Trasporto", 10)});
    ordine(3, MARZO_6, BIRRERIA_ROSSI, 10000, {birra(1, "BIONDA-33", "S1", 2, 2)});
    ordine(4, MARZO_2, BAR_BIANCHI, 0, {birra(1, "ROSSA-33", "R1", 5, 3)});
    ordine(9, DICEMBRE_20_2023, BIRRERIA_ROSSI, 0, {birra(1, "ROSSA-33", "R1", 2, 3)});
    // Each order left its lines in the work file of the document; without this the line of order 9
    // would still be there when a test starts.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), std::vector<REC_DETTAGLIO>{});
}

// The kind chooser's hand-over: the kind in MODO, a new document, the work files emptied.
void consegna(std::int32_t modo)
{
    // The handler of the form must be in the dialog script before this call. The tests that look
    // at the files after it rely on the form being closed by then.
    MODO = modo;
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO_CORRENTE.ID = 0;
    for (const char* file : {"DETTAGLI.DAT", "DAMODIFICARE.DAT", "GIACENZE.DAT"})
        files::writeRecords(FILE_TEMP(QString::fromLatin1(file)), std::vector<REC_DETTAGLIO>{});
    MOSTRA_FORM(QStringLiteral("FPROD_ORDINI_DOCUMENTO"));
}

// The field takes the focus first, so that moving to the next field counts as leaving it, which is
// when the form acts on the text. After the last field of a series the caller must move the focus
// itself. The widget has to be a QLineEdit, since the cast gives null for anything else.
void digita(QWidget* campo, const QString& testo)
{
    campo->setFocus();
    qobject_cast<QLineEdit*>(campo)->setText(testo);
}

// The order list as one string, an entry being its tick and its caption, so that one comparison
// covers content, sequence and ticks.
std::string voci(const TFPROD_ORDINI_DOCUMENTO& f)
{
    QStringList out;
    for (int i = 0; i < f.CBOLLE->count(); ++i)
        out << (f.CBOLLE->isChecked(i) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + f.CBOLLE->itemText(i);
    return out.join(QLatin1Char('|')).toStdString();
}

// "<code>/<lot>:<quantity>+<gifts>-<returned>@<price>" of each line of the document.
std::string righe()
{
    // Gifts and returns are always written, also when 0, and a document without lines gives an
    // empty string. The sequence is that of the file, so a comparison also fixes the position of
    // each line.
    QStringList out;
    for (const REC_DETTAGLIO& r : leggi<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()))
        out << QStringLiteral("%1/%2:%3+%4-%5@%6")
                   .arg(r.CODICE.text().trimmed(), r.LOTTO.text().trimmed())
                   .arg(r.QUANTITA)
                   .arg(r.OMAGGI)
                   .arg(r.RESO)
                   .arg(r.PREZZO);
    return out.join(QLatin1Char('|')).toStdString();
}

// This toggles the order: a second call for the same number takes the tick off again, which the
// test with two deposits uses to go back to a valid choice.
void spunta(TFPROD_ORDINI_DOCUMENTO& f, int numeroOrdine)
{
    if (f.PCBOLLA->currentWidget() != f.TBS2)
        ASSERT_TRUE(f.PCBOLLA->selectPage(f.PCBOLLA->indexOf(f.TBS2)));
    // The space after the number keeps order 1 from matching a caption such as "Ordine n° 10".
    // Only the first match is ticked, so the seeded numbers differ even between the two years.
    const QString inizio = QStringLiteral("Ordine n° %1 ").arg(numeroOrdine);
    for (int i = 0; i < f.CBOLLE->count(); ++i)
        if (f.CBOLLE->itemText(i).startsWith(inizio)) {
            tick(*f.CBOLLE, i);
            return;
        }
    ADD_FAILURE() << "no order " << numeroOrdine;
}

// Date and number (the first of the empty registers) of 20/03/2024 typed, the orders of both years gathered, the customer picked.
void intestazione(DialogScript& forms, TFPROD_ORDINI_DOCUMENTO& f, std::int32_t cliente = BIRRERIA_ROSSI)
{
    // The date is typed before the number, and the focus then moves to the check box so that the
    // number is left as well before the orders are gathered.
    digita(f.DATDOC, QStringLiteral("20/03/2024"));
    digita(f.NUMDOC, QStringLiteral("1"));
    f.CANNOPREC->setFocus();
    tick(*f.CANNOPREC);
    // The answer to the customer list is queued before the click that opens it, on the same script
    // that is running the delivery form.
    forms.then<TFLISTVIEW>(pickRecord(cliente));
    click(f.BLISTA);
}

// Rows count from 1. The number is typed and the focus moved to the description, so that the row
// is shown before the caller reads or edits its fields. One more than the last row opens a new
// line.
void mostraRiga(TFPROD_ORDINI_DOCUMENTO& f, int n)
{
    if (f.PCBOLLA->currentWidget() != f.TBS3)
        ASSERT_TRUE(f.PCBOLLA->selectPage(f.PCBOLLA->indexOf(f.TBS3)));
    digita(f.RIGHE->NDETT, QString::number(n));
    f.RIGHE->DESCOD->setFocus();
}

void conferma(TFPROD_ORDINI_DOCUMENTO& f)
{
    // The form can refuse the change of page, so the button is clicked only if the last page
    // really came up. A caller must therefore look at the form or the registers to know whether
    // the delivery went through.
    f.PCBOLLA->setCurrentWidget(f.TBS5);
    if (f.PCBOLLA->currentWidget() == f.TBS5)
        click(f.BCONF);
}

// A case of a table in a folder of its own: the orders seeded, the form handed
// over in `modo`, the customer picked, the orders ticked, the print off; then
// `azione` with the messages shown so far, the form closed when it stayed open.
void consegnaInCartellaNuova(std::int32_t modo, std::initializer_list<int> ordini,
                             const std::function<void(TFPROD_ORDINI_DOCUMENTO&, const TempFolder&, MessageScript&)>& azione)
{
    // Declared first, so destroyed last: the scripts and the forms are gone before the folder is.
    // The fixture's own folder stays untouched by the case.
    TempFolder cartella;
    semina();
    MessageScript avvisi;
    // The messages are not expected one by one here; azione receives the script and searches the
    // texts collected so far.
    avvisi.allowUnscripted();
    DialogScript script;
    script.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        intestazione(script, f);
        for (const int ordine : ordini)
            spunta(f, ordine);
        f.cstampa->setChecked(false);
        azione(f, cartella, avvisi);
        // A refused delivery leaves the form open, and it has to be closed for consegna() to
        // return.
        if (f.isVisible())
            f.reject();
    });
    consegna(modo);
    // The next case of a table must open a new form, not one that still holds the customer and
    // ticks of this case.
    ui::destroyForms();
}

// Each test gets its own folder, freshly seeded, and two scripts that answer the dialogs and
// collect the messages. The forms are registered before anything is opened by name, and TearDown
// destroys them while the folder and the scripts still exist, since members are destroyed after
// it.
class EvasioneOrdini : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(EvasioneOrdini, OffersTheOpenOrdersOfACustomerAndTakesTheDestinationFromTheFirst)
{
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("DDT sede"));
        EXPECT_EQ(f.LTITOLO->text(), QStringLiteral("DDT sede"));
        EXPECT_EQ(f.BANTE->text(), QStringLiteral("Anteprima DDT"));
        EXPECT_EQ(f.cstampa->text(), QStringLiteral("Dopo la conferma stampa DDT"));
        // This note is only a proposal of the settings: once the customer is picked, the note of
        // the first order takes its place, as checked further down.
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Consegna al piano")); // IMPDDT.DAT
        // The proposed choice is stored with the document: the test of the registered DDT finds
        // the same 1 in STATO_DOCUMENTO.
        EXPECT_EQ(f.STADOC->itemIndex(), 1);
        EXPECT_FALSE(f.PCBOLLA->isTabVisible(f.PCBOLLA->indexOf(f.TBS4)));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        QStringList clienti;
        // The list is read inside the handler before the pick, because picking closes it.
        forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (int r = 0; r < l.LISTA->itemCount(); ++r)
                clienti << l.LISTA->itemText(r, 0);
            pickRecord(BIRRERIA_ROSSI)(l);
        });
        digita(f.DATDOC, QStringLiteral("20/03/2024"));
        digita(f.NUMDOC, QStringLiteral("1"));
        tick(*f.CANNOPREC);
        click(f.BLISTA);
        // Five open orders but two rows: the four of BIRRERIA ROSSI count as one customer.
        EXPECT_EQ(clienti.size(), 2);
        // The orders of the typed year come first and that of the year before last, although it is
        // the oldest. The order of BAR BIANCHI is absent.
        EXPECT_EQ(voci(f), "[ ] Ordine n° 1 del 01/03/2024 accantonato da: 0|"
                           "[ ] Ordine n° 2 del 05/03/2024 accantonato da: 0|"
                           "[ ] Ordine n° 3 del 06/03/2024 accantonato da: 10000|"
                           "[ ] Ordine n° 9 del 20/12/2023 accantonato da: 0");
        EXPECT_EQ(f.DESTIN->toPlainText(), QStringLiteral("CANTINA ROSSI\nVIA ROMA 1 - ASTI"));
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Scarico sul retro"));
        EXPECT_TRUE(f.EDESTIN->toPlainText().startsWith(QStringLiteral("VIA ROMA\n1\n14100\nASTI")));
        // The limit is inclusive: order 2 of 5 March stays and order 3 of 6 March goes. BTUTTI
        // only receives the focus and is not clicked, so leaving the date field is what refreshes
        // the list.
        digita(f.FINOAL, QStringLiteral("05/03/2024"));
        f.BTUTTI->setFocus();
        EXPECT_EQ(voci(f), "[ ] Ordine n° 1 del 01/03/2024 accantonato da: 0|"
                           "[ ] Ordine n° 2 del 05/03/2024 accantonato da: 0|"
                           "[ ] Ordine n° 9 del 20/12/2023 accantonato da: 0");
        f.reject();
    });
    consegna(CON_DDT);
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// An order stored without a delivery address (as orders were before their
// editor kept one) is delivered to the address its editor proposes for the
// customer, its default operating seat, with the order's destination lines.
TEST_F(EvasioneOrdini, AnOrderStoredWithoutADeliveryAddressTakesTheCustomersOwn)
{
    // The form takes the destination from the first order of the list, so the record changed here
    // must be that of order 1; the assertion guards against a different sequence in the register.
    const REC_DOCUMENTO primo = leggi<REC_DOCUMENTO>(registro(QStringLiteral("ORDINI"), ANNO)).at(0);
    ASSERT_EQ(primo.NUMERO, 1);
    const QString generali = FILE_DEL_DOCUMENTO(cartellaAnno(ANNO), QStringLiteral("ORDINI"), primo.ID, "DGD");
    REC_DATI_DOCUMENTO d = leggi<REC_DATI_DOCUMENTO>(generali).at(0);
    QStringList destinazione;
    for (const auto& riga : d.DESTINAZIONE)
        destinazione << riga.text();
    dati::SCRIVI_DESTINAZIONE(destinazione, {}, d); // the same lines, no delivery address
    files::writeRecords(generali, std::vector<REC_DATI_DOCUMENTO>{d});
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        intestazione(forms, f);
        EXPECT_EQ(f.DESTIN->toPlainText(), QStringLiteral("CANTINA ROSSI\nVIA ROMA 1 - ASTI"));
        // The seat of the customer is in Torino and the address saved by ordine() in Asti, so this
        // text can only come from the customer. The destination lines above still come from the
        // order.
        EXPECT_EQ(f.EDESTIN->toPlainText().toStdString(), "VIA PO\n2\n10100\nTORINO\nTO\nIT");
        f.reject();
    });
    consegna(CON_DDT);
}

TEST_F(EvasioneOrdini, MergesACodeAndLotAtTheFirstPriceKeepsTypedLinesAndRefusesTwoDeposits)
{
    messaggi.allowUnscripted();
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        intestazione(forms, f);
        spunta(f, 1);
        spunta(f, 2);
        // the returns merged too; the lines typed in the orders apart
        EXPECT_EQ(righe(), "BIONDA-33/L1:10+1-1@2|+2/:1+0-0@5|ROSSA-33/R1:3+0-0@3|+3/:1+0-0@10");
        EXPECT_EQ(f.NOTRIF->toPlainText(), QStringLiteral("ORD. N. 1 - ORD. N. 2 - "));
        // One flag for each entry of the list in its own sequence, here orders 1, 2, 3 and 9. The
        // call composes the lines again, with the same choice as the ticks, so the form and the
        // files still agree after it.
        EXPECT_EQ(dati::COMPONI_ORDINI({true, true, false, false}).deposito, 0);

        // an order line: its price edited, its quantities read only, not deletable
        mostraRiga(f, 1);
        EXPECT_TRUE(f.RIGHE->QUANTI->isReadOnly());
        EXPECT_TRUE(f.RIGHE->BCADE->isHidden());
        EXPECT_EQ(f.RIGHE->Label_QUANTITA->text(),
                  QStringLiteral("(le quantità e gli omaggi possono essere modificate solo nell'ordine)"));
        // The comma is the decimal sign of the field; the line is stored with 2.2, which the
        // comparisons below look for to see that the edit is kept.
        digita(f.RIGHE->IMPORT, QStringLiteral("2,2"));
        chooseItem(*f.RIGHE->ALIIVA, 0);
        click(f.RIGHE->BCONFdett);
        // a line typed here
        mostraRiga(f, 5);
        // There are four lines, so row 5 is a new one. Its code is "-" and the row number, against
        // the "+" of lines typed in the order editor, which tells the two origins apart in the
        // results.
        digita(f.RIGHE->DESCOD, QStringLiteral("Imballo"));
        chooseItem(*f.RIGHE->ALIIVA, 0);
        digita(f.RIGHE->QUANTI, QStringLiteral("2"));
        digita(f.RIGHE->IMPORT, QStringLiteral("1"));
        click(f.RIGHE->BCONFdett);
        const REC_DETTAGLIO nuova = leggi<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).back();
        EXPECT_EQ(nuova.CODICE.text().trimmed(), QStringLiteral("-5"));
        EXPECT_EQ(nuova.TIPO_ARTICOLO, 4);

        // another order of the same deposit: the edit and the typed line stay
        spunta(f, 9);
        // Order 9 holds 2 of ROSSA-33 lot R1, so that line grows from 3 to 5 and no line is added;
        // the typed line stays last, still in row 5.
        EXPECT_EQ(righe(), "BIONDA-33/L1:10+1-1@2.2|+2/:1+0-0@5|ROSSA-33/R1:5+0-0@3|+3/:1+0-0@10|-5/:2+0-0@1");
        // an order of the shop: the error, no line of an order, nothing to mark
        spunta(f, 3);
        // Order 3 was set aside from 10000 and the others from 0. The release goes back to a
        // single deposit, so the mixed choice empties both the order lines and the list of orders
        // to mark, leaving a confirmation nothing to deliver.
        EXPECT_EQ(messaggi.texts().back(),
                  QStringLiteral("ERRORE! Sono stati selezionati ordini con merce accantonata da magazzini diversi"));
        EXPECT_EQ(righe(), "-5/:2+0-0@1");
        EXPECT_TRUE(leggi<REC_DOCUMENTO>(dati::FILE_DAEVADERE()).empty());
        f.cstampa->setChecked(false);
        conferma(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(messaggi.texts().contains(QStringLiteral("Seleziona almeno un ordine")));
        // A register that was never made and one without records are both accepted: either way no
        // document was registered.
        EXPECT_FALSE(files::fileExists(registro("DDT", ANNO)) && !leggi<REC_DOCUMENTO>(registro("DDT", ANNO)).empty());

        // The tick of order 3 comes off and the choice is valid again. The price of 2.2 is back
        // too, so an edit outlives a composition that ended in the error.
        spunta(f, 3);
        EXPECT_EQ(righe(), "BIONDA-33/L1:10+1-1@2.2|+2/:1+0-0@5|ROSSA-33/R1:5+0-0@3|+3/:1+0-0@10|-5/:2+0-0@1");
        // the typed line: its quantity changed, then deleted
        mostraRiga(f, 5);
        EXPECT_FALSE(f.RIGHE->QUANTI->isReadOnly());
        EXPECT_FALSE(f.RIGHE->BCADE->isHidden());
        digita(f.RIGHE->QUANTI, QStringLiteral("3"));
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(leggi<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).back().QUANTITA, 3);
        mostraRiga(f, 5);
        click(f.RIGHE->BCADE);
        EXPECT_EQ(righe(), "BIONDA-33/L1:10+1-1@2.2|+2/:1+0-0@5|ROSSA-33/R1:5+0-0@3|+3/:1+0-0@10");
        f.reject();
    });
    consegna(CON_DDT);
}

TEST_F(EvasioneOrdini, TheDdtReleasesTheGoodsRegistersMarksTheOrdersAndPrintsOnce)
{
    // Both are taken before the delivery, so that the expected files can be built from them: the
    // journal as it was plus the new movements, the register as it was plus the marks.
    const auto ordiniPrima = leggi<REC_DOCUMENTO>(registro("ORDINI", ANNO));
    const QByteArray giornaleOrdini = readBytes(FILE_MOVIMENTI(QStringLiteral("2024"), 30000));
    int anteprime = 0;
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        intestazione(forms, f);
        spunta(f, 1);
        spunta(f, 2);
        // the preview of the draft writes nothing
        int bozze = 0;
        // The whole set of data files is compared around the preview, which catches a draft that
        // registers, moves stock or uses up a number.
        const auto prima = dataFiles(cartella.path());
        closePreviews(forms, 1, &bozze);
        click(f.BANTE);
        EXPECT_EQ(bozze, 1);
        EXPECT_TRUE(dataFiles(cartella.path()) == prima);
        // The print option was left on, so the confirmation opens one preview; the answer must be
        // queued before the click, and the counter shows that it came up exactly once.
        closePreviews(forms, 1, &anteprime);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    consegna(CON_DDT);
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(anteprime, 1);

    const auto ddt = leggi<REC_DOCUMENTO>(registro("DDT", ANNO));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(ddt[0].NUMERO, 1);
    EXPECT_EQ(ddt[0].TIPO, 2);
    EXPECT_EQ(ddt[0].MAGAZZINO_SCARICO, 0);
    EXPECT_EQ(ddt[0].STATO_DOCUMENTO, 1); // "CON importi", as the DDT settings propose
    // The two merged lines of beer and the two typed in the orders; unlike the journals, the
    // stored document also keeps the lines without stock.
    EXPECT_EQ(leggi<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(2024), "DDT", ddt[0].ID, "DTT")).size(), 4u);

    // the release pair of each stocked line, byte for byte, after the set-aside
    const auto rilascio = [](std::int32_t id, const char* codice, const char* lotto, double quantita, double scadenza,
                             char direzione) {
        return record<REC_ARTICOLO>(id, [&](REC_ARTICOLO& m) {
            m.TIPO_ARTICOLO = 5;
            m.QUANTITA = quantita;
            m.SCADENZA = scadenza;
            m.DATA = MARZO_20;
            m.TIPO_MOVIMENTO = 18;
            m.CODICE.setText(QString::fromLatin1(codice));
            m.LOTTO.setText(QString::fromLatin1(lotto));
            m.UNITA_MISURA.setText(QStringLiteral("PZ"));
            m.DESCRIZIONE.setText(QStringLiteral("storno merce accantonata per ordine a: BIRRERIA ROSSI"));
            m.EAN13.setText(QString(QLatin1Char(direzione)));
        });
    };
    // Ids 6 and 7 follow the five movements of the seeded orders. There is one release per merged
    // line, not per order: 10 + 1 - 1 = 10 of L1, which covers the 3 and 7 set aside.
    EXPECT_EQ(readBytes(FILE_MOVIMENTI(QStringLiteral("2024"), 30000)),
              giornaleOrdini
                  + byte(std::vector<REC_ARTICOLO>{rilascio(6, "BIONDA-33", "L1", 10, giorno(2027, 6, 30), 'S'),
                                                   rilascio(7, "ROSSA-33", "R1", 3, giorno(2027, 6, 30), 'S')}));
    // The number after "#" is that of the document, 0 for a release. The release enters deposit 0
    // before the DDT takes the same quantities out, so the delivery leaves its stock as the orders
    // had left it.
    EXPECT_EQ(movimentiDeiDocumenti(0, ANNO), "17S BIONDA-33/L1:3#1|17S ROSSA-33/R1:5#4|17S BIONDA-33/L1:7#2|17S ROSSA-33/R1:3#2|"
                            "18C BIONDA-33/L1:10#0|18C ROSSA-33/R1:3#0|2S BIONDA-33/L1:10#1|2S ROSSA-33/R1:3#1");
    // what the delivered orders set aside is back to 0; the others' stays
    EXPECT_EQ(lottiDelDeposito(30000), "BIONDA-33/L1:0|BIONDA-33/S1:2|ROSSA-33/R1:7");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:20|ROSSA-33/R1:10");

    // the two orders marked in place, the others as they were
    auto attesi = ordiniPrima;
    // Number and date of the DDT are the only fields allowed to change, and only in two records;
    // the byte comparison shows a change in any other field or in the sequence.
    for (REC_DOCUMENTO& o : attesi)
        if (o.NUMERO == 1 || o.NUMERO == 2) {
            o.NUMERO_COLLEGATO = 1;
            o.DATA_COLLEGATA = MARZO_20;
        }
    EXPECT_EQ(readBytes(registro("ORDINI", ANNO)), byte(attesi));
    // Id 1 is order 1. The mark goes in front of the reference the order already had, with nothing
    // between them.
    const auto generali = leggi<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(2024), "ORDINI", 1, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].RIFERIMENTI.text().trimmed(),
              QStringLiteral("ORDINE EVASO CON DDT n. 1 del 20/03/2024rif. telefonico"));
}

TEST_F(EvasioneOrdini, AnOrderOfLastYearIsReleasedInTheDeliveryYearAndMarkedInItsOwn)
{
    // The journal of 2023 and the order register of 2024 must both stay as they are: the goods are
    // released in the year of the delivery, while the mark goes to the year of the order.
    const QByteArray giornale2023 = readBytes(FILE_MOVIMENTI(QStringLiteral("2023"), 30000));
    const QByteArray ordini2024 = readBytes(registro("ORDINI", ANNO));
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        intestazione(forms, f);
        spunta(f, 9);
        f.cstampa->setChecked(false);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    consegna(CON_XAB);
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(readBytes(FILE_MOVIMENTI(QStringLiteral("2023"), 30000)), giornale2023);
    EXPECT_NE(movimentiDeiDocumenti(30000, ANNO).find("18S ROSSA-33/R1:2#0"), std::string::npos) << movimentiDeiDocumenti(30000, ANNO);
    // The two movements are sought as one piece of text, which also fixes their sequence: the
    // goods come back to the deposit first, then the document of type 1 takes them out.
    EXPECT_NE(movimentiDeiDocumenti(0, ANNO).find("18C ROSSA-33/R1:2#0|1S ROSSA-33/R1:2#1"), std::string::npos) << movimentiDeiDocumenti(0, ANNO);
    EXPECT_EQ(leggi<REC_DOCUMENTO>(registro("XAB", ANNO)).size(), 1u);
    EXPECT_EQ(readBytes(registro("ORDINI", ANNO)), ordini2024);
    const auto ordine9 = leggi<REC_DOCUMENTO>(registro("ORDINI", 2023));
    ASSERT_EQ(ordine9.size(), 1u);
    EXPECT_EQ(ordine9[0].NUMERO_COLLEGATO, 1);
    EXPECT_DOUBLE_EQ(ordine9[0].DATA_COLLEGATA, MARZO_20);
    const auto generali = leggi<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(2023), "ORDINI", 1, "DGD"));
    EXPECT_TRUE(generali[0].RIFERIMENTI.text().startsWith(QStringLiteral("ORDINE EVASO CON XAB n. 1 del 20/03/2024")));
}

TEST_F(EvasioneOrdini, TheAccompanyingInvoiceChecksItsEInvoicePageAndWritesItsPdf)
{
    messaggi.allowUnscripted();
    int anteprime = 0;
    forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Fattura Accompagnatoria su CARTA SEMPLICE - merce accantonata già ordinata"));
        EXPECT_TRUE(f.PCBOLLA->isTabVisible(f.PCBOLLA->indexOf(f.TBS4)));
        EXPECT_TRUE(f.STADOC->isHidden());
        intestazione(forms, f);
        // Proposed from the customer, and found again below in CODICE_DESTINATARIO of the
        // registered invoice.
        EXPECT_EQ(f.CODELE->text(), QStringLiteral("ABC1234"));
        spunta(f, 1);
        // A document type the page does not accept: the form must stay open on the e-invoice page
        // with nothing registered, and the same form must then go through once the type is
        // corrected.
        f.TIPDOC->setText(QStringLiteral("TD99"));
        conferma(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TBS4);
        EXPECT_TRUE(leggi<REC_DOCUMENTO>(registro("FATTURE_ACC", ANNO)).empty());
        f.TIPDOC->setText(QStringLiteral("TD01"));
        closePreviews(forms, 1, &anteprime);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    consegna(CON_FATTURA);
    EXPECT_EQ(anteprime, 1);
    const auto fatture = leggi<REC_DOCUMENTO>(registro("FATTURE_ACC", ANNO));
    ASSERT_EQ(fatture.size(), 1u);
    EXPECT_EQ(fatture[0].TIPO, 5);
    // The choice of STADOC is hidden for an invoice, and the state is stored as 0 and not as the 1
    // proposed for a DDT.
    EXPECT_EQ(fatture[0].STATO_DOCUMENTO, 0);
    EXPECT_EQ(fatture[0].CODICE_DESTINATARIO.text().trimmed(), QStringLiteral("ABC1234"));
    // The file name holds the document number and the customer's name, with the space turned into
    // an underscore.
    const QString pdf = joinPath(cartellaAnno(2024), QStringLiteral("PDF/FACC_NFS_1-BIRRERIA_ROSSI.PDF"));
    ASSERT_TRUE(files::fileExists(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("BIRRERIA ROSSI")));
    EXPECT_EQ(leggi<REC_DOCUMENTO>(registro("ORDINI", ANNO))[0].NUMERO_COLLEGATO, 1);
    const auto generali = leggi<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(2024), "ORDINI", 1, "DGD"));
    EXPECT_TRUE(generali[0].RIFERIMENTI.text().startsWith(QStringLiteral("ORDINE EVASO CON FAT. ACC. n. 1 del ")));
}

// A delivery place without its address: a transport document is registered
// after the warning, an invoice, which needs it for its e-invoice, is refused.
TEST_F(EvasioneOrdini, AMissingDeliveryAddressOnlyWarnsATransportDocumentAndStopsAnInvoice)
{
    const struct {
        const char* nome;
        std::int32_t modo;
        const char* registroDocumento;
        // The same missing address has opposite outcomes by kind, so the table carries the result
        // expected with the register to look in.
        bool registrato;
    } casi[] = {{"DDT", CON_DDT, "DDT", true}, {"fattura", CON_FATTURA, "FATTURE_ACC", false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The case gets a new folder, so the register can hold only the document of this case and
        // a size of 1 or 0 is conclusive.
        consegnaInCartellaNuova(caso.modo, {1}, [&](TFPROD_ORDINI_DOCUMENTO& f, const TempFolder&, MessageScript& avvisi) {
            f.EDESTIN->clear();
            conferma(f);
            EXPECT_EQ(f.isVisible(), !caso.registrato);
            const QStringList testi = avvisi.texts();
            const auto avvisiIndirizzo = std::count_if(testi.begin(), testi.end(), [](const QString& t) {
                return t.startsWith(QStringLiteral("dati anagrafici obbligatori ma mancanti:"));
            });
            // a transport document is warned once, though every page check runs the party check
            if (caso.registrato)
                EXPECT_EQ(avvisiIndirizzo, 1) << testi.join(QLatin1Char('|')).toStdString();
            else
                EXPECT_GE(avvisiIndirizzo, 1) << testi.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(leggi<REC_DOCUMENTO>(registro(caso.registroDocumento, ANNO)).size(), caso.registrato ? 1u : 0u);
        });
    }
}

// An order deleted, or delivered on another workstation, after it was ticked.
TEST_F(EvasioneOrdini, AnOrderGoneOrDeliveredElsewhereRefusesTheWholeDelivery)
{
    const struct {
        const char* nome;
        std::function<void()> altrove;
    } casi[] = {
        {"cancellato",
         [] {
             // Index 1 is order 2, the second one saved. The deletion is given the order in
             // DOCUMENTO_CORRENTE and its stored lines in DAMODIFICARE.DAT, so both are loaded
             // before the call.
             DOCUMENTO_CORRENTE = leggi<REC_DOCUMENTO>(registro("ORDINI", ANNO))[1];
             files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")),
                                 leggi<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(2024), "ORDINI", 2, "DTT")));
             ASSERT_TRUE(CANCELLA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
         }},
        {"evaso altrove",
         [] {
             auto ordini = leggi<REC_DOCUMENTO>(registro("ORDINI", ANNO));
             // Any number other than 0 marks the order as delivered; 7 differs from the 1 this
             // form would write, so the two could not be confused.
             ordini[1].NUMERO_COLLEGATO = 7;
             ordini[1].DATA_COLLEGATA = MARZO_6;
             files::writeRecords(registro("ORDINI", ANNO), ordini);
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        consegnaInCartellaNuova(CON_DDT, {1, 2},
                                [&](TFPROD_ORDINI_DOCUMENTO& f, const TempFolder& cartella, MessageScript& avvisi) {
                                    // The change made elsewhere comes before the snapshot: the
                                    // comparison then covers only what the confirmation does, and
                                    // the deletion or the other delivery must itself remain.
                                    caso.altrove();
                                    const auto prima = dataFiles(cartella.path());
                                    conferma(f);
                                    EXPECT_TRUE(f.isVisible());
                                    // Order 1 is still open, yet it is not delivered alone: one
                                    // order no longer available stops the whole document before
                                    // any file changes.
                                    EXPECT_TRUE(avvisi.texts().contains(QStringLiteral(
                                        "Ordine n. 2 del 05/03/2024 già evaso o cancellato: consegna non registrata")))
                                        << avvisi.texts().join(QLatin1Char('|')).toStdString();
                                    EXPECT_TRUE(dataFiles(cartella.path()) == prima);
                                });
    }
}

TEST_F(EvasioneOrdini, AFailingWriteLeavesEveryFileAsItWas)
{
    const auto seme = [] {
        semina();
        // the registers the form reads (and makes) as it opens and as the date is typed
        for (const int anno : {QDate::currentDate().year(), 2024}) {
            files::ensureFolderTree(joinPath(cartellaAnno(anno), QStringLiteral("DDT")));
            files::writeRecords(registro("DDT", anno), std::vector<REC_DOCUMENTO>{});
        }
    };
    // The function runs once for each failing step and returns how many write steps it saw. Each
    // run registers the forms and destroys them at its end, so a form left by a failed
    // confirmation does not reach the next run.
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        int passi = 0;
        DialogScript script;
        script.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& f) {
            activate(f);
            intestazione(script, f);
            spunta(f, 1);
            spunta(f, 2);
            f.cstampa->setChecked(false);
            // The last page is opened outside the count, so that only the writes of the click
            // itself are made to fail; conferma() would mix in the page checks.
            f.PCBOLLA->setCurrentWidget(f.TBS5);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            // With a failed write the delivery is not registered and the form stays up; it is
            // closed here so that the run can end and the files be compared.
            if (f.isVisible())
                f.reject();
        });
        consegna(CON_DDT);
        ui::destroyForms();
        return passi;
    });
}

// The delivery as the confirmation runs it, killed before each call that changes
// a file: the next start leaves every file as before it, or as after it.
TEST_F(EvasioneOrdini, AKillAtAnyCallLeavesTheDeliveryWholeOrNotAtAll)
{
    // No form takes part, so the seed does its work in the sequence the delivery needs: gather the
    // orders, list those of the customer, empty the file of kept lines, compose the ticked ones,
    // then fill the globals of the document.
    const auto seme = [] {
        semina();
        dati::RACCOGLI_ORDINI(MARZO_20, true);
        dati::ELENCA_ORDINI(BIRRERIA_ROSSI, MARZO_20);
        files::writeRecords(dati::FILE_APPO_DETTAGLI(), std::vector<REC_DETTAGLIO>{});
        // The flags follow the list of the customer, so this is orders 1 and 2. Both come from
        // deposit 0, the value given to DEPOSITO_DOCUMENTO below.
        dati::COMPONI_ORDINI({true, true, false, false});
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        DOCUMENTO = documento(0, 5, MARZO_20, [](REC_DOCUMENTO& d) {
            d.TIPO = CON_DDT;
            d.CODICE_DITTA = BIRRERIA_ROSSI;
            d.RAGIONE_SOCIALE.setText(QStringLiteral("BIRRERIA ROSSI"));
            d.MAGAZZINO_CARICO = -1;
        });
        DATI_DOCUMENTO = datiDocumento();
        DEPOSITO_DOCUMENTO = 0;
    };
    // The result is the number of calls at which the delivery was killed. The lower bound keeps
    // the test from passing when hardly any call was reached.
    EXPECT_GT(expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(seme, [] { return dati::EVADI_ORDINI(); }), 10);
}

// "Emette documento per la consegna Ordine ": the kind asked first, the delivery
// opened on a new document of that kind with empty work files; abandoned, nothing.
TEST_F(EvasioneOrdini, TheMenuAsksTheKindAndOpensTheDeliveryOfThatKind)
{
    constexpr int AZIONE_CONSEGNA = 289;
    const struct {
        int voce;
        std::int32_t modo;
    } casi[] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.voce);
        // Two blank records in each file, so that finding them empty later proves that the chooser
        // cleared them.
        for (const char* file : {"DETTAGLI.DAT", "DAMODIFICARE.DAT", "GIACENZE.DAT"})
            files::writeRecords(FILE_TEMP(QString::fromLatin1(file)), std::vector<REC_DETTAGLIO>(2));
        // Both start from values no case expects, so if the delivery form never opens the
        // comparisons after the action fail.
        std::int32_t modo = 0;
        std::size_t righe = 99;
        forms.then<TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO>([&](TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(),
                      QStringLiteral("Documento di trasporto per la consegna dell'ordine di merce accantonata"));
            EXPECT_EQ(f.RTIPO->itemIndex(), 0);
            chooseOption(*f.RTIPO, c.voce);
            // Queued from inside the chooser's handler, before the confirmation that opens the
            // second form. Mode and files are read while that form is open, before its closing
            // could change them.
            forms.then<TFPROD_ORDINI_DOCUMENTO>([&](TFPROD_ORDINI_DOCUMENTO& d) {
                modo = MODO;
                righe = 0;
                for (const char* file : {"DETTAGLI.DAT", "DAMODIFICARE.DAT", "GIACENZE.DAT"})
                    righe += files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QString::fromLatin1(file))).size();
                d.reject();
            });
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_CONSEGNA));
        EXPECT_EQ(modo, c.modo);
        EXPECT_EQ(righe, 0u);
        // The delivery was abandoned, so the current document must still be a new one, without an
        // id from a register.
        EXPECT_EQ(DOCUMENTO_CORRENTE.ID, 0);
    }

    // an editor opened now would meet no handler and fail the test
    forms.then<TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO>(
        [](TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO& f) { click(f.BABBANDONA); });
    // Leaving the chooser must end the action there: only the handler of the chooser is queued.
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_CONSEGNA));
}

} // namespace test_evasione
