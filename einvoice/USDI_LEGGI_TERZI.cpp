/*
 * Registers, in one modal pass, the SDI notifications that an intermediary leaves in a shared
 * folder. Each showing reads the folder afresh into m_cartella and enables the confirm button only
 * if there is one. A click then filters the file names by the company's key and by notification
 * code, and passes each match to REGISTRA_NOTIFICA_TERZI_SDI, whose outcome decides what goes into
 * the log and the count. The form closes after a completed pass over a folder that had candidate
 * files.
 */
#include "einvoice/USDI_LEGGI_TERZI.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UNOTIFICHE_SDI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LUNGHEZZA_CARTELLA_TERZI = 120;

// The intermediary's exchange folder of a company that sends through one; empty
// otherwise (another mode, or no folder given).
QString cartellaScambioTerzi()
{
    const std::optional<REC_SEDE> trasmittente = dati::LEGGI_TRASMITTENTE();
    if (!trasmittente || trasmittente->CHIRIF != MODO_TRASMISSIONE::DA_TERZI)
        return {};
    // Trimmed, so a folder made of blanks counts as none given.
    return trasmittente->P_E_C_.text().trimmed();
}

} // namespace

TFSDI_LEGGI_TERZI::TFSDI_LEGGI_TERZI()
    : Form(QStringLiteral("FSDI_LEGGI_TERZI"))
{
    setWindowTitle(QStringLiteral("Leggi i messaggi Sdi delle fatture emesse"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    P_E_C_ = colonna.text("P_E_C_", QStringLiteral("cartella d'interscambio per le fatture inviate"), 420,
                          LUNGHEZZA_CARTELLA_TERZI);
    P_E_C_->setReadOnly(true);

    MESSAGGI = ui::named(new QPlainTextEdit(this), "MESSAGGI");
    MESSAGGI->setReadOnly(true);
    MESSAGGI->setMinimumSize(620, 250);
    MESSAGGI->setTabChangesFocus(true);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("Registra i messaggi ricevuti"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addWidget(MESSAGGI);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::setFocusOrder({P_E_C_, MESSAGGI, BCONF, BABBANDONA});
}

void TFSDI_LEGGI_TERZI::FormShow()
{
    // The log and the folder are emptied before the protected read: if that read fails, m_cartella
    // stays empty and the button below stays disabled.
    MESSAGGI->clear();
    m_cartella.clear();
    OPERAZIONE_PROTETTA([this] {
        CARICA_INTESTAZIONE();
        m_cartella = cartellaScambioTerzi();
    });
    P_E_C_->setText(m_cartella);
    BCONF->setEnabled(!m_cartella.isEmpty());
    if (m_cartella.isEmpty())
        ui::information(QStringLiteral("Opzione riservata a chi invia le fatture tramite terzi"));
    else
        BCONF->setFocus();
}

void TFSDI_LEGGI_TERZI::BCONFClick()
{
    const QString cartella = m_cartella;
    const QString chiave = CHIAVE_NOTIFICHE_SDI();
    int trovati = 0;
    // Tells a folder with candidate files from one that is missing or has none; in the latter case
    // the form stays open without a count.
    bool elencati = false;
    const bool completato = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor attesa;
        if (!files::folderExists(cartella))
            return;
        const QStringList nomi = files::listFolder(cartella, QStringLiteral("*.XML.*"));
        elencati = !nomi.isEmpty();
        for (const QString& nome : nomi) {
            // The upper-case copy serves the matching only; the path below is built from the name
            // as listed.
            const QString maiuscolo = nome.toUpper();
            // The empty key needs its own test: contains() is true for an empty string, so files
            // of every company would pass.
            if (chiave.isEmpty() || !maiuscolo.contains(chiave))
                continue;
            const std::optional<TipoNotificaSdi> tipo = NOTIFICA_FILE_TERZI_SDI(maiuscolo);
            if (!tipo)
                continue;
            const NotificaRegistrata esito = REGISTRA_NOTIFICA_TERZI_SDI(files::joinPath(cartella, nome), *tipo);
            // An ignored notification shows its own line but is not counted; one that is not
            // ignored and finds no document leaves no line here.
            if (esito.ignorata) {
                MESSAGGI->appendPlainText(esito.riga);
            } else if (esito.documentoTrovato) {
                ++trovati;
                QString riga = esito.cartellaRegistro + QString::number(esito.documento.NUMERO)
                    + QStringLiteral(" del ") + files::formatDayCount(esito.documento.DATA) + QLatin1Char(' ')
                    + tipo->testoStato.trimmed();
                if (!esito.avviso.isEmpty())
                    riga += QStringLiteral(" - ") + esito.avviso;
                MESSAGGI->appendPlainText(riga);
            }
        }
    });
    // After a failure the lines already logged stay readable, as the form is not closed.
    if (!completato || !elencati)
        return;
    // Counts only the notifications that found their document: five matching files, one of them
    // ignored and one without a document, give 3.
    ui::information(QStringLiteral("Registrati ") + QString::number(trovati) + QStringLiteral(" messaggi"));
    accept();
}

void MOSTRA_SDI_LEGGI_TERZI()
{
    ui::Form::instance<TFSDI_LEGGI_TERZI>().showModal();
}
