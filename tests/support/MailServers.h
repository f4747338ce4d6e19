#pragma once

// The mail servers that the CTest fixture mail_servers runs on 127.0.0.1
// (tests/support/mail_servers.sh, smtp_server.py), as the mail tests see them.
// Test programs that use them name the fixture (FIXTURES mail_servers).
// Several test processes share the servers: a test tells its messages from the
// others' by a recipient address of its own (uniqueAddress), and has IMAP
// mailboxes of its own (nuovaCasella).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mail {

// The credentials the SMTP server takes (AUTH LOGIN or PLAIN, over TLS only);
// the password is also every IMAP user's. The user of a mailbox (nuovaCasella)
// logs into the SMTP server too, with the same password: one certified-mail
// account that sends and reads.
inline const QString user = QStringLiteral("pec@prova.it");
inline const QString password = QStringLiteral("Segreta!1");
// The one recipient the server refuses.
inline const QString refusedAddress = QStringLiteral("rifiutato@prova.it");

// The listeners of the SMTP server: "SMTPS" (implicit TLS), "STARTTLS", "PLAIN".
// 0, and a test failure, when the fixture did not run.
quint16 smtpPort(const char* listener);
// The certificate the servers present (it names 127.0.0.1, localhost,
// *.prova.it and *.pec.prova.it), and an unrelated one.
QString caFile();
QString otherCaFile();

// "<name>-<unique>@prova.it"
QString uniqueAddress(const QString& name);

// Unique addresses (as uniqueAddress) that make the SMTP server fail at a given
// point of a message sent to them, whatever the other recipients:
// it never answers their RCPT (the client's time-out ends it), nothing received;
QString silentAtRecipientAddress(const QString& name);
// it saves the message (mailTo finds it) and drops the connection before its
// final reply to the data;
QString dropAfterDataAddress(const QString& name);
// it saves the message and never gives that reply (the client's time-out ends it).
QString silentAfterDataAddress(const QString& name);

// A message as the server received it and Python's mail parser read it back.
struct ReceivedMail {
    QString listener; // "smtps", "starttls", "plain"
    QString auth;     // "<mechanism> <user>", or "none"
    QString mailFrom;
    QStringList rcptTos;
    QMap<QString, QString> headers;    // decoded
    QMap<QString, QString> rawHeaders; // as sent
    QString subject;                   // decoded
    QString text;                      // the text part, decoded
    QString textTransferEncoding;
    struct Attachment {
        QString fileName; // decoded
        QString contentType;
        QString transferEncoding;
        QByteArray data; // decoded
    };
    QList<Attachment> attachments;
    QByteArray raw; // the message as received
};

// Every message received with this address among its recipients, in order.
QList<ReceivedMail> mailTo(const QString& address);

// The IMAP server (dovecot): IMAP over implicit TLS, log-in with the user of a
// mailbox and `password`, the certificate of caFile(). 0, and a test failure,
// when the fixture did not run.
quint16 imapPort();
// Connections of net::ImapClient to host:993 go to the fixture's IMAP server
// (the certificate names *.prova.it and *.pec.prova.it).
void instradaImap(const QString& host);

// A user of the IMAP server of its own, with an empty INBOX: its mailboxes are
// the test's alone. Its password is `password`. `maildir` is where its
// mailboxes are on disk, one folder each (INBOX included).
struct CasellaImap {
    QString user; // "<name>-<unique>@prova.it"
    QString maildir;
};
CasellaImap nuovaCasella(const QString& name);

// An attachment of the SDI's message.
struct AllegatoSdi {
    QString fileName;
    QByteArray data;
    QByteArray contentType = "application/xml";
};

// A certified-mail envelope as the provider delivers the SDI's message: a
// signed multipart (S/MIME, by the openssl command line) around the
// provider's text, daticert.xml and the SDI's message as an attachment named
// nomeEml (message/rfc822), itself a multipart of its text and its
// attachments.
struct BustaPec {
    QDateTime date; // the envelope's and the message's Date; now when invalid
    QString from = QStringLiteral("posta-certificata@pec.fatturapa.it");
    QString subject;                                  // the envelope's; the inner one without "POSTA CERTIFICATA: "
    QString nomeEml = QStringLiteral("postacert.eml"); // empty: an envelope without the SDI's message
    QString testoInterno;                             // the SDI message's text
    bool testoPrima = true;                           // its text part before its attachments
    QList<AllegatoSdi> allegati;                      // of the SDI's message
    QList<AllegatoSdi> allegatiBusta;                 // further attachments of the envelope itself
    bool letto = false;                               // delivered \Seen
    QDateTime arrivo; // the server's date of arrival (what SEARCH SINCE compares); the delivery's when invalid
};

// The envelope built and put into a mailbox of the user (made when missing),
// straight into its maildir: no SMTP is involved.
void consegna(const CasellaImap& casella, const BustaPec& busta, const QString& cartella = QStringLiteral("INBOX"));
// A message put into a mailbox as it is (a malformed one, say), arrived at
// `arrivo` (the moment of delivery when invalid).
void consegnaGrezzo(const CasellaImap& casella, const QByteArray& messaggio,
                    const QString& cartella = QStringLiteral("INBOX"), bool letto = false,
                    const QDateTime& arrivo = {});

// A message as it is on the server's disk, with its flags as the maildir's
// letters ("S" seen, "T" deleted, in the order of the alphabet; "" for a
// message no client has seen yet).
struct MessaggioInCasella {
    QString cartella;
    QString flags;
    QByteArray raw;
};
// Every message of every mailbox of the user, mailbox by mailbox (by name),
// each mailbox's in the order of delivery.
QList<MessaggioInCasella> contenutoCasella(const CasellaImap& casella);

} // namespace mail
