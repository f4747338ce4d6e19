// What the three clients of the network tell of a failure: its common cause in
// Italian, then in parentheses the server's line or the library's own text.
// Against the fixture's servers, a port that refuses and one that never answers.

#include "platform/net/HttpClient.h"
#include "platform/net/ImapClient.h"
#include "platform/net/SmtpClient.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/MailServers.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <chrono>
#include <functional>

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
        if (!c.detail.isEmpty())
            EXPECT_EQ(detail, c.detail);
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
