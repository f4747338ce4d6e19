// The accompanying invoice from the menus "Nuova Fat.Acc. su carta fiscale",
// "... su carta semplice Sede" and "... Fuori Sede": each kind on its caption,
// register and stock; the delivery place the customer gives; the lines bound by
// their lot, the typed lines free; the line order, the summary; the save that
// unloads the lots and previews once; the modification that gives the lot back
// first; a delivery place without postcode; a failed write at any step.

#include "sales/UFAT_ACCOMPAGNATORIA.h"
#include "sales/UCAMBIA_SEQUENZA.h"
#include "sales/UFAT_INCASSI_DATI.h"
#include "sales/UFORMS_SALES.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using files::joinPath;

namespace test_fattura_accompagnatoria {

constexpr int AZIONE_FISCALE = 126;    // "Nuova Fat.Acc. su carta fiscale"
constexpr int AZIONE_SEDE = 143;       // "Nuova Fat.Acc. su carta semplice Sede"
constexpr int AZIONE_FUORI_SEDE = 151; // "Nuova Fat.Acc. su carta semplice Fuori Sede"
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr std::int32_t ENOTECA_VERDI = 3;
constexpr std::int32_t TRATTORIA_GIALLI = 5;
constexpr int RIGA_BIONDA = 1; // the grid rows of the main warehouse's candidates

// Writes the starting files again over whatever a test left and resets the print mode, which is a
// global. The test of failed writes relies on this to begin each run from the same state.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("fattura_accompagnatoria.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
}

// New invoices carry today's date, so the tests follow the calendar instead of a fixed year; the
// folder, the register and the journal paths all derive from this value.
int anno()
{
    return QDate::currentDate().year();
}

QString cartellaAnno()
{
    return joinPath(CARTELLA_BASE, QString::number(anno()));
}

// The folder name selects the register: FATTURE_ACC serves the seat, and a deposit has its own
// with its number appended, as FATTURE_ACC_20000. Each one numbers its invoices separately.
QString registro(const QString& cartella)
{
    return joinPath(joinPath(cartellaAnno(), cartella), QStringLiteral("REGISTRO.DAT"));
}

// The register of today's year, which the form reads (and makes) as it opens.
void registroDellAnno()
{
    // The folder comes first because the register is written inside it. With the empty register
    // already there, a comparison of the data files before and after a test is not upset by the
    // form creating it.
    files::ensureFolderTree(joinPath(cartellaAnno(), QStringLiteral("FATTURE_ACC")));
    files::writeRecords(registro(QStringLiteral("FATTURE_ACC")), std::vector<REC_DOCUMENTO>{});
}

// "<kind><direction> <code>/<lot>:<quantity>" of a journal of this year.
std::string movimenti(std::int32_t deposito)
{
    QStringList out;
    const QString percorso = FILE_MOVIMENTI(QString::number(anno()), deposito);
    if (!QFile::exists(percorso))
        return {};
    // The direction is the first byte of the EAN13 field, so a sale of 4 from the seat reads "5S
    // BIONDA-33/L1:4". A journal that does not exist gives an empty string above, which a test
    // sees as no movements.
    for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(percorso))
        out << QStringLiteral("%1%2 %3/%4:%5")
                   .arg(m.TIPO_MOVIMENTO)
                   .arg(QString::fromLatin1(m.EAN13.bytes().substr(0, 1)))
                   .arg(m.CODICE.text().trimmed(), m.LOTTO.text().trimmed())
                   .arg(m.QUANTITA);
    return out.join(QLatin1Char('|')).toStdString();
}

// The customer picked on "Destinatario".
void destinatario(DialogScript& forms, TFFAT_ACCOMPAGNATORIA& f, std::int32_t cliente = BIRRERIA_ROSSI)
{
    enterRecipientPage(forms, f, cliente);
}

// Lines are counted from 1. The typed quantity is judged when BCONFdett is clicked: a refusal
// shows a message and leaves the stored line with its former quantity.
void quantitaRiga(TFFAT_ACCOMPAGNATORIA& f, int n, const QString& quantita)
{
    showLine(f, n);
    typeInField(f.RIGHE->QUANTI, quantita);
    click(f.RIGHE->BCONFdett);
}

// A new invoice of the seat: customer 1, 4 of the lot of 10 of BIONDA.
void componi(DialogScript& forms, TFFAT_ACCOMPAGNATORIA& f, const QString& quantita = QStringLiteral("4"))
{
    destinatario(forms, f);
    // ASSERT_TRUE returns from this helper only, so if the page cannot be entered no quantity is
    // typed, but the calling test still goes on to its next statement.
    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
    quantityFromGrid(forms, f, RIGA_BIONDA, quantita);
}

// The saved invoice 1 of the seat opened for a modification, as the transport
// chooser hands it over.
void apriSalvata()
{
    // The globals are set before the form is shown because the form starts from them. The first
    // record of the register is taken without a check, so an invoice must have been saved
    // beforehand, as salvaNuova does.
    MODO = 5;
    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("FATTURE_ACC")))[0];
    DOCUMENTO = DOCUMENTO_CORRENTE;
    // The year is set from the invoice's own date before CARTELLA_ANNO is used to find its general
    // data and its lines.
    IMPOSTA_ANNO(DOCUMENTO_CORRENTE.DATA);
    DATI_DOCUMENTO = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_ACC", DOCUMENTO_CORRENTE.ID, "DGD"))[0];
    // The saved lines are copied into the working file of the document, so the editor changes that
    // copy and the invoice's own DTT file stays as it was until the save.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(
                                                       CARTELLA_ANNO, "FATTURE_ACC", DOCUMENTO_CORRENTE.ID, "DTT")));
    // The script for this form must already be queued when the call is made; the tests therefore
    // write their steps with then() first and call apriSalvata after them.
    MOSTRA_FORM(QStringLiteral("FFAT_ACCOMPAGNATORIA"));
}

class FatturaAccompagnatoria : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_SALES();
        semina();
    }
    // Forms are destroyed here, while the fixture's members still exist: TearDown runs before the
    // fixture's destructor, so no form outlives the folder or the scripts.
    void TearDown() override { ui::destroyForms(); }

    // A new invoice of the seat saved: customer 1, 6 of the lot of 10.
    void salvaNuova()
    {
        useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
            componi(forms, f, QStringLiteral("6"));
            // With the print box off no preview opens, so the callers need not queue an answer for
            // one.
            f.cstampa->setChecked(false);
            confirmOnSummary(f);
        });
    }

    // Members are destroyed in reverse order, so the folder, declared first, goes last, after both
    // scripts.
    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(FatturaAccompagnatoria, EachKindOpensOnItsCaptionRegisterAndStock)
{
    // the deposit's register already holds its invoice 7
    files::ensureFolderTree(joinPath(cartellaAnno(), QStringLiteral("FATTURE_ACC_20000")));
    // Invoice 7 in the deposit's register makes the next number there 8, while the seat, whose
    // register is empty, still offers 1. The two expectations together prove that the numbering is
    // kept per register.
    files::writeRecords(registro(QStringLiteral("FATTURE_ACC_20000")),
                        std::vector<REC_DOCUMENTO>{documento(1, 7, files::dayCountFromDate(QDate::currentDate()) - 1,
                                                             [](REC_DOCUMENTO& d) { d.TIPO = 6; })});
    struct Caso {
        int azione;
        // An empty value means that the action asks for no deposit; otherwise this is the one
        // chosen in the picker. It also gives the expected DEPOSITO_DOCUMENTO, where empty counts
        // as 0, the main warehouse.
        std::optional<std::int32_t> deposito;
        QString titolo;
        QString numero;
        // The format is "code/lot:available=taken", joined by bars. TRASPORTO has no lot and no
        // stock, yet it is offered in every case.
        std::string candidati;
    };
    const Caso casi[] = {
        {AZIONE_FISCALE, std::nullopt,
         QStringLiteral("Fattura Accompagnatoria su CARTA FISCALE - merce in uscita dal magazzino principale"),
         QStringLiteral("1"), "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0"},
        {AZIONE_SEDE, std::nullopt,
         QStringLiteral("Fattura Accompagnatoria su CARTA SEMPLICE - merce in uscita dalla sede"), QStringLiteral("1"),
         "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0"},
        {AZIONE_FUORI_SEDE, 20000,
         QStringLiteral("Fattura Accompagnatoria su CARTA SEMPLICE fuori sede da: TENTATA VENDITA"),
         QStringLiteral("8"), "ROSSA-33/V1:12=0|TRASPORTO/:0=0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo.toStdString());
        useFromMenu<TFFAT_ACCOMPAGNATORIA>(
            forms, c.azione,
            [&](TFFAT_ACCOMPAGNATORIA& f) {
                EXPECT_EQ(f.windowTitle(), c.titolo);
                EXPECT_EQ(f.LTITOLO->text(), c.titolo);
                EXPECT_EQ(f.NUMDOC->text(), c.numero);
                EXPECT_EQ(DEPOSITO_DOCUMENTO, c.deposito.value_or(0));
                EXPECT_EQ(righeGriglia(), c.candidati);
                QStringList pagine;
                // The object names do not follow the order of the tabs: TabSheet4 is page 1 and
                // TabSheet2 is page 2. Calls to selectPage use the position, while
                // setCurrentWidget uses the object, so moving a tab affects only the former.
                for (int i = 0; i < f.PCBOLLA->count(); ++i)
                    pagine << f.PCBOLLA->widget(i)->objectName() + QLatin1Char('=') + f.PCBOLLA->tabText(i);
                EXPECT_EQ(pagine.join(QLatin1Char('|')).toStdString(),
                          "TabSheet1=Dati Generali|TabSheet4=Destinatario|TabSheet2=Dettagli |"
                          "TabSheet5=Fattura elettronica|TabSheet3=Riepilogo - Conferma");
                EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("Vendita"));
                EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Merce resa franco destino"));
                // The list has its two choices but nothing is preselected, so the user has to
                // choose the carriage terms.
                EXPECT_EQ(f.TPORTO->currentText(), QString());
                EXPECT_EQ(f.TPORTO->itemText(0) + QLatin1Char('|') + f.TPORTO->itemText(1),
                          QStringLiteral("FRANCO|ASSEGNATO"));
                EXPECT_EQ(f.AMEZZO->count(), 2);
                EXPECT_EQ(f.VETTOR->itemText(0), QStringLiteral("TRASPORTI ALPI"));
                EXPECT_EQ(f.DATSPE->text(), f.DATDOC->text());
                EXPECT_TRUE(f.cstampa->isChecked());
                EXPECT_FALSE(f.CPAGAMENTO->isChecked());
            },
            {.picked = c.deposito});
    }
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaAccompagnatoria, TheDeliveryPlaceIsTheDefaultSeatElseTheLastElseTheCustomer)
{
    struct Caso {
        std::int32_t cliente;
        const char* destinazione;
        const char* resa;
    };
    const Caso casi[] = {
        {BIRRERIA_ROSSI, "PUNTO VENDITA\nPIAZZA ALFIERI 4\n14100 ASTI AT", "PIAZZA ALFIERI\n4\n14100\nASTI\nAT\nIT"},
        {2, "DEPOSITO B\nVIA B 2\n20100 MILANO MI", "VIA B\n2\n20100\nMILANO\nMI\nIT"},
        {ENOTECA_VERDI, "ENOTECA VERDI\nDI LUCA VERDI\nVIA ROMA 1\n14100 ASTI AT\nTel. 0141 123456",
         "VIA ROMA\n1\n14100\nASTI\nAT\nIT"},
    };
    useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
        destinatario(forms, f);
        EXPECT_EQ(f.SCONTB->text(), QStringLiteral("5"));
        EXPECT_EQ(f.SCONTA->text(), QString()) << "a discount of 0 is blank";
        // All customers are picked in the same open form, so each pick must replace the whole text
        // of the one before. Customer 2 has three lines and the next has five, and nothing of the
        // former may remain.
        for (const Caso& c : casi) {
            pickCustomer(forms, f, c.cliente);
            EXPECT_EQ(f.DESTIN->toPlainText().toStdString(), c.destinazione) << c.cliente;
            EXPECT_EQ(f.EDESTIN->toPlainText().toStdString(), c.resa) << c.cliente;
        }
        // advance payment: due on the invoice date
        typeInField(f.DTSCPG, QStringLiteral("31/12/2030"));
        tick(*f.PAGANT);
        EXPECT_EQ(f.DTSCPG->text(), f.DATDOC->text());
        // a seat picked as delivery place
        forms.then<TFLISTVIEW>(pickRecord(1));
        // Picking the customer again brings back its default place, PUNTO VENDITA; the button then
        // puts the chosen seat in its stead, so a manual choice wins over the default.
        pickCustomer(forms, f, BIRRERIA_ROSSI);
        click(f.BDESTIN);
        EXPECT_EQ(f.DESTIN->toPlainText().toStdString(), "MAGAZZINO NORD\nVIA PO 2\n10100 TORINO TO");
        // what leaves the page is what the page shows
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        // The controls are copied into DATI_DOCUMENTO when the page is left, so the global is read
        // only after the change of page. The chosen seat must have reached both the paper lines
        // and the e-invoice fields.
        EXPECT_EQ(DATI_DOCUMENTO.DESTINAZIONE[0].text().trimmed(), QStringLiteral("MAGAZZINO NORD"));
        EXPECT_EQ(DATI_DOCUMENTO.RESA_LOCALITA.text().trimmed(), QStringLiteral("TORINO"));
        EXPECT_DOUBLE_EQ(DATI_DOCUMENTO.SCONTO_B, 5);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaAccompagnatoria, ALineIsBoundByItsLotATypedLineIsAFreeService)
{
    // This test provokes messages on purpose, a refusal and a notice, and checks their texts
    // itself.
    messaggi.allowUnscripted();
    useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
        componi(forms, f, QStringLiteral("1"));
        EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet2);
        // Confirming a line moves the editor on to the next free one: after the first line NDETT
        // shows 2, ready for a new entry.
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2"));
        showLine(f, 1);
        EXPECT_EQ(f.RIGHE->IDDETTAGLIO->text(), QStringLiteral("codice: BIONDA-33 - lotto: L1 "));
        EXPECT_EQ(f.RIGHE->IMPORT->text(), QStringLiteral("2")) << "the price of the list in force";

        // The limit is inclusive: all 10 of the lot may be sold. The next entry exceeds it by
        // 0,00001, typed with a decimal comma, and is refused, so the stored line stays at 10.
        quantitaRiga(f, 1, QStringLiteral("10"));
        EXPECT_EQ(messaggi.texts(), QStringList());
        EXPECT_EQ(documentLines()[0].QUANTITA, 10);
        quantitaRiga(f, 1, QStringLiteral("10,00001"));
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        EXPECT_EQ(documentLines()[0].QUANTITA, 10);

        // a typed line: "+", a service, never bound
        showLine(f, 2);
        typeInField(f.RIGHE->DESCOD, QStringLiteral("Cauzione fusti"));
        chooseItem(*f.RIGHE->ALIIVA, 0);
        // 1000 is far above any stock in the seed data. It passes because a typed line has no lot
        // to be compared with, and the message count below stays at 1.
        typeInField(f.RIGHE->QUANTI, QStringLiteral("1000"));
        typeInField(f.RIGHE->IMPORT, QStringLiteral("1"));
        click(f.RIGHE->BCONFdett);
        const REC_DETTAGLIO digitata = documentLines().back();
        EXPECT_EQ(digitata.CODICE.text().trimmed(), QStringLiteral("+"));
        EXPECT_EQ(digitata.TIPO_ARTICOLO, TIPO_ARTICOLO::SV);
        EXPECT_EQ(digitata.QUANTITA, 1000);
        EXPECT_EQ(messaggi.texts().size(), 1);

        // the line order: the typed line first
        forms.then<TFCAMBIA_SEQUENZA>([](TFCAMBIA_SEQUENZA& s) {
            activate(s);
            for (const char* posizione : {"2", "1"}) {
                typeKeys(s, QString::fromLatin1(posizione));
                pressEnter(s);
            }
            click(s.BCONF);
        });
        click(f.SpeedButton6);
        // The sequence form was the active window until it closed, so the editor is activated
        // again before it receives further input.
        activate(f);
        showLine(f, 1);
        EXPECT_EQ(f.RIGHE->DESCOD->text(), QStringLiteral("Cauzione fusti"));

        // The button writes the flag into each line of the document, the typed service included,
        // not just the line shown.
        click(f.IVAOMAGGI);
        for (const REC_DETTAGLIO& r : documentLines())
            EXPECT_EQ(r.IVA_OMAGGI, 1);
        EXPECT_EQ(messaggi.texts().back(), QStringLiteral("Tutti gli omaggi saranno con imponibile e IVA esposti"));
    });
}

TEST_F(FatturaAccompagnatoria, TheSummaryShowsTheTransportTheDestinationAndTheProducts)
{
    useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
        // These controls are set before componi moves to the other pages, so the summary has to
        // carry their values over from an earlier page.
        f.ASPBEN->setCurrentText(QStringLiteral("CARTONI"));
        f.AMEZZO->setCurrentText(QStringLiteral("MITTENTE"));
        componi(forms, f, QStringLiteral("10"));
        showLine(f, 1);
        // The discounts apply one after the other: 10 x 2 = 20, less 10 % is 18, less 10 % again
        // is 16,2. Adding them up to 20 % would give 16, so the total at the end tells the two
        // methods apart.
        typeInField(f.RIGHE->SCONT1, QStringLiteral("10"));
        typeInField(f.RIGHE->SCONT2, QStringLiteral("10"));
        click(f.RIGHE->BCONFdett);
        // The count is asked for after the quantity is final, and the summary page then shows 10
        // packages and a gross weight of 6.
        click(f.BCONTA);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        EXPECT_EQ(f.NUMCOL->text(), QStringLiteral("10"));
        EXPECT_EQ(f.PESOLO->text(), QStringLiteral("6"));
        typeInField(f.ORASPE, QStringLiteral("09:30"));
        // A date of all zeros stands for no date and appears as "__/__/____" in the summary, while
        // the time typed without seconds is completed to 09:30:00.
        typeInField(f.DATSPE, QStringLiteral("00/00/0000"));
        // Moving the focus away ends the entry in the date field, so the summary is read with both
        // typed values in it.
        f.BCONF->setFocus();
        const QStringList riepilogo = f.RIEPILOGO->toPlainText().split(QLatin1Char('\n'));
        // The fixed indexes below go up to 7, so a shorter summary must stop the test here instead
        // of being read past its end.
        ASSERT_GE(riepilogo.size(), 10);
        EXPECT_EQ(riepilogo[1].toStdString(), "Data e ora di spedizione: __/__/____ - 09:30:00 - N° Colli: 10 - Peso "
                                              "lordo 6 - Peso netto: 3,3");
        EXPECT_EQ(riepilogo.mid(2, 5).join(QLatin1Char('|')).toStdString(),
                  "Destinazione merce: |  - PUNTO VENDITA|  - PIAZZA ALFIERI 4|  - 14100 ASTI AT|"
                  "Aspetto esteriore dei beni: CARTONI");
        EXPECT_EQ(riepilogo[7].toStdString(), "Causale: Vendita - a mezzo: MITTENTE");
        EXPECT_TRUE(riepilogo.contains(QStringLiteral(" - 1 - PZ 10 cod.BIONDA-33 -  - lotto: L1 - BIONDA 33 CL")))
            << f.RIEPILOGO->toPlainText().toStdString();
        // 10 x 2 less 10 % and 10 %
        EXPECT_EQ(riepilogo.back().toStdString(),
                  "             Numero totale prodotti: 10       Imponibile totale € 16,2");
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaAccompagnatoria, ConfirmingSavesUnloadsTheLotPreviewsOnceAndOpensThePayment)
{
    struct Caso {
        int azione;
        std::optional<std::int32_t> deposito;
        int riga;
        QString registro;
        std::string giacenze;
        std::string movimenti;
    };
    // Four pieces leave in each case: 10 - 4 = 6 at the seat, 12 - 4 = 8 in deposit 20000. The
    // movement kind equals the invoice's TIPO, 5 for the seat and 6 for the deposit.
    const Caso casi[] = {
        {AZIONE_SEDE, std::nullopt, RIGA_BIONDA, QStringLiteral("FATTURE_ACC"), "BIONDA-33/L1:6|ROSSA-33/R1:24",
         "5S BIONDA-33/L1:4"},
        {AZIONE_FUORI_SEDE, 20000, 1, QStringLiteral("FATTURE_ACC_20000"), "ROSSA-33/V1:8", "6S ROSSA-33/V1:4"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.registro.toStdString());
        // Taken anew for each case, since the first one has already lowered the main warehouse.
        // The sale from the deposit must then leave exactly this stock behind.
        const auto principale = lottiDelDeposito(0);
        int anteprime = 0;
        bool pagamento = false;
        useFromMenu<TFFAT_ACCOMPAGNATORIA>(
            forms, c.azione,
            [&](TFFAT_ACCOMPAGNATORIA& f) {
                destinatario(forms, f);
                ASSERT_TRUE(f.PCBOLLA->selectPage(2));
                quantityFromGrid(forms, f, c.riga, QStringLiteral("4"));
                f.CPAGAMENTO->setChecked(true);
                // The preview and the payment form are queued in the order in which the
                // confirmation opens them, and both before it is clicked.
                closePreviews(forms, 1, &anteprime);
                forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& p) {
                    pagamento = true;
                    // When the payment form opens, the current document already has its number, so
                    // the payment refers to the saved invoice. Rejecting the form gives up the
                    // payment only; the checks after it still find the invoice in the register.
                    EXPECT_EQ(DOCUMENTO_CORRENTE.NUMERO, 1);
                    p.reject();
                });
                confirmOnSummary(f);
                EXPECT_FALSE(f.isVisible());
            },
            {.picked = c.deposito});
        EXPECT_EQ(anteprime, 1);
        EXPECT_TRUE(pagamento);
        const auto fatture = files::readRecords<REC_DOCUMENTO>(registro(c.registro));
        ASSERT_EQ(fatture.size(), 1u);
        EXPECT_EQ(fatture[0].NUMERO, 1);
        EXPECT_EQ(fatture[0].TIPO, c.deposito ? 6 : 5);
        EXPECT_EQ(fatture[0].MAGAZZINO_SCARICO, c.deposito.value_or(0));
        EXPECT_EQ(fatture[0].MAGAZZINO_CARICO, -1);
        EXPECT_EQ(lottiDelDeposito(c.deposito.value_or(0)), c.giacenze);
        EXPECT_EQ(movimenti(c.deposito.value_or(0)), c.movimenti);
        if (c.deposito)
            EXPECT_EQ(lottiDelDeposito(0), principale);
        // Lines and general data are found through the ID read from the register, not the invoice
        // number, since the two are separate fields.
        const auto dettagli = files::readRecords<REC_DETTAGLIO>(
            FILE_DEL_DOCUMENTO(cartellaAnno(), c.registro.toLatin1().constData(), fatture[0].ID, "DTT"));
        ASSERT_EQ(dettagli.size(), 1u) << "the lines of nothing are not saved";
        const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(
            FILE_DEL_DOCUMENTO(cartellaAnno(), c.registro.toLatin1().constData(), fatture[0].ID, "DGD"));
        ASSERT_EQ(generali.size(), 1u);
        EXPECT_EQ(generali[0].DESTINAZIONE[0].text().trimmed(), QStringLiteral("PUNTO VENDITA"));
        EXPECT_EQ(generali[0].CAUSALE.text().trimmed(), QStringLiteral("Vendita"));
        // the preview only: no PDF
        EXPECT_TRUE(QDir(joinPath(cartellaAnno(), QStringLiteral("PDF"))).entryList(QDir::Files).isEmpty());
    }
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaAccompagnatoria, AModificationOffersTheLotBackAndMovesTheStockAgain)
{
    salvaNuova();
    ASSERT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:4|ROSSA-33/R1:24");
    messaggi.allowUnscripted();
    // These steps are only queued here; they run when apriSalvata shows the form further down. The
    // stock checked above is therefore still the one after the first save.
    forms.then<TFFAT_ACCOMPAGNATORIA>([&](TFFAT_ACCOMPAGNATORIA& f) {
        activate(f);
        EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Modifica Fattura Accompagnatoria")));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.DESTIN->toPlainText().split(QLatin1Char('\n'))[0], QStringLiteral("PUNTO VENDITA"));
        EXPECT_EQ(f.SCONTA->text(), QStringLiteral("0")) << "a saved discount of 0 shows as 0";
        // 6 taken and 4 still in the lot
        EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=6|ROSSA-33/R1:24=0|TRASPORTO/:0=0");
        f.PCBOLLA->setCurrentWidget(f.TabSheet2);
        quantitaRiga(f, 1, QStringLiteral("10,00001"));
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        quantitaRiga(f, 1, QStringLiteral("10"));
        f.cstampa->setChecked(false);
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    apriSalvata();
    // The single message is the refusal of 10,00001; the accepted quantity and the save added
    // none.
    EXPECT_EQ(messaggi.texts().size(), 1);
    // The save returns the old quantity before taking the new one: 4 + 6 - 10 = 0. The journal
    // shows one movement of 10 instead of 6 followed by 10, and the register still has one
    // invoice.
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:0|ROSSA-33/R1:24");
    EXPECT_EQ(movimenti(0), "5S BIONDA-33/L1:10");
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("FATTURE_ACC"))).size(), 1u);
}

// The lot offered when the line was typed is judged again at the save: another
// workstation's sale that left less refuses the invoice, naming lot and
// deposit, with nothing written and the editor open to lower the line.
TEST_F(FatturaAccompagnatoria, ALotEmptiedSinceTheLineWasTypedRefusesTheSave)
{
    // The refusals are collected in this script of the test's own, which allows messages that were
    // not announced.
    MessageScript rifiuti;
    rifiuti.allowUnscripted();
    useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
        componi(forms, f, QStringLiteral("6"));
        // The stock file is changed after the line was accepted at 6, so the editor holds an
        // outdated limit and only the check at the save can notice that 5 are left.
        auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0));
        lotti[0].QUANTITA = 5; // BIONDA-33/L1, as the other sale leaves it
        files::writeRecords(FILE_GIACENZE(0), lotti);
        f.cstampa->setChecked(false);
        // The snapshot includes the other sale but precedes the confirmation, so any file touched
        // by the refused save would show as a difference.
        const auto prima = dataFiles(cartella.path());
        confirmOnSummary(f);
        EXPECT_EQ(rifiuti.texts(), QStringList{QStringLiteral("Quantità superiore alla giacenza: BIONDA-33 lotto L1 "
                                                              "nel deposito MAGAZZINO PRINCIPALE (giacenza 5, "
                                                              "richiesta 6)")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dataFiles(cartella.path()), prima);
        f.PCBOLLA->setCurrentWidget(f.TabSheet2);
        // With the form still open the line is lowered to the 5 that remain, and the same invoice
        // goes through: 5 - 5 = 0 in stock and a single movement of 5.
        quantitaRiga(f, 1, QStringLiteral("5"));
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:0|ROSSA-33/R1:24");
    EXPECT_EQ(movimenti(0), "5S BIONDA-33/L1:5");
}

// A customer in Germany has no province, and neither has the delivery place
// his seat gives: the invoice goes on to its lines and is saved with the
// delivery address as the customer has it.
TEST_F(FatturaAccompagnatoria, ACustomerAbroadNeedsNoProvince)
{
    constexpr std::int32_t BIERHAUS_MUELLER = 6;
    // The register is read, extended and written back whole, so the seeded customers stay beside
    // the new one.
    auto ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
    ditte.push_back(ditta(BIERHAUS_MUELLER, QStringLiteral("BIERHAUS MUELLER"), [](REC_DITTA& d) {
        d.CLIENT = 1;
        d.IDPIVA = "DE";
        d.PARIVA = "DE123456789";
    }));
    files::writeRecords(PERCORSO_DITTE(), ditte);
    // Only a legal seat is written, so the delivery place falls back to the customer's own
    // address. PROVIN is left unset, which is the point of the test.
    files::writeRecords(PERCORSO_SEDE_LEGALE(BIERHAUS_MUELLER),
                        std::vector<REC_SEDE>{sede(0, QStringLiteral("BIERHAUS MUELLER"), [](REC_SEDE& s) {
                            s.TIPOSO = 1;
                            s.IDPIVA = "DE";
                            s.PARIVA = "DE123456789";
                            s.INDIRI = "HAUPTSTRASSE";
                            s.NUMCIV = "7";
                            s.CODPST = "80331";
                            s.LOCALI = "MUENCHEN";
                            s.NAZION = "DE";
                            s.CODELE = "XXXXXXX";
                            s.LISEAN = "BAR";
                        })});
    useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
        destinatario(forms, f, BIERHAUS_MUELLER);
        // The empty line between town and nation is the province. It has to stay, because the six
        // lines are recognised by position and DE would otherwise move into its place.
        EXPECT_EQ(f.EDESTIN->toPlainText().toStdString(), "HAUPTSTRASSE\n7\n80331\nMUENCHEN\n\nDE");
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        quantityFromGrid(forms, f, RIGA_BIONDA, QStringLiteral("4"));
        f.cstampa->setChecked(false);
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto fatture = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("FATTURE_ACC")));
    ASSERT_EQ(fatture.size(), 1u);
    const auto generali =
        files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "FATTURE_ACC", fatture[0].ID, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].RESA_LOCALITA.text().trimmed(), QStringLiteral("MUENCHEN"));
    EXPECT_EQ(generali[0].RESA_PROVINCIA.text().trimmed(), QString());
    EXPECT_EQ(generali[0].RESA_NAZIONE.text().trimmed(), QStringLiteral("DE"));
}

TEST_F(FatturaAccompagnatoria, NoCustomerOrADeliveryPlaceWithoutPostcodeStopsTheConfirmation)
{
    messaggi.allowUnscripted();
    // The form makes the register when it opens; creating it beforehand keeps that out of the
    // comparison at the end, which then shows only what a confirmation might have written.
    registroDellAnno();
    const auto prima = dataFiles(CARTELLA_BASE);
    useFromMenu<TFFAT_ACCOMPAGNATORIA>(forms, AZIONE_SEDE, [&](TFFAT_ACCOMPAGNATORIA& f) {
        // the picker cancelled: the page may be left all the same
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        EXPECT_TRUE(f.PCBOLLA->selectPage(0));
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Non è stato selezionato il destinatario")});
        // Earlier messages are counted so that the loop below judges only those caused by the
        // missing postcode.
        const qsizetype primi = messaggi.texts().size();
        destinatario(forms, f, TRATTORIA_GIALLI);
        // the party message lets the page go, but not into the lines
        EXPECT_FALSE(f.PCBOLLA->selectPage(2));
        // At least one new message is required, or the loop would have nothing to check and pass.
        // How many appear is left open, but each must name the delivery postcode.
        ASSERT_GT(messaggi.texts().size(), primi);
        for (const QString& testo : messaggi.texts().mid(primi))
            EXPECT_EQ(testo.toStdString(), "dati anagrafici obbligatori ma mancanti:\nCAP DI CONSEGNA\n");
        EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
        // The summary is set directly as the current page, past the refused one, so that the
        // confirmation button has to reject the incomplete invoice by its own check.
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(messaggi.texts().back(), QStringLiteral("ERRORE"));
    });
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(FatturaAccompagnatoria, AFailedWriteAtAnyStepLeavesRegistersJournalsAndStockAsTheyWere)
{
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "modification" : "new invoice");
        // Restores the starting state for a run. For a modification it also saves an invoice of 6,
        // then destroys the forms, so the run opens a new editor on files left by a finished save.
        const auto seme = [&] {
            semina();
            registroDellAnno();
            if (modifica) {
                REGISTRA_FORMS_CORE();
                REGISTRA_FORMS_SALES();
                salvaNuova();
                ui::destroyForms();
            }
        };
        // The run receives the function to be called before a write and returns how many write
        // steps the save made, so that each step can be made to fail in its turn.
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            // The forms are registered in each run because the previous one ended by destroying
            // them.
            REGISTRA_FORMS_CORE();
            REGISTRA_FORMS_SALES();
            int passi = 0;
            DialogScript script;
            script.then<TFFAT_ACCOMPAGNATORIA>([&](TFFAT_ACCOMPAGNATORIA& f) {
                activate(f);
                if (!modifica) {
                    componi(script, f);
                } else {
                    f.PCBOLLA->setCurrentWidget(f.TabSheet2);
                    // 8 is above the 4 left in the lot but within the 10 available once the
                    // invoice's own 6 are given back, so the save has to do both the return and
                    // the new unloading.
                    quantitaRiga(f, 1, QStringLiteral("8"));
                }
                f.cstampa->setChecked(false);
                f.PCBOLLA->setCurrentWidget(f.TabSheet3);
                // Only the click on the confirmation is measured; opening and filling the form
                // happen outside, and their writes are not counted as steps of the save.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // a failed save leaves the form open and filled
                if (f.isVisible()) {
                    EXPECT_NE(f.RIGHE->NDETT->text(), QStringLiteral("1"));
                    f.reject();
                }
            });
            if (modifica) {
                apriSalvata();
            } else {
                MODO = 5;
                // The action's handler is called directly, in place of the menu helper of the
                // other tests, because this run uses its own script and must return its count of
                // steps.
                ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_SEDE));
            }
            ui::destroyForms();
            return passi;
        });
    }
}

} // namespace test_fattura_accompagnatoria
