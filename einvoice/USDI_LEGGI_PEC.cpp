#include "einvoice/USDI_LEGGI_PEC.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UNOTIFICHE_SDI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileError.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace {

const QString FILE_LOG = QStringLiteral("MESSAGGI.TXT");
// Where the SDI's texts end and its boilerplate begins.
const QString FINE_TESTO = QStringLiteral("If you");
constexpr int LUNGHEZZA_SEPARATORE = 81;

// The code of an attachment named as a notification of one of the company's
// own files; none for any other.
std::optional<TipoNotificaSdi> notificaDellAzienda(const net::MailPart& parte, const QString& chiave)
{
    if (!parte.attachment || chiave.isEmpty() || !parte.fileName.toUpper().contains(chiave))
        return std::nullopt;
    return NOTIFICA_ALLEGATO_SDI(parte.fileName);
}

// The line of an attachment named as a notification that is none; empty for a notification.
QString rigaNonValida(const MessaggioCasella& messaggio, const net::MailPart& parte, const TipoNotificaSdi& tipo)
{
    const QString motivo = NOTIFICA_NON_VALIDA_SDI(parte.data, parte.fileName, tipo);
    if (motivo.isEmpty())
        return {};
    return QStringLiteral("Notifica non valida, ignorata: ") + parte.fileName + QStringLiteral(" (") + motivo
           + QStringLiteral(") nel ") + MESSAGGIO_CASELLA_SDI(messaggio);
}

// Whether the notification is in its document's history already, recorded by
// an earlier pass: a notification handled once is neither shown nor taken
// again. One whose files cannot be read is taken, and its registration tells.
bool giaRegistrata(const net::MailPart& parte, const TipoNotificaSdi& tipo)
{
    try {
        return NOTIFICA_GIA_REGISTRATA_SDI(parte.data, parte.fileName, tipo);
    } catch (const files::FileError&) {
        return false;
    }
}

// A text of the sender as the log keeps it: its file is Windows-1252, so a
// character that code page lacks becomes "?".
QString perIlLog(QString testo)
{
    for (QChar& c : testo) {
        if (!files::isCp1252Representable(c))
            c = QLatin1Char('?');
    }
    return testo;
}

} // namespace

TFSDI_LEGGI_PEC::TFSDI_LEGGI_PEC()
    : TFKIT_CASELLA_SDI({"FSDI_LEGGI_PEC", QStringLiteral("Leggi i messaggi Sdi delle fatture emesse"),
                         QStringLiteral("Registra i messaggi ricevuti"), QStringLiteral("Messaggi pervenuti dalla data"),
                         QStringLiteral(" messaggi da eleborare "), QStringLiteral("FATTURE_EMESSE"),
                         dati::DataSdi::NOTIFICHE, true})
{
    Memo1 = ui::named(new QPlainTextEdit(this), "Memo1");
    Memo1->setVisible(false);
}

void TFSDI_LEGGI_PEC::APERTURA()
{
    Memo1->clear();
}

TFKIT_CASELLA_SDI::Elencato TFSDI_LEGGI_PEC::ELENCA_MESSAGGIO(const MessaggioCasella& messaggio,
                                                              const QList<net::MailPart>& parti)
{
    const QString chiave = CHIAVE_NOTIFICHE_SDI();
    Elencato elencato;
    int registrate = 0;
    bool nonValide = false;
    for (const net::MailPart& parte : parti) {
        const std::optional<TipoNotificaSdi> tipo = notificaDellAzienda(parte, chiave);
        if (!tipo)
            continue;
        if (const QString riga = rigaNonValida(messaggio, parte, *tipo); !riga.isEmpty()) {
            AGGIUNGI_GUASTO(riga);
            nonValide = true;
            continue;
        }
        if (giaRegistrata(parte, *tipo)) {
            ++registrate;
            continue;
        }
        ++elencato.trovati;
        AGGIUNGI_RIGA(tipo->testoStato + parte.fileName.toUpper());
    }
    elencato.daAccodare = elencato.trovati;
    // every notification recorded already: the message a pass would move
    elencato.daArchiviare = elencato.trovati == 0 && registrate > 0 && !nonValide;
    return elencato;
}

void TFSDI_LEGGI_PEC::INIZIA_ELABORAZIONE()
{
    m_dataRiferimento = 0;
    m_riga = 0;
    m_registrate.clear();
    m_bloccoAperto = false;
}

bool TFSDI_LEGGI_PEC::ELABORA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti)
{
    const QString chiave = CHIAVE_NOTIFICHE_SDI();
    bool trovato = false;
    bool nonValide = false;
    for (const net::MailPart& parte : parti) {
        if (!parte.attachment) {
            ANNOTA_TESTO(messaggio, parte);
            continue;
        }
        const std::optional<TipoNotificaSdi> tipo = notificaDellAzienda(parte, chiave);
        if (!tipo)
            continue;
        if (const QString riga = rigaNonValida(messaggio, parte, *tipo); !riga.isEmpty()) {
            AGGIUNGI_GUASTO(riga);
            nonValide = true;
            continue;
        }
        // recorded before this pass (the same notification met twice in one
        // pass is registered twice, into one history entry)
        if (!m_registrate.contains(parte.fileName) && giaRegistrata(parte, *tipo)) {
            trovato = true;
            continue;
        }
        const NotificaRegistrata registrata = REGISTRA_NOTIFICA_SDI(parte.data, parte.fileName, *tipo, messaggio.data);
        m_registrate.insert(parte.fileName);
        trovato = trovato || registrata.documentoTrovato;
        // the pass takes the oldest first: the next start is the newest registered
        m_dataRiferimento = std::max(m_dataRiferimento, messaggio.data);
        ++m_riga;
        const QString riga = QString::number(m_riga) + QLatin1Char(' ') + registrata.riga;
        // a notification of no document leaves its message in the mailbox
        if (registrata.documentoTrovato)
            AGGIUNGI_RIGA(riga);
        else
            AGGIUNGI_GUASTO(riga);
    }
    // a message holding what is no notification stays for whoever looks at it
    return trovato && !nonValide;
}

void TFSDI_LEGGI_PEC::ANNOTA_TESTO(const MessaggioCasella& messaggio, const net::MailPart& testo)
{
    // the SDI's boilerplate is sought in this text only: a line of the pass
    // written before it stays whatever it holds
    const qsizetype inizio = Memo1->toPlainText().size();
    Memo1->appendPlainText(perIlLog(messaggio.busta.subject));
    Memo1->appendPlainText(DATA_LOG_SDI(messaggio.data));
    for (const QString& riga : testo.lines())
        Memo1->appendPlainText(perIlLog(riga));
    const QString log = Memo1->toPlainText();
    const qsizetype fine = log.indexOf(FINE_TESTO, inizio);
    if (fine >= 0)
        Memo1->setPlainText(log.left(fine).trimmed());
    m_bloccoAperto = true;
}

void TFSDI_LEGGI_PEC::RIGA_ELABORAZIONE(const QString& riga)
{
    Memo1->appendPlainText(perIlLog(riga));
    m_bloccoAperto = true;
}

void TFSDI_LEGGI_PEC::FINE_MESSAGGIO()
{
    if (m_bloccoAperto)
        Memo1->appendPlainText(QString(LUNGHEZZA_SEPARATORE, QLatin1Char('=')));
    m_bloccoAperto = false;
}

void TFSDI_LEGGI_PEC::FINE_ELABORAZIONE()
{
    // a pass that registered nothing keeps the start date where it was
    if (m_dataRiferimento > 0)
        dati::SALVA_DATA_SDI(dati::DataSdi::NOTIFICHE, m_dataRiferimento);
}

void TFSDI_LEGGI_PEC::FormClose()
{
    const QString percorso = FILE_TEMP(FILE_LOG);
    const QString log = Memo1->toPlainText();
    OPERAZIONE_PROTETTA([&] {
        files::TextWriter testo;
        if (!log.isEmpty()) {
            for (const QString& riga : log.split(QLatin1Char('\n')))
                testo.line(riga);
        }
        testo.save(percorso);
    });
    TFKIT_CASELLA_SDI::FormClose();
    if (!log.isEmpty())
        shell::openDocument(percorso);
}

void MOSTRA_SDI_LEGGI_PEC()
{
    ui::Form::instance<TFSDI_LEGGI_PEC>().showModal();
}
