/*
 * Lets the user send one electronic document by certified mail, with a single dialog serving both
 * the issued invoice and the refusal of a received one. The caller fills shared globals before
 * showing the dialog; FormShow runs PREPARA, which works out the attachment, the texts, the mail
 * account and the proposed address. The confirm button then stores the address, builds the message
 * and hands it to the SMTP client. The result goes back through the same globals, so the caller
 * must reset them before showing the dialog again.
 */
#include "einvoice/USDI_INVIA_PEC.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UACCOUNT_PEC.h"
#include "einvoice/UFATTURE_RICEVUTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Goes with the ImplicitTls setting in BCONFClick: on this port TLS starts at connection, without
// STARTTLS, so the two must change together.
constexpr int PORTA_PEC = 465;
constexpr int LUNGHEZZA_NOME_ALLEGATO = 50;
// A received credit note, in the hand-over of a received e-invoice.
constexpr std::int32_t NOTA_CREDITO_RICEVUTA = 99;

QString percorsoSdiTxt()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("SDI.TXT"));
}

// The address of the last attempt, or the SDI's public one.
QString indirizzoProposto()
{
    // An unreadable file, an empty one or one whose first line is blank all lead to the public
    // address; lines after the first are ignored.
    try {
        const QStringList righe = files::readTextLines(percorsoSdiTxt());
        if (!righe.isEmpty() && !righe.first().trimmed().isEmpty())
            return righe.first().trimmed();
    } catch (const files::FileError&) {
        // a file that cannot be read is a file that is not there
    }
    return INDIRIZZO_PEC_SDI;
}

} // namespace

TFSDI_INVIA_PEC::TFSDI_INVIA_PEC()
    : Form(QStringLiteral("FSDI_INVIA_PEC"))
{
    setWindowTitle(QStringLiteral("Invia documento tramite e-mail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    colonna.setCaptionWidth(300);
    PECSDI = colonna.text("PECSDI",
                          QStringLiteral("Indirizzo PEC Sdi assegnato (dopo il primo invio il Sdi assegna un indirizzo "
                                         "PEC che in seguito potrebbe anche variare)   "),
                          320, 120);
    PECSDI->setToolTip(QStringLiteral("Indicare l'indirizzo mail del mittente"));

    RICHED = ui::named(new QPlainTextEdit(this), "RICHED");
    RICHED->setMinimumSize(620, 150);
    // Tab moves on to the next control instead of typing a tab into text that ends up in the mail.
    RICHED->setTabChangesFocus(true);

    // Created without a caption: PREPARA_FATTURA or PREPARA_RIFIUTO supplies it for the mode in
    // use.
    BMOSTRA = ui::makeButton(this, "BMOSTRA", QString());
    Label7 = ui::named(new QLabel(this), "Label7");
    QFont grande = Label7->font();
    grande.setPointSize(16);
    grande.setBold(true);
    Label7->setFont(grande);
    auto* riga = new QHBoxLayout;
    riga->addWidget(BMOSTRA);
    riga->addStretch();
    riga->addWidget(Label7);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&INVIA  PEC"), [this] { BCONFClick(); }},
               {&BNEXT, "BNEXT", QStringLiteral("Non inviare e passa alla successiva"), [this] { BNEXTClick(); },
                ui::Focus::ByTab},
               {&BSTOP, "BSTOP", QStringLiteral("Non inviare e interrompi gli invii successivi"),
                [this] { BSTOPClick(); }, ui::Focus::ByTab},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(riga);
    layout->addWidget(RICHED);
    layout->addLayout(pulsanti);
    // The dialog follows its layout's size hint, so it adapts when BNEXT is hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BMOSTRA, &QPushButton::clicked, this, [this] { BMOSTRAClick(); });
    ui::setFocusOrder({PECSDI, BMOSTRA, RICHED, BCONF, BNEXT, BSTOP});
}

void TFSDI_INVIA_PEC::FormShow()
{
    if (!PREPARA()) {
        // A dialog cannot end its modal run before the run has begun.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    PECSDI->setFocus();
}

bool TFSDI_INVIA_PEC::PREPARA()
{
    // The order matters: the path gives the name, and the name must be ready before
    // PREPARA_FATTURA writes it into the text box.
    PEC_INVIO_INCERTO.clear();
    FILE_ALLEGATO = FILE_DA_INVIARE;
    if (FIRMA_ESEGUITA) {
        // the signing program names its copy ".p7m" or ".P7M": the disk's spelling is sent
        FILE_ALLEGATO = files::resolveCase(FILE_DA_INVIARE + QStringLiteral(".P7M"));
    }
    // The cut affects only the name shown in the text and subject: a 60-character name appears
    // there with its first 50, while BCONFClick attaches the file under its full name.
    NOME_ALLEGATO = QFileInfo(FILE_ALLEGATO).fileName().left(LUNGHEZZA_NOME_ALLEGATO);
    if (MODO_SCELTA == 1)
        PREPARA_FATTURA();
    else
        PREPARA_RIFIUTO();

    // Once: a user who leaves the account form without saving does not send.
    std::optional<REC_DITTA> account;
    // Both a failed operation and an account left unset end here, and FormShow then closes the
    // dialog.
    if (!OPERAZIONE_PROTETTA([&] { account = ACCOUNT_PEC_O_IMPOSTA(); }) || !account)
        return false;
    m_account = *account;

    PECSDI->setText(indirizzoProposto());
    return true;
}

void TFSDI_INVIA_PEC::PREPARA_FATTURA()
{
    const REC_DOCUMENTO& d = DOCUMENTO_LETTO;
    BMOSTRA->setText(QStringLiteral("Mostra la fattura elettronica da inviare"));
    // Set in both modes, so that visibility never depends on the mode of an earlier opening.
    BNEXT->setVisible(true);
    // the folder as the system names it, with its leading separator: "\FATTURE_IMM"
    const QString registro =
        CARTELLE_VENDITE.contiene(d.TIPO) ? QLatin1Char('\\') + CARTELLE_VENDITE[d.TIPO] : QString();
    // What is written here is also mail content: TESTO reads the box back at sending time, as it
    // then stands.
    RICHED->setPlainText(QStringList{
        QStringLiteral("allegato: ") + NOME_ALLEGATO,
        registro + QStringLiteral(" N. ") + QString::number(d.NUMERO) + QStringLiteral(" del ")
            + files::formatDayCount(d.DATA),
        d.RAGIONE_SOCIALE.text().trimmed(),
        d.DENOMINAZIONE_2.text().trimmed(),
        d.PARTITA_IVA.text().trimmed() + QLatin1Char(' ') + d.CODICE_FISCALE.text().trimmed(),
    }.join(QLatin1Char('\n')));
    Label7->setText(d.PROGRESSIVO_INVIO.text().trimmed());
}

void TFSDI_INVIA_PEC::PREPARA_RIFIUTO()
{
    const REC_DOCUMENTO& d = DOCUMENTO_LETTO;
    BMOSTRA->setText(QStringLiteral("Mostra la fattura elettronica da rifiutare"));
    BNEXT->setVisible(false);
    // With TIPO 99 the first line begins "RIFIUTO della Nota di credito n. "; any other value
    // gives "Fattura n. ". Number and date are the supplier's reference fields, not NUMERO and
    // DATA as for an issued invoice.
    RICHED->setPlainText(QStringList{
        QStringLiteral("RIFIUTO della ")
            + (d.TIPO == NOTA_CREDITO_RICEVUTA ? QStringLiteral("Nota di credito n. ") : QStringLiteral("Fattura n. "))
            + d.RIFERIMENTO.text().trimmed() + QStringLiteral(" del ") + files::formatDayCount(d.DATA_RIFERIMENTO),
        d.RAGIONE_SOCIALE.text().trimmed(),
        QStringLiteral("Motivo del rifiuto: ") + DATI_DOCUMENTO.NOTE.text(),
    }.join(QLatin1Char('\n')));
    Label7->clear();
}

// The company's name as the header holds it, blanks and all.
QString TFSDI_INVIA_PEC::OGGETTO() const
{
    const QString azienda = INTESTAZIONE.RAGSOC.text();
    if (MODO_SCELTA == 1)
        return QStringLiteral("Invio fattura elettronica ") + NOME_ALLEGATO + QLatin1Char(' ') + azienda;
    return QStringLiteral("Invio messaggio di rifiuto fatturazione elettronica ") + NOME_ALLEGATO
           + QStringLiteral(" da ") + azienda;
}

QString TFSDI_INVIA_PEC::TESTO() const
{
    // An issued invoice gets an opening sentence and the sender's name around the box's text; a
    // refusal sends the box's text alone, trimmed.
    if (MODO_SCELTA == 1)
        return QStringLiteral("In allegato la fattura elettronica di cui in oggetto. ") + RICHED->toPlainText()
               + QStringLiteral(". Inviata da: ") + INTESTAZIONE.RAGSOC.text();
    return RICHED->toPlainText().trimmed();
}

void TFSDI_INVIA_PEC::BCONFClick()
{
    // A document already marked as sent only closes the dialog, so no second message leaves.
    if (PEC_INVIATA) {
        accept();
        return;
    }
    const QString indirizzo = PECSDI->text().trimmed();
    if (!indirizzo.contains(QLatin1Char('@'))) {
        ui::information(QStringLiteral("Indica l'indirizzo PEC del Sdi assegnato"));
        PECSDI->setFocus();
        return;
    }
    // Saved before the attempt, so indirizzoProposto offers this address again even if the sending
    // fails. If the save itself fails, nothing is sent and the dialog stays open.
    if (!OPERAZIONE_PROTETTA([&] {
            ESEGUI_IN_UNITA(QStringLiteral("Indirizzo PEC del Sdi"),
                            [&] { files::TextWriter().line(indirizzo).save(percorsoSdiTxt()); });
        }))
        return;

    QString errore;
    bool incerto = false;
    {
        // The block ends before the message boxes below, so the wait cursor is gone when they
        // appear.
        const ui::WaitCursor attesa;
        net::SmtpServer server;
        // The account travels in a company record whose fields are reused: DENOM2 holds the host,
        // ANNOTA the user, who is also the sender, and RAGSOC the password.
        server.host = m_account.DENOM2.text().trimmed();
        server.port = PORTA_PEC;
        server.security = net::SmtpSecurity::ImplicitTls;
        server.heloName = server.host;
        server.user = m_account.ANNOTA.text().trimmed();
        server.password = m_account.RAGSOC.text().trimmed();

        net::SmtpMessage messaggio;
        messaggio.from = server.user;
        messaggio.recipients = indirizzo;
        messaggio.subject = OGGETTO();
        messaggio.body = TESTO();
        QFile allegato(FILE_ALLEGATO);
        if (!allegato.open(QIODevice::ReadOnly)) {
            errore = QStringLiteral("impossibile leggere il file ") + FILE_ALLEGATO + QStringLiteral(": ")
                     + allegato.errorString();
        } else {
            messaggio.attachments.append({QFileInfo(FILE_ALLEGATO).fileName(), allegato.readAll()});
            // readAll returns whatever it could read without signalling a failure, so the file's
            // error state is what reveals a truncated attachment.
            if (allegato.error() != QFileDevice::NoError)
                errore = QStringLiteral("impossibile leggere il file ") + FILE_ALLEGATO + QStringLiteral(": ")
                         + allegato.errorString();
        }
        // Any attachment error skips the connection, leaving incerto false, and is then handled as
        // an ordinary failed sending.
        if (errore.isEmpty())
            errore = net::SmtpClient(server).send(messaggio, &incerto);
    }
    // Tested before errore, because an uncertain sending must not fall into the branch that
    // invites a retry.
    if (incerto) {
        // the server may hold it: a second one could reach the SDI twice
        ui::information(TESTO_ERRORE_RETE(errore) + QLatin1Char('\n') + ESITO_PEC_INCERTO);
        // Kept for the caller, which otherwise sees only PEC_INVIATA true, as after a confirmed
        // sending.
        PEC_INVIO_INCERTO = errore;
    } else if (!errore.isEmpty()) {
        ui::information(TESTO_ERRORE_RETE(errore));
        ui::information(QStringLiteral("Invio PEC non riuscito,\nverifica il collegamento a Internet e riprova"));
        // PEC_INVIATA is left untouched and the dialog stays open, so the user can correct the
        // address and press the button again.
        return;
    }
    PEC_INVIATA = true;
    accept();
    // Lets pending events, such as repainting after the dialog closes, run before control returns
    // to the caller.
    QApplication::processEvents();
}

void TFSDI_INVIA_PEC::BNEXTClick()
{
    PEC_INVIATA = false;
    reject();
}

void TFSDI_INVIA_PEC::BSTOPClick()
{
    PEC_INVIATA = false;
    // The only difference from BNEXTClick: this flag tells a batch to stop rather than go on to
    // the next document.
    INTERROMPI = true;
    reject();
}

void TFSDI_INVIA_PEC::BMOSTRAClick()
{
    // Opens the XML itself even when FIRMA_ESEGUITA makes the signed copy the attachment. In a
    // refusal the invoice displayed is a different file from the one sent.
    if (MODO_SCELTA == 1)
        shell::openDocument(FILE_DA_INVIARE);
    else
        MOSTRA_FATTURA_RICEVUTA(FILE_DA_MOSTRARE, FormatoFattura::AgenziaEntrate);
}

void MOSTRA_SDI_INVIA_PEC()
{
    ui::Form::instance<TFSDI_INVIA_PEC>().showModal();
}
