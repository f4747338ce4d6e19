/*
 * Records or modifies one payment of the document found in DOCUMENTO_CORRENTE. FormShow takes a
 * copy of the document, works out its total, sums the other payments and derives m_resto, the
 * amount still open before this payment. From then on AGGIORNA_SALDO reads the typed amount and
 * the remainder is judged against m_resto, to propose the paid state and to warn of an excess.
 * BCONFClick has CONTROLLA_PAGAMENTO turn the fields into a payment and then saves it. PAGAMENTO
 * is read when the form is shown and again at confirmation, so it must not change while the dialog
 * is open.
 */
#include "sales/UFAT_INCASSI_DATI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/RadioGroup.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString TITOLO = QStringLiteral("Incasso fattura");
const QString SUPERA = QStringLiteral("Il pagamento totale supera l'importo del documento");
constexpr int LARGHEZZA_CASELLE = 640;
constexpr int LARGHEZZA_NUMERI = 120;
constexpr int LUNGHEZZA_CONTO_DIGITATO = 30;
constexpr int LUNGHEZZA_CONTO = 34;
constexpr int LUNGHEZZA_NOTA = 100;
constexpr int COLONNE_MODALITA = 5;
constexpr int UGUALI_RIEPILOGO = 86;
// A remainder of at least one currency unit after the amount proposes "ACCONTO".
constexpr double RESTO_DI_UN_ACCONTO = 1;

const QString CONTI_AZIENDALI = QStringLiteral("CCAZIENDA.TAB");
const QString CASSA = QStringLiteral("CASSA");

QString importo(double x)
{
    return numeri::FORMATTA_NUMERO(0, 2, x);
}

// The lines of the payments already recorded, and their total.
QString rigaRiepilogo(const REC_PAGAMENTO& p)
{
    return files::formatDayCount(p.DATA_PAGAMENTO) + u' ' + files::formatDayCount(p.DATA_VALUTA) + u' '
        + MODALITA_PAGAMENTO::TESTO_SCELTA(p.MODALITA) + u' ' + importo(p.IMPORTO) + QStringLiteral("€ ")
        + p.CONTO.text() + u' ' + p.NOTE_PAGAMENTO.text();
}

} // namespace

TFFAT_INCASSI_DATI::TFFAT_INCASSI_DATI()
    : Form(QStringLiteral("FFAT_INCASSI_DATI"))
{
    setWindowTitle(TITOLO);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* documento = new QWidget(this);
    ui::FieldColumn intestazione(new QFormLayout(documento));
    // Makes a field display only: without focus, neither the mouse nor the Tab key can land on it.
    const auto lettura = [](ui::TextEdit* campo) {
        campo->setReadOnly(true);
        campo->setFocusPolicy(Qt::NoFocus);
        return campo;
    };
    CLIENTE = CASELLA_DI_LETTURA(intestazione, "CLIENTE", LARGHEZZA_CASELLE, 90, QStringLiteral("Cliente"));
    // The form layout created this label, and it is fetched back because FormShow rewrites its
    // text for customer or supplier. The three m_etichetta labels below are fetched for the same
    // reason.
    Label2 = ui::named(qobject_cast<QLabel*>(intestazione.layout()->labelForField(CLIENTE)), "Label2");
    NUMDOC = lettura(intestazione.text("NUMDOC", QStringLiteral("N° Documento"), LARGHEZZA_NUMERI, 0));
    DATDOC = lettura(intestazione.text("DATDOC", QStringLiteral("Data"), LARGHEZZA_NUMERI, 0));
    TOTFAT = lettura(intestazione.text("TOTFAT", QStringLiteral("Totale documento"), LARGHEZZA_NUMERI, 0));
    TOTFAT->setAlignment(Qt::AlignRight);
    RIEPILOGO = CASELLA_DI_LETTURA(intestazione, "RIEPILOGO", LARGHEZZA_CASELLE, 110,
                                   QStringLiteral("Pagamenti registrati"));
    RIEPILOGO->setLineWrapMode(QPlainTextEdit::NoWrap);
    BANTE = ui::makeButton(this, "BANTE", QStringLiteral("Mostra documento"), ui::Focus::None);
    connect(BANTE, &QPushButton::clicked, this, [this] { BANTEClick(); });
    intestazione.layout()->addRow(QString(), BANTE);

    QStringList modalita;
    // The buttons are added in the order of the mode codes, and the rest of the form uses the
    // button index as the code without converting it. That holds only while CASSA is 0 and the
    // codes run without gaps.
    for (std::int32_t m = MODALITA_PAGAMENTO::CASSA; m <= MODALITA_PAGAMENTO::ALTRO; ++m)
        modalita << MODALITA_PAGAMENTO::TESTO_SCELTA(m);
    TIPORD = ui::named(new ui::RadioGroup(QStringLiteral("Modalità pagamento"), modalita, COLONNE_MODALITA, this),
                       "TIPORD");
    connect(TIPORD, &ui::RadioGroup::itemClicked, this, [this](int voce) { TIPORDClick(voce); });

    auto* pagamento = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(pagamento));
    DATORD = campi.date("DATORD", QStringLiteral("Data dell'incasso"));
    m_etichettaData = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(DATORD)), "LDATORD");
    DATSPE = campi.date("DATSPE", QStringLiteral("Data valuta"));
    RESTANO = lettura(campi.text("RESTANO", QStringLiteral("Restano da incassare"), LARGHEZZA_NUMERI, 0));
    RESTANO->setAlignment(Qt::AlignRight);
    m_etichettaResto = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(RESTANO)), "LRESTANO");
    SCONTB = campi.number("SCONTB", QStringLiteral("Importo riscosso"), LARGHEZZA_NUMERI);
    m_etichettaImporto = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(SCONTB)), "LSCONTB");
    campi.beside({new QLabel(QStringLiteral("(digita '=' per la rimanenza)"))});
    // Lets eventFilter see the "=" key before the number field handles it.
    SCONTB->installEventFilter(this);
    SALDO = lettura(campi.text("SALDO", QStringLiteral("Rimanenza"), LARGHEZZA_NUMERI, 0));
    SALDO->setAlignment(Qt::AlignRight);
    COIBAN = campi.combo("COIBAN", QStringLiteral("In conto"), 320, true);
    COIBAN->lineEdit()->setMaxLength(LUNGHEZZA_CONTO_DIGITATO);
    NOTPAG = campi.text("NOTPAG", QStringLiteral("Note"), LARGHEZZA_CASELLE - 120, LUNGHEZZA_NOTA);

    // The button index plus 1 is the paid state's code, so the captions must stay in the order of
    // the STATO_PAGAMENTO values.
    STATOP = ui::named(new ui::RadioGroup(QStringLiteral("Stato pagamento del documento"),
                                          {QStringLiteral("SALDO"), QStringLiteral("ACCONTO")}, 2, this),
                       "STATOP");
    // Only the date, value date, amount, account and note fields count as typed into.
    keepUntouchedByKeys(TIPORD);
    keepUntouchedByKeys(STATOP);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BSUCCESSIVO, "BSUCCESSIVO", QStringLiteral("Successivo"), [this] { BSUCCESSIVOClick(); },
                ui::Focus::ByTab},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("Esci"), [this] { BABBANDONAClick(); }, ui::Focus::ByTab},
               ui::stretch(),
               BOTTONE_INFO(&BINFO, [this] {
                   // invoices only: nothing for credit notes and purchases
                   return m_documento.TIPO >= 1 && m_documento.TIPO <= 6 ? QStringLiteral("21") : QString();
               })});
    // The check of the confirmation runs again at the click; the warning shows once, as the focus enters.
    ui::onEnter(BCONF, [this] {
        if (!untouched())
            avvisaSeSupera();
    });

    ui::onExit(SCONTB, [this] { SCONTBExit(); });
    ui::onExit(DATORD, [this] { DATORDExit(); });
    ui::onExit(DATSPE, [this] { DATSPEExit(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documento);
    layout->addWidget(TIPORD);
    layout->addWidget(pagamento);
    layout->addWidget(STATOP);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::setFocusOrder({TIPORD, DATORD, DATSPE, SCONTB, COIBAN, NOTPAG, STATOP, BCONF, BSUCCESSIVO, BABBANDONA});
}

// Whatever DOCUMENTO_DI_VENDITA does not accept is treated as a purchase.
bool TFFAT_INCASSI_DATI::acquisto() const
{
    return !DOCUMENTO_DI_VENDITA(m_documento);
}

void TFFAT_INCASSI_DATI::FormShow()
{
    // The form works on its own trimmed copy, which is also the document handed to SALVA_PAGAMENTO
    // at confirmation.
    m_documento = DOCUMENTO_CORRENTE;
    dati::TOGLI(m_documento);
    // A number of 0 or less means a new payment; a positive one names the payment to modify.
    m_nuovo = PAGAMENTO.NUMERO_PAGAMENTO <= 0;
    // Uses the date of the document, not today's, and comes before the reads of the document's
    // files below.
    OPERAZIONE_PROTETTA([this] { IMPOSTA_ANNO(m_documento.DATA); });

    const bool vendita = DOCUMENTO_DI_VENDITA(m_documento);
    // On a credit note the money goes out, so a sale of kind 7 or 8 keeps the caption "Cliente"
    // but takes the payment wording of a purchase: kind 3 shows "Importo riscosso", kind 7
    // "Importo pagato".
    const bool notaDiCredito = m_documento.TIPO == 7 || m_documento.TIPO == 8;
    Label2->setText(vendita ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    m_etichettaData->setText(vendita && !notaDiCredito ? QStringLiteral("Data dell'incasso")
                                                       : QStringLiteral("Data pagamento"));
    m_etichettaResto->setText(vendita && !notaDiCredito ? QStringLiteral("Restano da incassare")
                                                        : QStringLiteral("Restano da pagare"));
    m_etichettaImporto->setText(vendita && !notaDiCredito ? QStringLiteral("Importo riscosso")
                                                          : QStringLiteral("Importo pagato"));
    if (vendita)
        OPERAZIONE_PROTETTA([] { CARICA_IMPOSTAZIONI_FATTURE(); });
    const EstremiDocumento estremi = ESTREMI_DOCUMENTO_PAGATO(m_documento);
    NUMDOC->setText(estremi.numero);
    DATDOC->setText(estremi.data);
    // With no button chosen, the confirmation asks for the mode and the paid state instead of
    // assuming one.
    TIPORD->setItemIndex(-1);
    STATOP->setItemIndex(-1);

    // A lines file that cannot be read gives a total of 0.
    m_totale = 0;
    double imponibile = 0;
    double iva = 0;
    OPERAZIONE_PROTETTA([&] {
        CALCOLA_TOTALI(FILE_DEL_DOCUMENTO(m_documento, true, "DTT"), m_documento.ESIGIBILITA_IVA.text(), m_totale,
                       imponibile, iva);
    });
    TOTFAT->setText(importo(m_totale));

    QStringList riepilogo;
    m_altri = 0;
    // Starts as a new record so that the code after the protected block has defined values even if
    // the reading fails.
    REC_DATI_DOCUMENTO generali = dati::nuovo<REC_DATI_DOCUMENTO>();
    QStringList conti;
    OPERAZIONE_PROTETTA([&] {
        // The payment being modified is left out of the sum, otherwise it would count twice. On a
        // sale of 1000 with payments of 300 and 200, modifying the 300 gives m_altri 200 and
        // m_resto 800; the 300 in the amount field then leaves 500.
        for (REC_PAGAMENTO p : dati::PAGAMENTI_DEL_DOCUMENTO(m_documento)) {
            if (p.NUMERO_PAGAMENTO == PAGAMENTO.NUMERO_PAGAMENTO)
                continue; // the payment being modified
            dati::TOGLI(p);
            m_altri += p.IMPORTO;
            riepilogo << rigaRiepilogo(p);
        }
        generali = dati::DATI_DEL_DOCUMENTO_PAGATO(m_documento);
        for (const REC_TABELLA& conto : files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, CONTI_AZIENDALI)))
            conti << conto.STR200.text().trimmed();
    });
    riepilogo << QString(UGUALI_RIEPILOGO, u'=') << QStringLiteral("Totale: ") + importo(m_altri);
    RIEPILOGO->setPlainText(riepilogo.join(u'\n'));
    // The rounding matters because the remainder is later compared with 0. With 0.30 due, 0.10
    // already paid and 0.20 typed, plain double arithmetic ends slightly below 0 and would raise
    // the warning of an excess.
    m_resto = numeri::ARROTONDA(dovuto(iva, generali) - m_altri, 2);
    RESTANO->setText(importo(m_resto));
    CLIENTE->setPlainText(RIGHE_PARTE_DOCUMENTO(m_documento, generali));

    // These are the proposals for a new payment; for a modification the block below replaces them
    // with the stored values.
    DATORD->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    DATSPE->setText(DATORD->text());
    SCONTB->clear();
    ui::setComboLines(COIBAN, conti << CASSA);
    // Changing the index of an editable combo rewrites its text, so the document's account is set
    // last.
    COIBAN->setCurrentIndex(-1);
    COIBAN->setEditText(generali.CONTO_CORRENTE.text());
    NOTPAG->clear();
    setWindowTitle(TITOLO);

    if (!m_nuovo) {
        // A payment opened for modification counts as already typed into, so the date checks and
        // the confirmation work without a key being pressed first.
        setUntouched(false);
        setWindowTitle(QStringLiteral("Modifica ") + TITOLO);
        REC_PAGAMENTO p = PAGAMENTO;
        dati::TOGLI(p);
        TIPORD->setItemIndex(p.MODALITA);
        DATORD->setDayCount(p.DATA_PAGAMENTO);
        DATSPE->setDayCount(p.DATA_VALUTA);
        SCONTB->setText(importo(p.IMPORTO));
        COIBAN->setEditText(p.CONTO.text());
        NOTPAG->setText(p.NOTE_PAGAMENTO.text());
        // The paid state belongs to the document, not to the payment. A state other than SALDO and
        // ACCONTO leaves both buttons unchosen.
        const std::int32_t stato = m_documento.STATO_PAGAMENTO;
        STATOP->setItemIndex(stato == STATO_PAGAMENTO::SALDO || stato == STATO_PAGAMENTO::ACCONTO ? stato - 1 : -1);
    }
    // Runs after the amount field has been cleared or filled, so that m_importo and SALDO match
    // what is shown in both cases.
    AGGIORNA_SALDO();
    DATORD->setFocus();
}

// For a sale the result is the document total, and iva and generali play no part. For a purchase
// SCONTO_B comes off last: if DOVUTO_AL_FORNITORE gives 900 and SCONTO_B is 100, 800 is due.
double TFFAT_INCASSI_DATI::dovuto(double iva, const REC_DATI_DOCUMENTO& generali) const
{
    if (!acquisto())
        return m_totale;
    dati::Totali totali;
    totali.totale = m_totale;
    totali.iva = iva;
    return dati::DOVUTO_AL_FORNITORE(totali, m_documento.ESIGIBILITA_IVA.text(), generali.SCONTO_E, generali.SCONTO_A)
           - generali.SCONTO_B;
}

// The one place where m_importo is set. Call it before restoDopoIlPagamento whenever the amount
// field may have changed, or the remainder refers to the earlier amount.
void TFFAT_INCASSI_DATI::AGGIORNA_SALDO()
{
    m_importo = numeri::TESTO_A_REALE(SCONTB->plainText(), 2);
    SALDO->setText(importo(restoDopoIlPagamento()));
}

// Negative when the payment exceeds what was open: m_resto 100 with 120 typed gives -20.
double TFFAT_INCASSI_DATI::restoDopoIlPagamento() const
{
    return numeri::ARROTONDA(m_resto - m_importo, 2);
}

// Only informs: an amount above the remainder does not stop the confirmation here.
void TFFAT_INCASSI_DATI::avvisaSeSupera()
{
    AGGIORNA_SALDO();
    if (restoDopoIlPagamento() < 0)
        ui::information(SUPERA);
}

bool TFFAT_INCASSI_DATI::eventFilter(QObject* oggetto, QEvent* evento)
{
    // "=" in the amount: the remainder as shown, and on to the next field.
    if (oggetto == SCONTB && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->text() == QStringLiteral("=")) {
        // Copies the text of RESTANO, so the amount equals m_resto to the cent. Moving the focus
        // on then runs SCONTBExit, which finds a remainder of 0 and proposes "SALDO". Returning
        // true keeps the "=" itself out of the field.
        SCONTB->setText(RESTANO->text());
        focusNextChild();
        return true;
    }
    return Form::eventFilter(oggetto, evento);
}

void TFFAT_INCASSI_DATI::SCONTBExit()
{
    AGGIORNA_SALDO();
    STATOP->setItemIndex(restoDopoIlPagamento() >= RESTO_DI_UN_ACCONTO ? STATO_PAGAMENTO::ACCONTO - 1
                                                                        : STATO_PAGAMENTO::SALDO - 1);
    if (restoDopoIlPagamento() < 0)
        ui::information(SUPERA);
}

// An untouched form can be left freely, even with no valid date; once something has been typed, an
// invalid date takes the focus back.
void TFFAT_INCASSI_DATI::DATORDExit()
{
    if (untouched())
        return;
    if (!DATORD->dayCount()) {
        DATORD->setFocus();
        return;
    }
    // On a new payment the value date follows the payment date, also over a value date typed
    // before. On a modification the stored value date stays.
    if (m_nuovo)
        DATSPE->setText(DATORD->text());
}

void TFFAT_INCASSI_DATI::DATSPEExit()
{
    if (!untouched() && !DATSPE->dayCount())
        DATSPE->setFocus();
}

// The cash mode fills in the cash account; the other modes leave the account field as it is.
void TFFAT_INCASSI_DATI::TIPORDClick(int voce)
{
    if (voce == MODALITA_PAGAMENTO::CASSA)
        COIBAN->setEditText(CASSA);
}

// With nothing typed yet, sends the focus to the payment date and answers false to the button row,
// which uses this as the entry check of BCONF.
bool TFFAT_INCASSI_DATI::BCONFEnter()
{
    if (untouched()) {
        DATORD->setFocus();
        return false;
    }
    return true;
}

// The checks follow the order of the fields on the form, and the first that fails ends the method
// with voce only partly filled, so the caller may use voce and stato only when the result is 0.
// The payment number is left to BCONFClick.
int TFFAT_INCASSI_DATI::CONTROLLA_PAGAMENTO(REC_PAGAMENTO& voce, std::int32_t& stato)
{
    voce = dati::nuovo<REC_PAGAMENTO>();
    if (TIPORD->itemIndex() < 0)
        return 1;
    voce.MODALITA = TIPORD->itemIndex();
    const std::optional<double> data = DATORD->dayCount();
    if (!data)
        return 2;
    voce.DATA_PAGAMENTO = *data;
    const std::optional<double> valuta = DATSPE->dayCount();
    if (!valuta)
        return 3;
    voce.DATA_VALUTA = *valuta;
    if (STATOP->itemIndex() < 0)
        return 4;
    stato = STATOP->itemIndex() + 1;
    // Reads the amount again, so that the saved value is the text now in the field and not the one
    // from the last exit.
    AGGIORNA_SALDO();
    voce.IMPORTO = m_importo;
    // The account and the note are cut to the lengths set at the top of the file before they go
    // into the record.
    voce.CONTO.setText(COIBAN->currentText().left(LUNGHEZZA_CONTO));
    voce.NOTE_PAGAMENTO.setText(NOTPAG->text().left(LUNGHEZZA_NOTA));
    return 0;
}

void TFFAT_INCASSI_DATI::BCONFClick()
{
    REC_PAGAMENTO voce{};
    std::int32_t stato = STATO_PAGAMENTO::NESSUNO;
    switch (CONTROLLA_PAGAMENTO(voce, stato)) {
    case 1:
        ui::information(QStringLiteral("Indica la modalità di pagamento"));
        TIPORD->setFocus();
        return;
    case 2:
        ui::information(QStringLiteral("Data errata"));
        DATORD->setFocus();
        return;
    case 3:
        ui::information(QStringLiteral("Data errata"));
        DATSPE->setFocus();
        return;
    case 4:
        ui::information(QStringLiteral("Saldo o Acconto?"));
        STATOP->setFocus();
        return;
    default: break;
    }
    // 0 marks the payment as new; a modification keeps its number, so that it refers to the
    // payment already recorded.
    voce.NUMERO_PAGAMENTO = m_nuovo ? 0 : PAGAMENTO.NUMERO_PAGAMENTO;
    dati::EsitoPagamento esito = dati::EsitoPagamento::REGISTRATO;
    // There are two ways to fail: the operation itself breaks off, or it completes with an outcome
    // other than REGISTRATO, which is then shown as a message. Only REGISTRATO closes the form.
    if (!OPERAZIONE_PROTETTA([&] { esito = dati::SALVA_PAGAMENTO(m_documento, voce, stato); }))
        return;
    if (esito != dati::EsitoPagamento::REGISTRATO) {
        // the form stays open, so that the user sees what was not recorded
        ui::information(dati::MESSAGGIO_PAGAMENTO(esito));
        return;
    }
    accept();
}

void TFFAT_INCASSI_DATI::BANTEClick()
{
    OPERAZIONE_PROTETTA([&] {
        if (acquisto()) {
            // The print mark and the padding go onto a copy, because m_documento is still needed
            // unchanged for the save. The file must be written before the print starts.
            REC_DOCUMENTO copia = m_documento;
            copia.STATO_DOCUMENTO = COPIA_STAMPA;
            dati::RIEMPI(copia);
            files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")), std::vector<REC_DOCUMENTO>{copia});
            FACQ_STAMPA_DOC::BSTAMPAClick();
        } else {
            FFAT_STAMPA_ACCOMPAGNATORIA::ANTEPRIMA_COPIA(m_documento);
        }
    });
}

// Closes without saving and leaves INTERROMPI alone, so a batch of payments can go on to the next
// document.
void TFFAT_INCASSI_DATI::BSUCCESSIVOClick()
{
    reject();
}

void TFFAT_INCASSI_DATI::BABBANDONAClick()
{
    // Set before the dialog closes, so the opener finds it when the modal call returns.
    INTERROMPI = true;
    reject();
}

void MOSTRA_FAT_INCASSI_DATI()
{
    ui::Form::instance<TFFAT_INCASSI_DATI>().showModal();
}
