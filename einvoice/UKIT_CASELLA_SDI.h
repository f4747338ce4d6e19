#pragma once

// What the two readers of the company's certified mailbox share: the SDI's
// notifications of the issued e-invoices and the supplier e-invoices both come
// as the SDI's own message (an ".EML" attachment) inside a certified-mail
// envelope. The form base holds their components, the connection made at an
// opening from the menu, the date check, the listing pass that puts the
// messages to take into TEMP "THEUID.TAB" and the pass that takes them, which
// copies a message done with into the archive mailbox and flags it deleted,
// tells a message it could not read or take by a line and goes on with the
// next, then closes the form after a pause without blocking the window; after
// a pass that told a fault the form stays open for the user to read it.
//
// The listing asks the server for the messages of the period (arrived since
// the day before the start date, the sender filter's, none flagged deleted:
// those were moved already), newest first, then checks each one's Date header
// and sender as the user sees them. A message an earlier pass took but could
// not move (the archive mailbox was made at that opening) is listed by a line
// and moved by the next pass. A connection lost during a pass is told once
// (Label1 "CONNESSIONE PERSA") and ends the pass.

#include "core/UGLOBALI_STATO_SDI.h"
#include "platform/net/MailMessage.h"
#include "platform/ui/Form.h"
#include "platform/ui/WaitCursor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace files {
class FileError;
}

namespace net {
class ImapClient;
}

namespace ui {
class DateEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

// A certified-mail message of the mailbox as the passes see it.
struct MessaggioCasella {
    quint32 uid = 0;
    double data = 0; // the envelope's date and time as a day count
    net::MailMessage busta;
};

// The parts of the SDI's messages an envelope carries (its attachments whose
// upper-cased name holds ".EML", read in memory and never saved), in order. An
// attachment whose name is no plain file name is left out, and `scartati`
// receives a line naming it.
QList<net::MailPart> PARTI_MESSAGGIO_SDI(const net::MailMessage& busta, QStringList& scartati);

// The date of an envelope as the hidden log of the notification reader writes
// it: "dd mmm yyyy hh:mm:ss", the month in its Italian abbreviation ("03 mar 2024 14:05:09").
QString DATA_LOG_SDI(double data);

// A message as a line names it: "messaggio del 22 mar 2024 09:00:00 "<subject>"".
QString MESSAGGIO_CASELLA_SDI(const MessaggioCasella& messaggio);

// The line of a message whose taking failed on a data file: what failed, and
// that the message stays in its mailbox to be taken again.
QString RIGA_MESSAGGIO_NON_ELABORATO(const MessaggioCasella& messaggio, const files::FileError& errore);

// The line of a message the server did not give (the transfer failed, the
// connection still there): the server's failure, and that the message stays
// in its mailbox.
QString RIGA_MESSAGGIO_NON_LETTO(const MessaggioCasella& messaggio, const QString& errore);

// The pause between the end of a pass and the closing of the form: 5 seconds.
// Tests shorten it; returns the previous one.
std::chrono::milliseconds IMPOSTA_PAUSA_CHIUSURA_CASELLA(std::chrono::milliseconds pausa);

// How long the server may stay silent before a command is given up: 10 seconds
// (a message that keeps coming is never cut). Tests shorten it for the
// connections made from then on; returns the previous one.
std::chrono::milliseconds IMPOSTA_ATTESA_SERVER_CASELLA(std::chrono::milliseconds attesa);

class TFKIT_CASELLA_SDI : public ui::Form {
public:
    QLabel* Label1;
    ui::TextEdit* MITTENTE;
    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    ui::RadioGroup* CASELLA;
    QPlainTextEdit* MESSAGGI;
    QPushButton* BCONF;
    QPushButton* SpeedButton3;
    QPushButton* BINFO;
    // Closes the form after a pass.
    QTimer* CHIUSURA;

    // The listing pass over the mailbox picked.
    void CASELLAClick();
    void ALLADATAExit();
    // The pass over the messages listed: the form's own, then the pause and the close.
    void BCONFClick();

protected:
    // What a reader says of itself.
    struct Testi {
        const char* nome;          // the form's name, "FSDI_..."
        QString titolo;            // the caption
        QString conferma;          // BCONF's caption
        QString etichettaDal;      // the caption before the start date
        QString daElaborare;       // the end of the listing's last line, before the count
        QString cartellaArchivio;  // the marker of the archive mailbox's name, upper case
        dati::DataSdi data;        // the start date it keeps in "DATE.SDI"
        // The pass takes the messages oldest first, by their date (else as
        // listed, newest first): what one file's notifications record follows
        // the order the SDI sent them in.
        bool dalPiuVecchio = false;
    };
    explicit TFKIT_CASELLA_SDI(const Testi& testi);
    ~TFKIT_CASELLA_SDI() override;

    // What one message listed holds for the reader: the items found (each has
    // its line in MESSAGGI) and the records to put into "THEUID.TAB". A message
    // that holds only what an earlier pass took, and that pass did not move
    // (its archive mailbox made at that opening), is `daArchiviare`: the next
    // pass moves it into the archive, without taking it again.
    struct Elencato {
        int trovati = 0;
        int daAccodare = 0;
        bool daArchiviare = false;
    };
    // Before the listing pass.
    virtual void INIZIA_ELENCO() {}
    virtual Elencato ELENCA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti) = 0;
    // Before the pass over the messages listed.
    virtual void INIZIA_ELABORAZIONE() {}
    // One message of the pass; true when it is done with, to be moved into the
    // archive mailbox. A data file that fails throws files::FileError: the
    // message stays where it is, a line tells why, and the pass goes on.
    virtual bool ELABORA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti) = 0;
    // After the last message of a pass that ran to its end.
    virtual void FINE_ELABORAZIONE() {}
    // Each line the pass over the messages puts into MESSAGGI, as it goes there.
    virtual void RIGA_ELABORAZIONE(const QString&) {}
    // After the last line of a message of that pass, taken or not.
    virtual void FINE_MESSAGGIO() {}
    // The opening, before the connection.
    virtual void APERTURA() {}

    void FormShow() override;
    void FormClose() override;

    void AGGIUNGI_RIGA(const QString& riga);
    // A line that tells a fault (a message left in its mailbox, a file refused,
    // one that could not be written): after such a pass the form stays open.
    void AGGIUNGI_GUASTO(const QString& riga);

private:
    void CONNETTI();
    // Reads both dates: one that does not read keeps its value and takes the
    // focus; false then, or when the end comes before the start.
    bool CONTROLLA_DATE();
    // A message the listing puts into "THEUID.TAB", with its date.
    struct Accodato {
        quint32 uid = 0;
        double data = 0;
    };
    void ELENCA();
    bool ELENCA_CASELLA(const QString& casella, int& lette, int& trovati, std::vector<Accodato>& accodati);
    void ELABORA();
    std::optional<MessaggioCasella> LEGGI_MESSAGGIO(quint32 uid);
    void ARCHIVIA(quint32 uid, const QString& cartella);
    void RIGA_PROGRESSO(const QString& riga);
    QString CASELLA_SCELTA() const;
    // The archive mailbox among those listed at the connection; empty when there is none.
    QString ARCHIVIO() const;
    // After a command of a pass failed: the server asked whether it still
    // answers. False when it does (the failure was the command's); true when
    // the connection is lost: Label1 says so.
    bool CONNESSIONE_PERSA();
    // Tells the user the connection is lost, once for the pass that ends.
    void AVVISA_CONNESSIONE_PERSA(std::optional<ui::WaitCursor>& attesa);
    // A message the server did not give: its line, or the connection lost
    // (told); false when the pass must end.
    bool MESSAGGIO_NON_LETTO(const MessaggioCasella& messaggio, std::optional<ui::WaitCursor>& attesa);

    Testi m_testi;
    std::unique_ptr<net::ImapClient> m_client;
    // Every mailbox's name as listed at the connection.
    QStringList m_cartelle;
    // The mailboxes CASELLA offers, by their names as listed.
    QStringList m_caselle;
    double m_dal = 0;
    double m_al = 0; // the day after the end date
    bool m_occupato = false;
    // The messages of the last listing, by UID: what names one the pass cannot read.
    std::map<quint32, MessaggioCasella> m_elencati;
    // Those of them the pass only moves into the archive.
    std::set<quint32> m_daArchiviare;
    // The pass over the messages is running; the faults its lines told.
    bool m_elaborazione = false;
    int m_guasti = 0;
    QString m_erroreConnessione;
};
