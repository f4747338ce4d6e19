#pragma once

// The mail servers that the CTest fixture mail_servers runs on 127.0.0.1
// (tests/support/mail_servers.sh, smtp_server.py), as the mail tests see them.
// Test programs that use them name the fixture (FIXTURES mail_servers).
// Several test processes share the servers: a test tells its messages from the
// others' by a recipient address of its own (uniqueAddress).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mail {

// The credentials the SMTP server takes (AUTH LOGIN or PLAIN, over TLS only).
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

} // namespace mail
