/*
 * Sends mail through the client to local test listeners and compares what they received with what
 * was composed. A test takes a server description from the fixture, which also routes the
 * public-looking host name to a listener's local port, sends, and then looks up the mail by
 * recipient address. An empty string from the send means success, and other text is the reason of
 * the failure. The routes are shared by the whole process, so the fixture clears them before
 * adding its own. The addresses are made unique, so that one test does not count the mail of
 * another.
 */
#include "platform/net/SmtpClient.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/MailServers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUrl>

namespace {

const QString serverHost = QStringLiteral("smtp.prova.it");

// The client is given the name smtp.prova.it and the usual port, 465 for implicit TLS and 587
// otherwise, while the route leads to the listener's real port. The certificate can thus be
// checked against the name asked for. Clearing the routes first means that a test needing a
// further route must add it after this call.
net::SmtpServer fixtureServer(const char* listener, net::SmtpSecurity security, const QString& ca = mail::caFile())
{
    const int port = security == net::SmtpSecurity::ImplicitTls ? 465 : 587;
    net::SmtpClient::clearTestRoutes();
    net::SmtpClient::routeForTests(serverHost, port, mail::smtpPort(listener), ca);
    net::SmtpServer server;
    server.host = serverHost;
    server.port = port;
    server.security = security;
    server.user = mail::user;
    server.password = mail::password;
    return server;
}

// The plainest message: ASCII subject and body, no attachment, no read receipt. Tests change one
// thing in it, so a failure points at that change.
net::SmtpMessage simpleMessage(const QString& to)
{
    net::SmtpMessage message;
    message.from = mail::user;
    message.recipients = to;
    message.subject = QStringLiteral("Prova");
    message.body = QStringLiteral("Testo di prova");
    return message;
}

// The values 0 to 255 four times over, so NUL, CR, LF and the bytes above 127 are all there. 1024
// bytes make 1368 base64 characters, more than one line can hold, and as 1024 is not a multiple of
// 3 the padding is exercised too.
QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int i = 0; i < 1024; ++i)
        bytes.append(static_cast<char>(i % 256));
    return bytes;
}

} // namespace

TEST(SmtpClient, DeliversTheMessageAsComposedOverImplicitTlsAndStartTls)
{
    // The listener name picks the port to connect to; the expected name is what the server itself
    // recorded, which proves the way the message really came in.
    const struct {
        const char* listener;
        net::SmtpSecurity security;
        const char* expectedListener;
    } cases[] = {{"SMTPS", net::SmtpSecurity::ImplicitTls, "smtps"},
                 {"STARTTLS", net::SmtpSecurity::StartTls, "starttls"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listener);
        const QString first = mail::uniqueAddress(QStringLiteral("primo"));
        const QString second = mail::uniqueAddress(QStringLiteral("secondo"));
        net::SmtpMessage message;
        message.from = mail::user;
        // Stray blanks and a trailing comma are put in on purpose: the list must come out as two
        // clean recipients, with no empty third one.
        message.recipients = QStringLiteral(" %1 ,%2, ").arg(first, second);
        // Long enough for several encoded words, with characters of 2, 3 and 4 bytes.
        message.subject = QStringLiteral("Invio fattura elettronica IT01234567890_A001H.xml.p7m "
                                         "Birrificio Già Però € \U0001F37A                    ");
        // Three kinds of line end are mixed here: a lone LF, a CR LF and a lone CR. The text must
        // arrive with CR LF for each of them, and the CR LF must not be doubled.
        message.body = QStringLiteral("allegato: IT01234567890_A001H.xml\n\\FATTURE_IMM N. 7 del 03/02/2026\r\n"
                                      "Società = Birre & C.\rultima riga");
        // The first attachment gives no content type and must get application/octet-stream. The
        // second holds both CR LF and a lone LF, which must stay as they are: line ends are made
        // uniform in the text, not in attachments.
        message.attachments = {{QStringLiteral("IT01234567890_A001H.xml.p7m"), everyByteValue()},
                               {QStringLiteral("Fattura n°7 è così.xml"), QByteArray("<?xml?>\r\n<a>\xc3\xa8</a>\n"),
                                "text/xml"}};
        message.dispositionNotificationTo = mail::user;

        const QString error = net::SmtpClient(fixtureServer(c.listener, c.security)).send(message);

        ASSERT_EQ(error, QString()) << error.toStdString();
        const QList<mail::ReceivedMail> received = mail::mailTo(first);
        // The check has to stop the test here, as the next line takes the first element of the
        // list.
        ASSERT_EQ(received.size(), 1);
        const mail::ReceivedMail& got = received.first();
        EXPECT_EQ(got.listener, QLatin1String(c.expectedListener));
        EXPECT_EQ(got.auth, QStringLiteral("LOGIN ") + mail::user);
        EXPECT_EQ(got.mailFrom, mail::user);
        EXPECT_EQ(got.rcptTos, QStringList({first, second}));
        EXPECT_EQ(got.headers.value(QStringLiteral("To")), first + QStringLiteral(", ") + second);
        EXPECT_EQ(got.headers.value(QStringLiteral("From")), mail::user);
        EXPECT_EQ(got.subject, message.subject);
        // The raw header is looked at besides the decoded subject, because a subject sent as bare
        // UTF-8 could decode to the same text.
        EXPECT_TRUE(got.rawHeaders.value(QStringLiteral("Subject")).startsWith(QLatin1String("=?UTF-8?B?")));
        EXPECT_FALSE(got.headers.value(QStringLiteral("Date")).isEmpty());
        EXPECT_TRUE(got.headers.value(QStringLiteral("Message-ID")).endsWith(QStringLiteral("@smtp.prova.it>")));
        EXPECT_EQ(got.headers.value(QStringLiteral("Disposition-Notification-To")), mail::user);
        // Every line end of the text arrives as CR LF, each a line of its own.
        EXPECT_EQ(got.textTransferEncoding, QStringLiteral("quoted-printable"));
        EXPECT_EQ(got.text, QStringLiteral("allegato: IT01234567890_A001H.xml\r\n\\FATTURE_IMM N. 7 del 03/02/2026\r\n"
                                           "Società = Birre & C.\r\nultima riga"));
        // The decoded text alone would not show line ends written as =0D=0A, so the raw bytes must
        // hold real ones around this line.
        EXPECT_TRUE(got.raw.contains("\r\n\\FATTURE_IMM N. 7 del 03/02/2026\r\n"));
        ASSERT_EQ(got.attachments.size(), 2);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got.attachments[i].fileName, message.attachments[i].fileName);
            EXPECT_EQ(got.attachments[i].transferEncoding, QStringLiteral("base64"));
            EXPECT_EQ(got.attachments[i].data, message.attachments[i].data);
        }
        EXPECT_EQ(got.attachments[0].contentType, QStringLiteral("application/octet-stream"));
        EXPECT_EQ(got.attachments[1].contentType, QStringLiteral("text/xml"));
        // The message reached both recipients once: one transaction with two RCPTs.
        EXPECT_EQ(mail::mailTo(second).size(), 1);
    }
}

TEST(SmtpClient, AsksNoReadReceiptUnlessTold)
{
    const QString to = mail::uniqueAddress(QStringLiteral("semplice"));

    ASSERT_EQ(net::SmtpClient(fixtureServer("SMTPS", net::SmtpSecurity::ImplicitTls)).send(simpleMessage(to)), QString());

    const QList<mail::ReceivedMail> received = mail::mailTo(to);
    ASSERT_EQ(received.size(), 1);
    // Looks for the header's presence, not its value, so a header sent empty fails as well.
    EXPECT_FALSE(received.first().headers.contains(QStringLiteral("Disposition-Notification-To")));
    EXPECT_EQ(received.first().rawHeaders.value(QStringLiteral("Subject")), QStringLiteral("Prova"));
    EXPECT_TRUE(received.first().attachments.isEmpty());
}

// An account whose user said the server takes no encryption: the message goes
// in clear to a server without TLS, never upgraded when the server offers
// STARTTLS, and a server that insists on TLS refuses it by its own line.
TEST(SmtpClient, PlainSendsWithoutTlsWhereTheServerAllowsIt)
{
    const QString to = mail::uniqueAddress(QStringLiteral("inchiaro"));

    ASSERT_EQ(net::SmtpClient(fixtureServer("PLAIN", net::SmtpSecurity::Plain)).send(simpleMessage(to)), QString());

    const QList<mail::ReceivedMail> received = mail::mailTo(to);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().listener, QStringLiteral("plain"));
    EXPECT_EQ(received.first().auth, QStringLiteral("none")) << "no log-in offered without TLS: none attempted";
    EXPECT_EQ(received.first().subject, QStringLiteral("Prova"));

    // A second address keeps the refused attempt apart from the delivery above, which would
    // otherwise be found by the final lookup.
    const QString refused = mail::uniqueAddress(QStringLiteral("inchiaro"));
    const QString error =
        net::SmtpClient(fixtureServer("STARTTLS", net::SmtpSecurity::Plain)).send(simpleMessage(refused));
    // Only the beginning is compared, up to the reply code 530; the rest is the server's wording.
    EXPECT_TRUE(error.startsWith(QStringLiteral("richiesta rifiutata dal server (530"))) << error.toStdString();
    EXPECT_TRUE(mail::mailTo(refused).isEmpty());
}

TEST(SmtpClient, AServerThatCannotBeTrustedGetsNothing)
{
    // Each case breaks one condition: the authority that signed the certificate, the name in it,
    // or the offer of STARTTLS. In the last case the client asks for STARTTLS from a listener
    // without it and must give up, not go on in clear.
    const struct {
        const char* name;
        const char* listener;
        net::SmtpSecurity security;
        QString ca;
        QString host; // the name asked for, routed to the server
    } cases[] = {
        {"another authority, implicit TLS", "SMTPS", net::SmtpSecurity::ImplicitTls, mail::otherCaFile(), serverHost},
        {"another authority, STARTTLS", "STARTTLS", net::SmtpSecurity::StartTls, mail::otherCaFile(), serverHost},
        {"a name the certificate does not hold", "SMTPS", net::SmtpSecurity::ImplicitTls, mail::caFile(),
         QStringLiteral("smtp.altro.it")},
        {"no STARTTLS offered", "PLAIN", net::SmtpSecurity::StartTls, mail::caFile(), serverHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::SmtpServer server = fixtureServer(c.listener, c.security, c.ca);
        // The fixture routes only its own host name. The case with another name needs a route to
        // the same listener, or the send would fail for want of a server and prove nothing about
        // the certificate; for the other cases this repeats the route already there.
        net::SmtpClient::routeForTests(c.host, server.port, mail::smtpPort(c.listener), c.ca);
        server.host = c.host;
        const QString to = mail::uniqueAddress(QStringLiteral("sfiducia"));

        const QString error = net::SmtpClient(server).send(simpleMessage(to));

        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(mail::mailTo(to).isEmpty());
    }
}

TEST(SmtpClient, ARefusalOfTheServerIsReportedByItsCauseAndItsOwnLine)
{
    // One address serves both cases and is checked after the loop. It is acceptable by itself, so
    // finding no mail there shows that one refused recipient stops the message for the other too.
    const QString to = mail::uniqueAddress(QStringLiteral("accettato"));
    const struct {
        const char* name;
        QString recipients;
        QString password;
        QString expected;
    } cases[] = {
        {"a refused recipient among two", to + QStringLiteral(",") + mail::refusedAddress, mail::password,
         QStringLiteral("richiesta rifiutata dal server (550 5.1.1 <rifiutato@prova.it>: Recipient address rejected: "
                        "User unknown)")},
        {"a wrong password", to, QStringLiteral("sbagliata"),
         QStringLiteral("accesso rifiutato dal server: controllare l'indirizzo e la password (535 5.7.8 Authentication credentials invalid)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::SmtpServer server = fixtureServer("SMTPS", net::SmtpSecurity::ImplicitTls);
        server.password = c.password;
        net::SmtpMessage message = simpleMessage(c.recipients);

        // The whole text is compared: the cause in Italian, then the server's reply line in
        // brackets.
        EXPECT_EQ(net::SmtpClient(server).send(message), c.expected);
    }
    EXPECT_TRUE(mail::mailTo(to).isEmpty());
}

// Once the server has asked for the data it may have taken the message whatever
// happens next: sending it again could deliver it twice. Before that, nothing
// was taken.
TEST(SmtpClient, AFailureOnceTheDataWentOutIsUncertainAndOneBeforeItIsNot)
{
    using namespace std::chrono_literals;
    // This phrase must be in the error exactly when the flag says uncertain, so that the user's
    // message and the caller's flag agree.
    const QString taken = QStringLiteral("il server potrebbe aver accettato");
    const struct {
        const char* name;
        QString to; // the address the message is counted at
        QString others;
        QString password;
        bool uncertain;
        int received;
    } cases[] = {
        {"the connection dropped after the data", mail::dropAfterDataAddress(QStringLiteral("incerto")), {},
         mail::password, true, 1},
        {"no reply to the data", mail::silentAfterDataAddress(QStringLiteral("incerto")), {}, mail::password, true, 1},
        {"no reply to a recipient", mail::silentAtRecipientAddress(QStringLiteral("certo")), {}, mail::password, false,
         0},
        {"a refused recipient", mail::uniqueAddress(QStringLiteral("certo")), mail::refusedAddress, mail::password,
         false, 0},
        {"a wrong password", mail::uniqueAddress(QStringLiteral("certo")), {}, QStringLiteral("sbagliata"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::SmtpServer server = fixtureServer("SMTPS", net::SmtpSecurity::ImplicitTls);
        server.password = c.password;
        // The silent cases end only when the client stops waiting, so a short limit keeps the test
        // quick.
        server.timeout = 1s;
        const net::SmtpMessage message =
            simpleMessage(c.others.isEmpty() ? c.to : c.to + QStringLiteral(",") + c.others);
        // Starts as the opposite of what is expected, so a send that never writes the flag fails
        // in every case.
        bool uncertain = !c.uncertain;

        const QString error = net::SmtpClient(server).send(message, &uncertain);

        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(uncertain, c.uncertain);
        EXPECT_EQ(error.contains(taken), c.uncertain) << error.toStdString();
        // In the uncertain cases the count is 1 although the send reported an error: the server
        // did take the message, and a blind retry would have delivered it twice.
        EXPECT_EQ(mail::mailTo(c.to).size(), c.received);
    }
    // a message the server accepted is neither failed nor uncertain
    bool uncertain = true;
    const QString to = mail::uniqueAddress(QStringLiteral("accettato"));
    EXPECT_EQ(net::SmtpClient(fixtureServer("SMTPS", net::SmtpSecurity::ImplicitTls)).send(simpleMessage(to), &uncertain),
              QString());
    // The flag went in as true, so success has to clear it, not just leave it alone.
    EXPECT_FALSE(uncertain);
    EXPECT_EQ(mail::mailTo(to).size(), 1);
}

TEST(SmtpClient, AClosedPortFailsAtOnce)
{
    const RefusingLocalPort port;
    const quint16 number = QUrl(port.baseUrl()).port();
    net::SmtpClient::clearTestRoutes();
    // The server description below sets only the host, so this route serves it only if its default
    // port is 465.
    net::SmtpClient::routeForTests(serverHost, 465, number, mail::caFile());
    net::SmtpServer server;
    server.host = serverHost;
    QElapsedTimer timer;
    timer.start();

    const QString error = net::SmtpClient(server).send(simpleMessage(QStringLiteral("a@prova.it")));

    EXPECT_FALSE(error.isEmpty());
    // The bound, in milliseconds, tells a refused connection from one waited on until a time
    // limit.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(SmtpClient, ALineBreakInAHeaderValueSendsNothing)
{
    const QString to = mail::uniqueAddress(QStringLiteral("intestazioni"));
    const struct {
        const char* name;
        // Changes one field of an otherwise good message. The lambdas capture nothing, so they
        // convert to plain function pointers.
        void (*spoil)(net::SmtpMessage&);
    } cases[] = {
        {"subject LF", [](net::SmtpMessage& m) { m.subject += QStringLiteral("\nBcc: altro@prova.it"); }},
        {"subject CR", [](net::SmtpMessage& m) { m.subject += QStringLiteral("\rBcc: altro@prova.it"); }},
        {"sender", [](net::SmtpMessage& m) { m.from += QStringLiteral("\r\nBcc: altro@prova.it"); }},
        {"recipients", [](net::SmtpMessage& m) { m.recipients += QStringLiteral("\n, altro@prova.it"); }},
        {"read receipt", [](net::SmtpMessage& m) { m.dispositionNotificationTo = QStringLiteral("a@prova.it\nX: y"); }},
        {"attachment name", [](net::SmtpMessage& m) { m.attachments = {{QStringLiteral("a\r\nb.xml"), "x"}}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::SmtpMessage message = simpleMessage(to);
        c.spoil(message);

        EXPECT_FALSE(net::SmtpClient(fixtureServer("SMTPS", net::SmtpSecurity::ImplicitTls)).send(message).isEmpty());
    }
    EXPECT_TRUE(mail::mailTo(to).isEmpty());
}

// An encoded word may be at most 75 characters. Its 10 characters of prefix and 2 of suffix leave
// 63, that is 60 of base64 or 45 bytes of text, so a longer value needs several words, cut between
// characters.
TEST(SmtpClient, EncodedHeaderWordsStayShortAndWhole)
{
    EXPECT_EQ(net::encodeHeaderValue(QStringLiteral("Fattura 12/A del 03/02/2026")), QByteArray("Fattura 12/A del 03/02/2026"));
    // 40 characters of 3 bytes, one of 4 and 40 of 1 make 164 bytes, at least four words. The
    // 4-byte character is a surrogate pair in UTF-16, which a cut by QChar could split.
    const QString subject = QString(40, QChar(0x20AC)) + QStringLiteral("\U0001F37A") + QString(40, QLatin1Char('a'));
    const QList<QByteArray> words = net::encodeHeaderValue(subject).split(' ');
    QByteArray decoded;
    for (const QByteArray& word : words) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // Skips the 10 characters of the prefix and leaves out the 2 of the suffix: 10 + 2 = 12.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // Each word is decoded by itself, since a character cut across two words would look whole
        // once the bytes are joined; alone, each half gives a replacement character.
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter)) << word.toStdString();
        decoded += bytes;
    }
    EXPECT_EQ(QString::fromUtf8(decoded), subject);
}
