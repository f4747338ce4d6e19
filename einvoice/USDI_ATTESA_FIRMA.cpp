/*
 * Waits, in a modal window, for the user to sign a file with an external program, and closes by
 * itself when the signed file appears. The mode, the file names and the document's data must be
 * set before the window is shown, because FormShow fills the labels and summary from them.
 * FormActivate then starts a timer whose ticks look for the signed file next to the one to sign.
 * m_fermata marks the wait as over, whether the file was found, the user gave up or the window
 * closed. FIRMA_ESEGUITA tells the outcome to whoever opened the window.
 */
#include "einvoice/USDI_ATTESA_FIRMA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UFATTURE_RICEVUTE.h"
#include "einvoice/UPERCORSO_SOFT_FIRMA.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// The kind of a received credit note handed over with a refusal.
constexpr std::int32_t NOTA_CREDITO_DA_RIFIUTARE = 99;

// A variable and not a constant, since IMPOSTA_INTERVALLO_ATTESA_FIRMA can replace it. It is read
// when a wait starts, so a change leaves a running timer as it is.
std::chrono::milliseconds intervalloAttesaFirma{2000};

// The parameter is generic so that record fields of different types can be passed, as long as they
// offer text().
QString testoDaFirmare(const auto& campo)
{
    return campo.text().trimmed();
}

// An issued e-invoice: its register, number and date, the customer.
QStringList RIEPILOGO_FATTURA_DA_FIRMARE(const REC_DOCUMENTO& d)
{
    // Each list entry becomes one line of the summary. A field left blank still gives its entry,
    // so the lines keep their places.
    return {QLatin1Char('\\') + CARTELLA_DEL_TIPO(d.TIPO, true, d.MAGAZZINO_SCARICO) + QStringLiteral(" N. ")
                + QString::number(d.NUMERO) + QStringLiteral(" del ") + files::formatDayCount(d.DATA),
            testoDaFirmare(d.RAGIONE_SOCIALE), testoDaFirmare(d.DENOMINAZIONE_2),
            testoDaFirmare(d.PARTITA_IVA) + QLatin1Char(' ') + testoDaFirmare(d.CODICE_FISCALE)};
}

// A refusal: the supplier's document, the supplier and why it is refused.
QStringList RIEPILOGO_RIFIUTO_DA_FIRMARE(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& generali)
{
    // Kind 99 reads "Nota di credito n. "; every other kind reads "Fattura n. ". The number and
    // date that follow are the supplier's reference, not the register's own number and date.
    const QString tipo = d.TIPO == NOTA_CREDITO_DA_RIFIUTARE ? QStringLiteral("Nota di credito n. ")
                                                          : QStringLiteral("Fattura n. ");
    return {QStringLiteral("RIFIUTO della ") + tipo + testoDaFirmare(d.RIFERIMENTO) + QStringLiteral(" del ")
                + files::formatDayCount(d.DATA_RIFERIMENTO),
            testoDaFirmare(d.RAGIONE_SOCIALE), testoDaFirmare(d.PARTITA_IVA),
            QStringLiteral("Motivo del rifiuto: ") + testoDaFirmare(generali.NOTE)};
}

} // namespace

std::chrono::milliseconds IMPOSTA_INTERVALLO_ATTESA_FIRMA(std::chrono::milliseconds intervallo)
{
    // Gives back the interval in force until now, so that a caller can restore it afterwards.
    return std::exchange(intervalloAttesaFirma, intervallo);
}

TFSDI_ATTESA_FIRMA::TFSDI_ATTESA_FIRMA()
    : Form(QStringLiteral("FSDI_ATTESA_FIRMA"))
{
    setWindowTitle(QStringLiteral("Attesa del file da firmare"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto etichetta = [this](const char* nome, const QString& testo) {
        auto* label = ui::named(new QLabel(testo, this), nome);
        // Selectable text lets the user copy the file name and folder into the signing program.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    Label1 = etichetta("Label1", QStringLiteral("Il file:"));
    Label2 = etichetta("Label2", QString());
    Label5 = etichetta("Label5", QStringLiteral("deve essere firmato e salvato nella cartella:"));
    Label6 = etichetta("Label6", QString());
    Label3 = etichetta("Label3", QStringLiteral("Attesa del file firmato, tentativo verifica presenza n° : "));
    Label4 = etichetta("Label4", QString());
    Label7 = etichetta("Label7", QString());

    RICHED = ui::named(new QPlainTextEdit(this), "RICHED");
    RICHED->setReadOnly(true);
    RICHED->setFocusPolicy(Qt::NoFocus);
    RICHED->setFixedSize(560, 90);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BFIRMA, "BFIRMA", QStringLiteral("Avvia il software della firma digitale"), [this] { BFIRMAClick(); }},
               {&BMOSTRA, "BMOSTRA", QStringLiteral("Mostra la fattura elettronica da firmare"),
                [this] { BMOSTRAClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); }},
               ui::stretch(),
               BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Label2, 0, 1);
    griglia->addWidget(Label5, 1, 0);
    griglia->addWidget(Label6, 1, 1);
    griglia->addWidget(Label3, 2, 0);
    griglia->addWidget(Label4, 2, 1);
    griglia->addWidget(Label7, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addWidget(RICHED);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only created and connected here; ATTENDI_FILE_FIRMATO starts it. It is a repeating timer, so
    // each interval brings a check until FERMA_ATTESA stops it.
    ATTESA = new QTimer(this);
    connect(ATTESA, &QTimer::timeout, this, [this] { VERIFICA_FILE_FIRMATO(); });
}

bool TFSDI_ATTESA_FIRMA::FATTURA_EMESSA() const
{
    // Mode 1 is an issued invoice; every other value is handled as the refusal of a received one.
    return MODO_SCELTA == 1;
}

void TFSDI_ATTESA_FIRMA::FormShow()
{
    // Nothing may tick while the window is being filled for another document.
    ATTESA->stop();
    Label2->setText(FILE_DA_INVIARE);
    Label4->clear();
    RICHED->clear();
    if (FATTURA_EMESSA()) {
        BMOSTRA->setText(QStringLiteral("Mostra la fattura elettronica da firmare"));
        // The folder is shown for the user's guidance only; the check builds its path from
        // FILE_DA_INVIARE.
        Label6->setText(files::joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE")));
        Label7->setText(testoDaFirmare(DOCUMENTO_LETTO.PROGRESSIVO_INVIO));
        RICHED->setPlainText(RIEPILOGO_FATTURA_DA_FIRMARE(DOCUMENTO_LETTO).join(QLatin1Char('\n')));
    } else {
        BMOSTRA->setText(QStringLiteral("Mostra la fattura elettronica da rifiutare"));
        Label6->setText(files::joinPath(CARTELLA_BASE, QStringLiteral("_RIFIUTATE")));
        Label7->clear();
        RICHED->setPlainText(RIEPILOGO_RIFIUTO_DA_FIRMARE(DOCUMENTO_LETTO, DATI_DOCUMENTO).join(QLatin1Char('\n')));
    }
    BFIRMA->setFocus();
    // The previous closing left the flag set. Without clearing it here, FormActivate would not
    // start the wait when the window is shown again.
    m_fermata = false;
    TENTATIVO = 0;
}

// Runs again when a form opened from this one closes: the checks already under
// way simply go on.
void TFSDI_ATTESA_FIRMA::FormActivate()
{
    // The flag keeps a finished wait from starting again, and the timer test keeps a reactivation
    // from setting the attempt count back to 1.
    if (!m_fermata && !ATTESA->isActive())
        ATTENDI_FILE_FIRMATO();
}

void TFSDI_ATTESA_FIRMA::FormClose()
{
    // Covers every way of closing the window. After a signature or an abandonment the wait is
    // stopped already, and stopping it twice does no harm.
    FERMA_ATTESA();
}

// The first check comes one interval after the wait starts; the window answers
// its buttons meanwhile.
void TFSDI_ATTESA_FIRMA::ATTENDI_FILE_FIRMATO()
{
    // The count shown is the attempt being waited for. With the interval of 2000 ms it reads 1
    // until the first check at 2 seconds, then 2 if the file is not there, and 4 after three
    // failed checks at 6 seconds.
    TENTATIVO = 1;
    Label4->setText(QString::number(TENTATIVO));
    ATTESA->start(intervalloAttesaFirma);
}

void TFSDI_ATTESA_FIRMA::VERIFICA_FILE_FIRMATO()
{
    // A check that arrives after the wait has ended must not accept a window already closed or
    // abandoned.
    if (m_fermata)
        return;
    // The suffix is added to the whole name, so "A.XML" is awaited as "A.XML.P7M" in the same
    // folder, whatever the case of its name on disk. Only its presence is tested, not its content.
    if (files::fileExists(files::resolveCase(FILE_DA_INVIARE + QStringLiteral(".P7M")))) {
        Label4->setText(QStringLiteral("file firmato trovato"));
        // Stopped before accept(), so no later tick can find the same file and accept again.
        // FIRMA_ESEGUITA is set before closing too, so it is true by the time the modal call
        // returns.
        FERMA_ATTESA();
        FIRMA_ESEGUITA = true;
        accept();
        return;
    }
    ++TENTATIVO;
    Label4->setText(QString::number(TENTATIVO));
}

void TFSDI_ATTESA_FIRMA::FERMA_ATTESA()
{
    // The flag is set as well as the timer stopped, because a stopped timer alone would be started
    // again by the next FormActivate.
    m_fermata = true;
    ATTESA->stop();
}

// An executable is started; anything else (a link, a document of the program)
// is opened as the desktop opens it; no path set, or no setting at all, is told. A program that does not start changes
// nothing: the wait goes on, only the signed file counts.
void TFSDI_ATTESA_FIRMA::BFIRMAClick()
{
    QString programma;
    // A failed read of the setting ends only this click; the timer is not touched and the wait
    // continues.
    if (!OPERAZIONE_PROTETTA([&] { programma = LEGGI_SOFT_FIRMA(); }))
        return;
    if (programma.isEmpty()) {
        ui::information(QStringLiteral("Non è stato indicato il percorso del software di firma digitale"));
        return;
    }
    const QFileInfo file(programma);
    // isFile() is needed because a folder can also count as executable; a folder is opened by the
    // desktop instead.
    if (file.isFile() && file.isExecutable())
        shell::startProgram(programma);
    else
        shell::openDocument(programma);
}

void TFSDI_ATTESA_FIRMA::BMOSTRAClick()
{
    // For a refusal the file to sign is the refusal itself, so the button shows the received
    // invoice from FILE_DA_MOSTRARE instead of FILE_DA_INVIARE.
    if (FATTURA_EMESSA())
        shell::openDocument(FILE_DA_INVIARE);
    else
        MOSTRA_FATTURA_RICEVUTA(FILE_DA_MOSTRARE, FormatoFattura::AgenziaEntrate);
}

void TFSDI_ATTESA_FIRMA::BABBANDONAClick()
{
    // The wait ends before the window is rejected, so a signed file turning up at that moment
    // cannot change the outcome.
    FERMA_ATTESA();
    reject();
}

void MOSTRA_SDI_ATTESA_FIRMA()
{
    ui::Form::instance<TFSDI_ATTESA_FIRMA>().showModal();
}
