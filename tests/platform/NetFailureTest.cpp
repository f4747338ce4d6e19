// What the three clients of the network tell of a failure: its common cause in
// Italian, then in parentheses the server's line or the library's own text.
// Against the fixture's servers, a port that refuses and one that never answers;
// through a relay, a slow line (never cut while it moves) and a server gone
// silent (cut after the time-out).

#include "platform/net/HttpClient.h"
#include "platform/net/ImapClient.h"
#include "platform/net/SmtpClient.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/MailServers.h"
#include "tests/support/TcpRelay.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QString host = QStringLiteral("posta.pec.prova.it");

const QString CERTIFICATO = QStringLiteral("il certificato del server non è valido per questo server");
const QString NON_RISPONDE = QStringLiteral("il server non risponde");
const QString ACCESSO = QStringLiteral("accesso rifiutato dal server: controllare l'indirizzo e la password");
const QString RIFIUTATA = QStringLiteral("connessione rifiutata dal server");
const QString RICHIESTA = QStringLiteral("richiesta rifiutata dal server");

// The IMAP client's log-in on a server at 127.0.0.1:port.
QString imap(quint16 port, const QString& ca, const QString& password = mail::password)
{
    static const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("guasti"));
    net::ImapClient::clearTestRoutes();
    net::ImapClient::routeForTests(host, 993, port, ca);
    net::ImapClient client({host, 993, casella.user, password, 1s});
    return client.connect() ? QString() : client.lastError();
}

QString smtp(quint16 port, const QString& ca, const QString& password = mail::password,
             const QString& to = mail::uniqueAddress(QStringLiteral("guasti")))
{
    net::SmtpClient::clearTestRoutes();
    net::SmtpClient::routeForTests(host, 465, port, ca);
    net::SmtpServer server;
    server.host = host;
    server.user = mail::user;
    server.password = password;
    server.timeout = 1s;
    net::SmtpMessage message;
    message.from = mail::user;
    message.recipients = to;
    message.subject = QStringLiteral("Prova");
    return net::SmtpClient(server).send(message);
}

QString http(quint16 port)
{
    return net::HttpClient(1s).get(QStringLiteral("http://127.0.0.1:%1/VERS.DAT").arg(port)).error;
}

quint16 portOf(const RefusingLocalPort& port)
{
    return static_cast<quint16>(QUrl(port.baseUrl()).port());
}

} // namespace

TEST(NetFailure, EachClientTellsTheCommonCausesInItalianWithTheOriginalTextAfterThem)
{
    const RefusingLocalPort chiusa;
    const SilentLocalPort muta;
    struct Case {
        const char* name;
        std::function<QString()> fail;
        QString cause;
        QString detail; // the text in parentheses; empty: any text
    };
    const Case cases[] = {
        {"IMAP, a certificate of another authority", [] { return imap(mail::imapPort(), mail::otherCaFile()); },
         CERTIFICATO, {}},
        {"IMAP, a wrong password", [] { return imap(mail::imapPort(), mail::caFile(), QStringLiteral("sbagliata")); },
         ACCESSO, QStringLiteral("NO [AUTHENTICATIONFAILED] Authentication failed.")},
        {"IMAP, a closed port", [&] { return imap(portOf(chiusa), mail::caFile()); }, RIFIUTATA, {}},
        {"IMAP, a server that never answers", [&] { return imap(muta.port(), mail::caFile()); }, NON_RISPONDE, {}},
        {"SMTP, a certificate of another authority", [] { return smtp(mail::smtpPort("SMTPS"), mail::otherCaFile()); },
         CERTIFICATO, {}},
        {"SMTP, a wrong password",
         [] { return smtp(mail::smtpPort("SMTPS"), mail::caFile(), QStringLiteral("sbagliata")); }, ACCESSO,
         QStringLiteral("535 5.7.8 Authentication credentials invalid")},
        {"SMTP, a refused recipient",
         [] { return smtp(mail::smtpPort("SMTPS"), mail::caFile(), mail::password, mail::refusedAddress); }, RICHIESTA,
         QStringLiteral("550 5.1.1 <rifiutato@prova.it>: Recipient address rejected: User unknown")},
        {"SMTP, a closed port", [&] { return smtp(portOf(chiusa), mail::caFile()); }, RIFIUTATA, {}},
        {"SMTP, a server that never answers", [&] { return smtp(muta.port(), mail::caFile()); }, NON_RISPONDE, {}},
        {"HTTP, a closed port", [&] { return http(portOf(chiusa)); }, RIFIUTATA, {}},
        {"HTTP, a server that never answers", [&] { return http(muta.port()); }, NON_RISPONDE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = c.fail();
        if (!error.startsWith(c.cause + QStringLiteral(" (")) || !error.endsWith(QLatin1Char(')'))) {
            ADD_FAILURE() << error.toStdString();
            continue;
        }
        const QString detail = error.mid(c.cause.size() + 2).chopped(1);
        if (!c.detail.isEmpty()) {
            EXPECT_EQ(detail, c.detail);
        }
        EXPECT_FALSE(detail.trimmed().isEmpty());
    }
    net::ImapClient::clearTestRoutes();
    net::SmtpClient::clearTestRoutes();
}

TEST(NetFailure, AnHttpStatusOutsideSuccessIsToldInItalian)
{
    LocalHttpServer server;
    const net::HttpReply reply = net::HttpClient().get(server.baseUrl() + QStringLiteral("NEVER.DAT"));
    EXPECT_EQ(reply.error, QStringLiteral("il server ha risposto con un errore (HTTP 404)"));
}

namespace {

// A message of about `size` bytes, for a transfer that takes a while.
QByteArray bigMessage(qsizetype size)
{
    QByteArray message = "From: posta-certificata@pec.fatturapa.it\r\nSubject: grande\r\n\r\n";
    const QByteArray line = QByteArray(76, 'x') + "\r\n";
    while (message.size() < size)
        message += line;
    return message;
}

// The IMAP client, with a time-out of 1 s, through the relay in front of the
// fixture's dovecot: logged in, INBOX selected, its one message fetched.
struct ImapThroughRelay {
    mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("linea"));
    TcpRelay relay{mail::imapPort()};
    std::unique_ptr<net::ImapClient> client;

    explicit ImapThroughRelay(const QByteArray& message)
    {
        mail::consegnaGrezzo(casella, message);
        net::ImapClient::clearTestRoutes();
        net::ImapClient::routeForTests(host, 993, relay.port(), mail::caFile());
        client = std::make_unique<net::ImapClient>(net::ImapServer{host, 993, casella.user, mail::password, 1s});
    }
    // Empty on success, else the error.
    QString connect() { return client->connect() ? QString() : client->lastError(); }
    QString select() { return client->select(QStringLiteral("INBOX")) == 1 ? QString() : client->lastError(); }
    QString fetch(const QByteArray& expected)
    {
        const std::optional<quint32> uid = client->uid(1);
        const std::optional<QByteArray> message = uid ? client->message(*uid) : std::nullopt;
        if (!message)
            return client->lastError();
        return *message == expected ? QString() : QStringLiteral("message fetched not as delivered");
    }
};

// The SMTP client, with a time-out of 1 s, through the relay in front of the
// fixture's SMTPS listener: a message with an attachment of `size` bytes.
QString smtpThroughRelay(TcpRelay& relay, qsizetype size, const QString& to)
{
    net::SmtpClient::clearTestRoutes();
    net::SmtpClient::routeForTests(host, 465, relay.port(), mail::caFile());
    net::SmtpServer server;
    server.host = host;
    server.user = mail::user;
    server.password = mail::password;
    server.timeout = 1s;
    net::SmtpMessage message;
    message.from = mail::user;
    message.recipients = to;
    message.subject = QStringLiteral("Allegato grande");
    message.attachments.append({QStringLiteral("grande.bin"), QByteArray(size, '\x5a')});
    return net::SmtpClient(server).send(message);
}

} // namespace

// The time-out is on silence, not on a whole transfer: a message that takes
// several times the time-out to come, or to go, is taken whole.
TEST(NetFailure, ATransferThatKeepsMovingIsNotCutHoweverLongItTakes)
{
    {
        SCOPED_TRACE("IMAP, a message fetched over a slow line");
        const QByteArray message = bigMessage(200 * 1024);
        ImapThroughRelay imap(message);
        ASSERT_TRUE(imap.connect().isEmpty());
        ASSERT_TRUE(imap.select().isEmpty());
        imap.relay.limitRate(100 * 1024);
        const QString error = imap.fetch(message);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    {
        SCOPED_TRACE("SMTP, an attachment sent over a slow line");
        TcpRelay relay(mail::smtpPort("SMTPS"));
        relay.limitRate(100 * 1024);
        const QString to = mail::uniqueAddress(QStringLiteral("lento"));
        const QString error = smtpThroughRelay(relay, 140 * 1024, to);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const QList<mail::ReceivedMail> received = mail::mailTo(to);
        ASSERT_EQ(received.size(), 1);
        ASSERT_EQ(received[0].attachments.size(), 1);
        EXPECT_EQ(received[0].attachments[0].data, QByteArray(140 * 1024, '\x5a'));
    }
    net::ImapClient::clearTestRoutes();
    net::SmtpClient::clearTestRoutes();
}

// A server that goes silent is left after the time-out: at the log-in, while
// a command waits for its reply, at the log-out.
TEST(NetFailure, AServerSilentAtTheLogInOrAtACommandIsLeftAfterTheTimeOut)
{
    const QByteArray message = bigMessage(4 * 1024);
    {
        SCOPED_TRACE("IMAP, silent at the log-in");
        ImapThroughRelay imap(message);
        imap.relay.silenceAtClientTurn(4);
        const QString error = imap.connect();
        EXPECT_TRUE(error.startsWith(NON_RISPONDE + QStringLiteral(" ("))) << error.toStdString();
    }
    {
        SCOPED_TRACE("IMAP, silent while a command waits for its reply");
        ImapThroughRelay imap(message);
        ASSERT_TRUE(imap.connect().isEmpty());
        ASSERT_TRUE(imap.select().isEmpty());
        imap.relay.silenceOpenConnections();
        const QString error = imap.fetch(message);
        EXPECT_TRUE(error.startsWith(NON_RISPONDE + QStringLiteral(" ("))) << error.toStdString();
    }
    {
        SCOPED_TRACE("IMAP, silent when the client logs out: the log-out is left too");
        ImapThroughRelay imap(message);
        ASSERT_TRUE(imap.connect().isEmpty());
        imap.relay.silenceAll();
        imap.client->disconnect();
        EXPECT_FALSE(imap.client->connected());
    }
    net::ImapClient::clearTestRoutes();
}

// A transfer that stops half-way is left after the time-out, whichever way it went.
TEST(NetFailure, ATransferThatStopsHalfWayIsLeftAfterTheTimeOut)
{
    {
        SCOPED_TRACE("IMAP, a message that stops coming");
        const QByteArray message = bigMessage(250 * 1024);
        ImapThroughRelay imap(message);
        ASSERT_TRUE(imap.connect().isEmpty());
        ASSERT_TRUE(imap.select().isEmpty());
        imap.relay.silenceAfterServerBytes(100 * 1024);
        const QString error = imap.fetch(message);
        EXPECT_TRUE(error.startsWith(NON_RISPONDE + QStringLiteral(" ("))) << error.toStdString();
    }
    {
        SCOPED_TRACE("SMTP, a message that stops going");
        TcpRelay relay(mail::smtpPort("SMTPS"));
        relay.silenceAfterClientBytes(16 * 1024);
        const QString error = smtpThroughRelay(relay, 64 * 1024, mail::uniqueAddress(QStringLiteral("muto")));
        EXPECT_TRUE(error.startsWith(NON_RISPONDE + QStringLiteral(" ("))) << error.toStdString();
    }
    net::ImapClient::clearTestRoutes();
    net::SmtpClient::clearTestRoutes();
}
