/*
 * Builds and runs the editor for a credit note that refers to an issued invoice, on top of the
 * typed-document form. The constructor adds the reference, return warehouse, total and reload
 * controls. FormShow then decides between a new and a stored note, copies what it needs out of the
 * shared records DOCUMENTO_CORRENTE and DATI_DOCUMENTO, and prepares the lines in the work file
 * that the list and the total both read. CONTROLLA_DATI_GENERALI writes the reference, liability
 * and warehouse back into the shared records, and the two save hooks strip the line bounds and
 * restore them after a failure.
 */
#include "sales/UNC_CON_RIFERIMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_DIFFERITA.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace nota_con_riferimenti {

// The credit note without references' texts, with the register's other kind.
DocumentoDigitato nota()
{
    // The row starts as a full copy of the other credit note's, so a setting not assigned below is
    // inherited from it, and a change there reaches this form too.
    DocumentoDigitato d = NOTA_SENZA_RIFERIMENTI();
    d.nomeForm = "FNC_CON_RIFERIMENTI";
    d.titolo = QStringLiteral("Note di Credito di fatture emesse");
    d.tipo = dati::TIPO_DOCUMENTO_NOTA_RIFERITA;
    d.etichettaCausale = QStringLiteral("Causale ");
    d.voceCausale = QStringLiteral("Causale: ");
    d.paginaElettronica = QStringLiteral("Nota di Credito elettronica");
    d.ivaOmaggi = QStringLiteral("Omaggio con IVA e IMPONIBILE esposti in fattura");
    d.testi.identificativoObbligatorio = QStringLiteral("Identificativo o PEC obbligatori per la fattura elettronica");
    d.pagine = {"TBS1", "TBS3", "TBS4", "TBS5"};
    d.righeDaDocumenti = true;
    d.righeRiferite = true;
    return d;
}

} // namespace nota_con_riferimenti

const DocumentoDigitato& NOTA_CON_RIFERIMENTI()
{
    // Built once, on the first call. The reference handed to the base form stays valid until the
    // program ends.
    static const DocumentoDigitato d = nota_con_riferimenti::nota();
    return d;
}

TFNC_CON_RIFERIMENTI::TFNC_CON_RIFERIMENTI()
    : TFDOCUMENTO_DIGITATO(NOTA_CON_RIFERIMENTI())
{
    // The numbers do not run in parallel: TBS4 is TabSheet4, but TBS3 is TabSheet2 and TBS5 is
    // TabSheet3. These pointers must be set before costruisciRiferimento and the controls below,
    // which use them as parents.
    TBS1 = TabSheet1;
    TBS3 = TabSheet2;
    TBS4 = TabSheet4;
    TBS5 = TabSheet3;
    ui::captionOf(DATDOC)->setText(QStringLiteral("Data Nota di Credito"));
    ui::captionOf(NUMDOC)->setText(QStringLiteral("Numero Nota di Credito"));
    ui::captionOf(INTESTATARIO)->setText(QStringLiteral("Cliente"));
    // the customer is the invoice's
    for (QPushButton* p : {BLISTA, BNUOVAditta, BMODIFICADITTA})
        p->hide();
    ESIIVA->setEnabled(false);
    costruisciRiferimento();

    BRICARICA = ui::makeButton(TBS3, "BRICARICA", QStringLiteral("Ricarica i dettagli della fattura"), ui::Focus::None);
    connect(BRICARICA, &QPushButton::clicked, this, [this] { BRICARICAClick(); });
    TOTALEIVATO3 = ui::named(new ui::TextEdit(TBS3), "TOTALEIVATO3");
    TOTALEIVATO3->setReadOnly(true);
    TOTALEIVATO3->setFocusPolicy(Qt::NoFocus);
    TOTALEIVATO3->setMaximumWidth(140);
    auto* totale = new QFormLayout;
    totale->addRow(QStringLiteral("Totale Ivato Nota di Credito"), TOTALEIVATO3);
    // Both inserts go just before the layout's last item, so the order becomes total, reload
    // button, then the item that was last.
    RIGHE->layout()->insertLayout(RIGHE->layout()->count() - 1, totale);
    RIGHE->layout()->insertWidget(RIGHE->layout()->count() - 1, BRICARICA);
}

// Throws a failed read or write: the callers run it protected.
void TFNC_CON_RIFERIMENTI::elencaRighe()
{
    RIGHE->ELENCA_DETTAGLI();
    DETTAGLI_CAMBIATI();
}

void TFNC_CON_RIFERIMENTI::DETTAGLI_CAMBIATI()
{
    // The total is worked out from the work file, not from the list on screen, so the file must
    // already hold the changed lines when this runs.
    const double totale = dati::CALCOLA_TOTALI(FILE_DETTAGLI_DOCUMENTO(), m_esigibilita).totale;
    TOTALEIVATO3->setText(numeri::FORMATTA_NUMERO(0, 2, totale));
}

void TFNC_CON_RIFERIMENTI::costruisciRiferimento()
{
    auto* campi = new QWidget(TBS1);
    ui::FieldColumn c(new QFormLayout(campi));
    NUMDATRIF = c.text("NUMDATRIF", QStringLiteral("Numero e data fattura di riferimento"), 300, 40);
    NUMDATRIF->setReadOnly(true);
    NUMDATRIF->setFocusPolicy(Qt::NoFocus);
    CMAGAL = c.text("CMAGAL", QStringLiteral("Magazzino di carico della merce rientrante"), 80, 9);
    SpeedButton4 = ui::makeButton(campi, "SpeedButton4", QStringLiteral("&Elenca"), ui::Focus::None);
    DCMAGAL = ui::named(new ui::TextEdit(campi), "DCMAGAL");
    DCMAGAL->setReadOnly(true);
    DCMAGAL->setFocusPolicy(Qt::NoFocus);
    DCMAGAL->setMinimumWidth(300);
    c.beside({SpeedButton4, DCMAGAL});
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    ui::onExit(CMAGAL, [this] {
        if (!IGNORA() && !CONTROLLA_MAGAZZINO())
            CMAGAL->setFocus();
    });
    // Index 1 puts the reference fields right after the first item of the general data page.
    static_cast<QVBoxLayout*>(TBS1->layout())->insertWidget(1, campi);
}

void TFNC_CON_RIFERIMENTI::FormShow()
{
    using namespace nota_con_riferimenti;
    // The kind tells the two ways of opening apart: anything but a stored note of this kind is
    // taken as the invoice to be credited.
    const bool nuova = DOCUMENTO_CORRENTE.TIPO != dati::TIPO_DOCUMENTO_NOTA_RIFERITA;
    // Copies, because the shared register record is blanked below for a new note while the
    // invoice's customer, agent, recipient code and warehouse are still needed further down.
    const REC_DOCUMENTO origine = DOCUMENTO_CORRENTE;
    const REC_DATI_DOCUMENTO datiOrigine = DATI_DOCUMENTO;
    // For a new note the reference is made from the invoice's own register record; a stored note
    // already carries it in its general data.
    m_riferimento = nuova ? dati::RIFERIMENTO_DI(origine) : dati::RIFERIMENTO_DI(datiOrigine);
    m_esigibilita = origine.ESIGIBILITA_IVA.text().trimmed();
    if (nuova) {
        // a new note: the invoice is not the document being modified
        DOCUMENTO_CORRENTE = dati::nuovo<REC_DOCUMENTO>();
        OPERAZIONE_PROTETTA([] { files::writeRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO(), {}); });
    }
    OPERAZIONE_PROTETTA([] { dati::PREPARA_SERVIZI(); });
    // The base form opens after DOCUMENTO_CORRENTE has been blanked and the work lines emptied, so
    // for a new note it does not see the invoice as the document being edited.
    TFDOCUMENTO_DIGITATO::FormShow();
    setUntouched(true);

    ESIIVA->setItemIndex(m_esigibilita == QLatin1String("S") ? 1 : 0);
    if (nuova) {
        ID_CLIENTE = origine.CODICE_DITTA;
        CARICA_CLIENTE();
        TIPPAG->setText(datiOrigine.MODALITA_PAGAMENTO_FE.text().trimmed());
        CONTROLLA_MODALITA_PAGAMENTO();
        mostraAgente(origine.AGENTE);
        const QString codice = origine.CODICE_DESTINATARIO.text().trimmed();
        CODELE->setText(codice.isEmpty() ? QStringLiteral("0000000") : codice);
        P_E_C_->setText(datiOrigine.PEC.text().trimmed());
    }
    NUMDATRIF->setText(QString::number(m_riferimento.numero) + QStringLiteral(" del ")
                       + files::formatDayCount(m_riferimento.data));
    if (CODELE->text().trimmed().isEmpty())
        CODELE->setText(QStringLiteral("0000000"));
    // The goods go back where they came from: the warehouse the invoice unloaded becomes the one a
    // new note loads. A stored note shows the one it was saved with.
    const std::int32_t rientro = nuova ? origine.MAGAZZINO_SCARICO : origine.MAGAZZINO_CARICO;
    CMAGAL->setText(QString::number(rientro));
    DCMAGAL->clear();

    // Starts true so that a failure inside the protected block, before the lines were looked for,
    // does not also bring up the message about lines not found.
    bool trovate = true;
    OPERAZIONE_PROTETTA([&] {
        // The warehouse list comes first because resolving the reference and preparing the invoice
        // data both take it.
        m_magazzini = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
        // a note saved before it kept its invoice's deposit keeps it from now on
        m_riferimento = dati::RIFERIMENTO_RISOLTO(m_riferimento, nuova ? CODICE_DEPOSITO::NESSUNO : rientro, m_magazzini);
        trovate = dati::PREPARA_DATI_FATTURA(m_riferimento, m_magazzini, nuova ? REC_DOCUMENTO{} : origine);
        // A new note has an empty work file and takes its lines from the invoice; a stored note
        // keeps its own. Listing comes last, once the file is settled.
        if (nuova)
            dati::COPIA_DATI_FATTURA();
        elencaRighe();
    });
    for (const REC_DITTA& d : m_magazzini)
        if (d.INTER1 == rientro)
            DCMAGAL->setText(dati::DESCRIZIONE_DEPOSITO(d));
    CONTROLLA_TIPO_DOCUMENTO();
    CONTROLLA_CONDIZIONI_PAGAMENTO();
    DATDOC->setFocus();
    setUntouched(false);
    if (!trovate)
        ui::information(dati::MESSAGGIO_RIGHE_NON_TROVATE);
}

// Accepts the typed code if it is a whole number found among the return warehouses, and only then
// writes it to DOCUMENTO. Blank or non-numeric text fails like an unknown code: the description is
// cleared and a message shown.
bool TFNC_CON_RIFERIMENTI::CONTROLLA_MAGAZZINO()
{
    using namespace nota_con_riferimenti;
    const QString testo = CMAGAL->text().trimmed();
    bool intero = false;
    const std::int32_t codice = testo.toInt(&intero);
    if (intero) {
        for (const REC_DITTA& d : m_magazzini) {
            if (d.INTER1 == codice) {
                DOCUMENTO.MAGAZZINO_CARICO = codice;
                DCMAGAL->setText(dati::DESCRIZIONE_DEPOSITO(d));
                return true;
            }
        }
    }
    DCMAGAL->clear();
    ui::information(dati::MESSAGGIO_MAGAZZINO_RIENTRO);
    return false;
}

bool TFNC_CON_RIFERIMENTI::CONTROLLA_DATI_GENERALI()
{
    // The base check runs first, and the fields below are written even when it did not pass;
    // IGNORA() alone stops them.
    bool superato = TFDOCUMENTO_DIGITATO::CONTROLLA_DATI_GENERALI();
    if (IGNORA())
        return false;
    DOCUMENTO.MAGAZZINO_SCARICO = CODICE_DEPOSITO::NESSUNO;
    DOCUMENTO.DATA_SCADENZA = DOCUMENTO.DATA; // due on its own date
    DOCUMENTO.ESIGIBILITA_IVA.setText(m_esigibilita);
    dati::SCRIVI_RIFERIMENTO(m_riferimento, DATI_DOCUMENTO);
    // the customer's own recipient code and certified mail where the note has none
    const QString nessuno = QStringLiteral("0000000");
    const QString codiceCliente = SEDE_DITTA.CODELE.text().trimmed();
    // Plain text comparison: an empty code and "0000000" both count as none, while "ABC1234" sorts
    // after the zeros and is kept.
    if (CODELE->text().trimmed().compare(nessuno) <= 0 && codiceCliente.compare(nessuno) > 0)
        CODELE->setText(codiceCliente);
    const QString pecCliente = SEDE_DITTA.P_E_C_.text().trimmed();
    if (!P_E_C_->text().contains(QLatin1Char('@')) && pecCliente.contains(QLatin1Char('@')))
        P_E_C_->setText(pecCliente);
    // the heading's lines, line i into line i
    const QStringList intestazione = INTESTATARIO->toPlainText().split(QLatin1Char('\n'));
    // Stops at the shorter of the two, so heading lines beyond the last DESTINAZIONE slot are not
    // stored.
    for (int i = 0; i < std::min<int>(intestazione.size(), std::size(DATI_DOCUMENTO.DESTINAZIONE)); ++i)
        DATI_DOCUMENTO.DESTINAZIONE[i].setText(intestazione[i]);
    // Asked only when the base check passed, so the user does not get a second message on top of
    // the first.
    if (superato && !CONTROLLA_MAGAZZINO()) {
        CONTROLLO_FALLITO = true;
        CMAGAL->setFocus();
        superato = false;
    }
    return superato;
}

void TFNC_CON_RIFERIMENTI::SpeedButton4Click()
{
    using namespace nota_con_riferimenti;
    if (!SCEGLI_DA_ELENCO(dati::FILE_MAGAZZINI_RIENTRO()))
        return;
    for (const REC_DITTA& d : m_magazzini) {
        // The list returns the record's ID, while the field shows the warehouse code INTER1.
        // DOCUMENTO is not touched here; CONTROLLA_MAGAZZINO writes it when the code is checked.
        if (d.ID == ID_SCELTO) {
            CMAGAL->setText(QString::number(d.INTER1));
            DCMAGAL->setText(dati::DESCRIZIONE_DEPOSITO(d));
        }
    }
}

void TFNC_CON_RIFERIMENTI::BRICARICAClick()
{
    OPERAZIONE_PROTETTA([this] {
        dati::RICARICA_DATI_FATTURA();
        elencaRighe();
    });
    // Outside the protected block, so the line entry fields are cleared even when the reload
    // fails.
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
}

// Saved lines carry no bounds; when nothing was saved they get them back.
void TFNC_CON_RIFERIMENTI::PRIMA_DEL_SALVATAGGIO()
{
    // The snapshot must be taken before the bounds are zeroed, since SALVATAGGIO_FALLITO writes it
    // back whole.
    m_righePrimaDelSalvataggio = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    dati::AZZERA_LIMITI();
}

void TFNC_CON_RIFERIMENTI::SALVATAGGIO_FALLITO()
{
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), m_righePrimaDelSalvataggio);
}

void MOSTRA_NC_CON_RIFERIMENTI()
{
    ui::Form::instance<TFNC_CON_RIFERIMENTI>().showModal();
}
