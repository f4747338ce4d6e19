#pragma once

// A blocking SMTP client over TLS that sends a message with attachments and
// tells in Italian why it failed. Used by the e-mail and certified-mail senders
// of einvoice/. Example to copy: einvoice/UFAT_INVIA_MAIL.cpp.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace net {

// How the connection to the SMTP server is protected. With TLS the server's
// certificate and host name are verified against the system's CA store, with
// TLS 1.2 at least. Plain is only for an account whose user said its server
// takes no encryption: the log-in and the message then go in clear.
enum class SmtpSecurity {
    ImplicitTls, // TLS from the first byte (port 465)
    StartTls,    // plain greeting, then STARTTLS, which the server must offer (ports 25, 587)
    Plain,       // no TLS at all, even when the server offers STARTTLS
};

struct SmtpServer {
    QString host;
    int port = 465;
    SmtpSecurity security = SmtpSecurity::ImplicitTls;
    // The name given in the EHLO greeting; the host itself when empty.
    QString heloName;
    // AUTH LOGIN with these when the server offers it; nothing when the user is empty.
    QString user;
    QString password;
    // For connecting, and for each wait on the server once connected.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
};

struct SmtpAttachment {
    QString fileName; // the name the receiver sees (any Unicode text)
    QByteArray data;
    QByteArray mimeType = "application/octet-stream";
};

struct SmtpMessage {
    QString from;       // the sender's address, also the envelope sender
    QString recipients; // one or more addresses separated by commas
    QString subject;
    QString body;       // plain text; line ends of any kind
    QList<SmtpAttachment> attachments;
    // When set, a read receipt is asked of the receiver to this address.
    QString dispositionNotificationTo;
};

// A blocking SMTP client over libcurl: send() runs the whole exchange (EHLO,
// log-in, MAIL FROM, one RCPT per address, DATA, QUIT) before it returns.
// The password is never written anywhere.
class SmtpClient {
public:
    explicit SmtpClient(SmtpServer server);

    // Empty when the server accepted the message; otherwise why not, in
    // Italian: a header value with a line break, no recipient, or the likely
    // cause of the failure followed in parentheses by the server's last error
    // line (else the connection's failure as the library words it).
    // A failure once the server had asked for the message's data (354) and
    // before it answered it is uncertain: the server may have taken the
    // message, and sending it again may deliver it twice. The text then says
    // so, and `uncertain`, when given, is set; it is cleared on any other end.
    QString send(const SmtpMessage& message, bool* uncertain = nullptr) const;

    // Test seam: connections to host:port go to 127.0.0.1:localPort, and the
    // server's certificate is checked against caFile in place of the system's
    // store (the host name is still checked against the certificate). Kept
    // until clearTestRoutes().
    static void routeForTests(const QString& host, int port, quint16 localPort, const QString& caFile);
    static void clearTestRoutes();

private:
    SmtpServer m_server;
};

// The addresses of a comma-separated list, trimmed, empty ones left out.
QStringList smtpAddressList(const QString& recipients);

// A header value as it goes on the wire: unchanged when plain ASCII, else
// RFC 2047 encoded words (UTF-8, base64), each whole characters.
QByteArray encodeHeaderValue(const QString& value);

} // namespace net
