#pragma once

// A blocking IMAP client over TLS, to read the certified-mail box of the SDI.
// Used by einvoice/UKIT_CASELLA_SDI.cpp, the example; tested against the mail
// servers' fixture (tests/platform/ImapClientTest.cpp).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace net {

struct ImapServer {
    QString host;
    int port = 993;
    QString user;
    QString password;
    // For connecting (the log-in included), and for each silence of the server
    // once connected: a transfer that keeps moving is never cut.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
};

// The messages search() selects in the selected mailbox: those numbered
// firstNumber to lastNumber that are not flagged deleted, arrived on or after
// arrivedSince (the server's date of arrival, whole days in the server's own
// time; any when invalid), whose From header holds `from` (letter case aside;
// any when empty).
struct ImapSearch {
    int firstNumber = 1;
    int lastNumber = 1;
    QDate arrivedSince;
    QString from;
};

// A blocking IMAP client over libcurl, one session (one connection) per client:
// implicit TLS from the first byte, TLS 1.2 at least, the server's certificate
// and host name verified as the SMTP client verifies them. Each call runs its
// command to the end, or until the server has been silent for the time-out,
// before it returns. A call that fails closes the connection; the next call
// makes a new one and logs in again.
//
// A mailbox is selected only through the session's own URL, so the server and
// the client never disagree on which mailbox a UID belongs to. Messages are never
// expunged and no mailbox is closed: a message flagged deleted stays until the
// server or another client removes it. Fetching a header or a message leaves the
// message's \Seen flag as it was.
//
// A call that fails returns false or nothing; lastError() then tells why, in
// Italian: the likely cause (the server's certificate, no answer, the log-in
// refused, ...), then in parentheses the server's last tagged NO or BAD line,
// else the connection's failure as the library words it.
// The password is never written anywhere.
class ImapClient {
public:
    explicit ImapClient(ImapServer server);
    ~ImapClient();
    ImapClient(const ImapClient&) = delete;
    ImapClient& operator=(const ImapClient&) = delete;

    // Connects and logs in.
    bool connect();
    bool connected() const;
    // Logs out and closes the connection; nothing when not connected.
    void disconnect();
    // Whether the server still answers (NOOP), on the connection or on a new
    // one: after a call failed, tells a failure of that call from a connection
    // lost for good.
    bool answers();

    // Every mailbox's name, as the server lists it.
    std::optional<QStringList> mailboxes();
    bool createMailbox(const QString& name);
    // Selects the mailbox for the calls below; the number of its messages.
    std::optional<int> select(const QString& mailbox);
    // The UID of message number `number` (1 to the count) of the selected mailbox.
    std::optional<quint32> uid(int number);
    // The UIDs of the messages the search selects, in ascending order. `from`
    // must be printable ASCII.
    std::optional<QList<quint32>> search(const ImapSearch& search);
    // The header of a message of the selected mailbox, by UID.
    std::optional<QByteArray> header(quint32 uid);
    // The whole message, byte for byte, by UID.
    std::optional<QByteArray> message(quint32 uid);
    // Copies a message of the selected mailbox into another mailbox.
    bool copy(quint32 uid, const QString& mailbox);
    // Flags a message of the selected mailbox deleted (not expunged).
    bool flagDeleted(quint32 uid);

    QString lastError() const;

    // Test seam, as SmtpClient::routeForTests: connections to host:port go to
    // 127.0.0.1:localPort, the certificate checked against caFile.
    static void routeForTests(const QString& host, int port, quint16 localPort, const QString& caFile);
    static void clearTestRoutes();

private:
    struct Session;
    ImapServer m_server;
    std::unique_ptr<Session> m_session;
};

} // namespace net
