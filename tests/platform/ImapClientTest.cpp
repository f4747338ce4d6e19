/*
 * Runs the IMAP client against a test mail server that stands in for imapHost, and checks what it
 * did by reading the stored messages back without the client. Each client test makes an account of
 * its own, delivers messages where it needs them, builds its client from serverFor, then connects
 * and selects a mailbox. A message's number in the selected mailbox is turned by uid() into the
 * UID that fetching, copying and flagging take. The test routes are static state shared between
 * clients, so serverFor sets them anew at each call. The last test reads the fixture's own
 * envelopes back through the mail parser.
 */
#include "platform/net/ImapClient.h"
#include "platform/net/MailMessage.h"

#include "tests/support/MailServers.h"

#include <gtest/gtest.h>

namespace {

const QString imapHost = QStringLiteral("imap.pec.prova.it");

// Sets the shared routes as well as filling in the account, so a test that wants another route
// must change it after this call and before it connects.
net::ImapServer serverFor(const mail::CasellaImap& casella, const QString& password = mail::password)
{
    // Cleared first, so that a route left by an earlier block, such as the one with the other CA
    // file, does not outlive it.
    net::ImapClient::clearTestRoutes();
    mail::instradaImap(imapHost);
    net::ImapServer server;
    server.host = imapHost;
    server.user = casella.user;
    server.password = password;
    return server;
}

QByteArray headerOf(const QByteArray& raw)
{
    // The 4 keeps the blank line that ends the header in the result. The message must have CR LF
    // line ends: with no CR LF CR LF, indexOf gives -1 and only the first three bytes come back.
    return raw.left(raw.indexOf("\r\n\r\n") + 4);
}

mail::BustaPec busta(const QString& subject, bool letto)
{
    mail::BustaPec busta;
    busta.subject = subject;
    busta.testoInterno = QStringLiteral("Testo del messaggio");
    busta.allegati.append({QStringLiteral("IT01234567890_00001_RC_001.xml"), "<RicevutaConsegna/>"});
    // Decides the state the message is delivered in: true shows up later as the flag S, false as
    // no flag at all.
    busta.letto = letto;
    return busta;
}

TEST(ImapClientTest, logsInOnlyWithThePasswordAndTheServersOwnCertificate)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("accesso"));
    {
        // The blocks keep the three clients apart: each is destroyed before the routes are set
        // again for the next.
        net::ImapClient client(serverFor(casella));
        EXPECT_TRUE(client.connect()) << client.lastError().toStdString();
        EXPECT_TRUE(client.connected());
        client.disconnect();
        EXPECT_FALSE(client.connected());
    }
    {
        net::ImapClient client(serverFor(casella, QStringLiteral("sbagliata")));
        EXPECT_FALSE(client.connect());
        EXPECT_FALSE(client.connected());
        EXPECT_EQ(client.lastError(), QStringLiteral("accesso rifiutato dal server: controllare l'indirizzo e la password (NO [AUTHENTICATIONFAILED] Authentication failed.)"));
        // After a refused log-in a command gives no value, rather than an empty list that would
        // look like an account without mailboxes.
        EXPECT_FALSE(client.mailboxes());
    }
    {
        net::ImapServer server = serverFor(casella);
        // serverFor has just installed the good route, so it has to go before the one below is
        // added. Host, port and password stay right; only the CA file differs, which leaves the
        // certificate as the one reason to fail.
        net::ImapClient::clearTestRoutes();
        net::ImapClient::routeForTests(imapHost, 993, mail::imapPort(), mail::otherCaFile());
        net::ImapClient client(server);
        EXPECT_FALSE(client.connect());
        EXPECT_TRUE(client.lastError().contains(QLatin1String("certificate"))) << client.lastError().toStdString();
    }
}

TEST(ImapClientTest, listsAndCreatesMailboxesByTheirNamesAsTheServerGivesThem)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("cartelle"));
    net::ImapClient client(serverFor(casella));
    ASSERT_TRUE(client.connect()) << client.lastError().toStdString();
    // Names with characters that mean something on the way to the server: a blank, the quote and
    // backslash of an IMAP quoted string, and %20 and ;UID=, which in an IMAP URL would be an
    // escaped blank and the choice of a message. Each must arrive as plain text.
    const QStringList names{QStringLiteral("INBOX.Fatture_emesse"), QStringLiteral("Con spazio"),
                            QStringLiteral("Virgolette \"e\" barra \\"), QStringLiteral("Percento%20;UID=1")};
    for (const QString& name : names)
        EXPECT_TRUE(client.createMailbox(name)) << name.toStdString() << ": " << client.lastError().toStdString();
    const std::optional<QStringList> listed = client.mailboxes();
    ASSERT_TRUE(listed);
    // Compared as sets, since the order of the listing is not part of the check. INBOX is there
    // without having been created.
    EXPECT_EQ(QSet<QString>(listed->begin(), listed->end()),
              QSet<QString>(names.begin(), names.end()) | QSet<QString>{QStringLiteral("INBOX")});
    // each name listed is one the client can select
    for (const QString& name : *listed)
        EXPECT_EQ(client.select(name), 0) << name.toStdString() << ": " << client.lastError().toStdString();

    // a failing command gives the server's line, and the connection it costs is made again
    EXPECT_FALSE(client.createMailbox(QStringLiteral("Con spazio")));
    EXPECT_TRUE(client.lastError().startsWith(QStringLiteral("richiesta rifiutata dal server (NO [ALREADYEXISTS]"))) << client.lastError().toStdString();
    // The earlier listing must come back unchanged: the refused creation added nothing, and the
    // client works on without a new connect() here.
    EXPECT_EQ(client.mailboxes(), listed);
}

TEST(ImapClientTest, messagesFetchedWholeAndByHeaderStayAsReadOrUnreadAsTheyWere)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("lettura"));
    mail::consegna(casella, busta(QStringLiteral("POSTA CERTIFICATA: non letta"), false));
    mail::consegna(casella, busta(QStringLiteral("POSTA CERTIFICATA: letta"), true));
    // Bare LF line ends, a line of one dot, a line starting with two dots and no line end at the
    // close: all content that a line-based transfer could alter.
    mail::consegnaGrezzo(casella, "Subject: senza fine riga\n\n.\n..riga con punti\nfine");
    const QList<mail::MessaggioInCasella> before = mail::contenutoCasella(casella);
    ASSERT_EQ(before.size(), 3);

    net::ImapClient client(serverFor(casella));
    ASSERT_TRUE(client.connect()) << client.lastError().toStdString();
    ASSERT_EQ(client.select(QStringLiteral("INBOX")), 3) << client.lastError().toStdString();
    QList<quint32> uids;
    for (int number = 1; number <= 3; ++number) {
        const std::optional<quint32> uid = client.uid(number);
        ASSERT_TRUE(uid) << client.lastError().toStdString();
        uids.append(*uid);
    }
    // The values are the server's to choose, so only their order is checked: UIDs rise with the
    // message numbers.
    EXPECT_LT(uids[0], uids[1]);
    EXPECT_LT(uids[1], uids[2]);
    // One past the last of the three messages: there is no UID to give.
    EXPECT_FALSE(client.uid(4));

    // The expected bytes are taken from the mailbox itself, so they do not depend on the client
    // under test.
    const QList<mail::MessaggioInCasella> delivered = mail::contenutoCasella(casella);
    // Only the first two messages can be compared byte for byte. The third has its line ends
    // changed on the way and is checked after the loop.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(client.header(uids[i]), headerOf(delivered[i].raw)) << client.lastError().toStdString();
        EXPECT_EQ(client.message(uids[i]), delivered[i].raw) << client.lastError().toStdString();
    }
    // dovecot serves a message of bare line ends with CR LF
    QByteArray third = delivered[2].raw;
    // The stored message has no CR, so each of its four LF becomes one CR LF and none is doubled.
    // The lines with dots and the unfinished last line must otherwise be the same.
    EXPECT_EQ(client.message(uids[2]), third.replace("\n", "\r\n"));
    // A UID that no message has gives no value, not an empty message.
    EXPECT_FALSE(client.message(uids[2] + 100));

    const QList<mail::MessaggioInCasella> after = mail::contenutoCasella(casella);
    ASSERT_EQ(after.size(), 3);
    // Fetching a body in IMAP sets the seen flag unless the request asks to peek. An S on the
    // first or third message here would mean that reading had changed the mailbox.
    EXPECT_EQ(after[0].flags, QString());
    EXPECT_EQ(after[1].flags, QStringLiteral("S"));
    EXPECT_EQ(after[2].flags, QString());

    const net::MailMessage envelope = net::MailMessage::parse(*client.message(uids[0]));
    EXPECT_EQ(envelope.subject, QStringLiteral("POSTA CERTIFICATA: non letta"));
    // Looked up again because the message was fetched once more for parsing, after the flags above
    // were read.
    EXPECT_EQ(mail::contenutoCasella(casella)[0].flags, QString());
}

TEST(ImapClientTest, aMessageCopiedAndFlaggedDeletedStaysInItsMailboxUntilExpunged)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("archivio"));
    mail::consegna(casella, busta(QStringLiteral("POSTA CERTIFICATA: da archiviare"), false));
    const QString archive = QStringLiteral("INBOX.Fatture emesse");

    net::ImapClient client(serverFor(casella));
    ASSERT_TRUE(client.connect()) << client.lastError().toStdString();
    ASSERT_TRUE(client.createMailbox(archive)) << client.lastError().toStdString();
    ASSERT_EQ(client.select(QStringLiteral("INBOX")), 1) << client.lastError().toStdString();
    // IMAP never gives 0 as a UID, so 0 can stand for a failed call. The check below stops the
    // test before it is used.
    const quint32 uid = client.uid(1).value_or(0);
    ASSERT_NE(uid, 0u) << client.lastError().toStdString();

    // a copy into a missing mailbox fails with the server's reason, and costs
    // the connection: the next call makes it again and selects afresh
    EXPECT_FALSE(client.copy(uid, QStringLiteral("Mancante")));
    EXPECT_TRUE(client.lastError().startsWith(QStringLiteral("richiesta rifiutata dal server (NO [TRYCREATE]"))) << client.lastError().toStdString();
    EXPECT_TRUE(client.copy(uid, archive)) << client.lastError().toStdString();
    EXPECT_TRUE(client.flagDeleted(uid)) << client.lastError().toStdString();
    // The count is still 1: the deleted flag only marks a message, and it leaves the mailbox when
    // it is expunged.
    EXPECT_EQ(client.select(QStringLiteral("INBOX")), 1);
    // The connection is ended before the mailbox is read, so the check also covers the log-out: it
    // must not expunge the flagged message.
    client.disconnect();

    const QList<mail::MessaggioInCasella> content = mail::contenutoCasella(casella);
    // Both mailboxes are in this list: the flagged original in INBOX and its copy in the archive.
    ASSERT_EQ(content.size(), 2);
    EXPECT_EQ(content[0].cartella, QStringLiteral("INBOX"));
    EXPECT_EQ(content[0].flags, QStringLiteral("T"));
    EXPECT_EQ(content[1].cartella, archive);
    // The copy was made before the original was flagged, so it carries no T. An IMAP copy takes
    // the flags along, hence the order of copy first and flagDeleted second.
    EXPECT_EQ(content[1].flags, QString());
    EXPECT_EQ(content[1].raw, content[0].raw);
}

// The server picks messages by their number, their arrival (the day, not the
// Date header) and their sender (any case), and never one flagged deleted.
TEST(ImapClientTest, aSearchSelectsByNumberArrivalAndSenderLeavingOutTheDeleted)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("ricerca"));
    // Each message gets the same Date header, 1 January 2024, while its arrival is set apart. A
    // search that went by the header would find none of the messages for the dates in March used
    // below.
    const auto consegna = [&](const char* from, const QDateTime& arrivo) {
        mail::consegnaGrezzo(casella, QByteArray("From: ") + from + "\r\nDate: Mon, 1 Jan 2024 09:00:00 +0100\r\n"
                                      "Subject: prova\r\n\r\ntesto\r\n",
                             QStringLiteral("INBOX"), false, arrivo);
    };
    consegna("Fornitore <fornitore@posta.it>", QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    consegna("sdi01@pec.fatturapa.it", QDateTime(QDate(2024, 3, 20), QTime(12, 0)));
    consegna("Sdi <SDI02@PEC.FATTURAPA.IT>", QDateTime(QDate(2024, 3, 21), QTime(12, 0)));
    // Matches the sender and the dates searched for below, so once it is flagged only the flag can
    // keep it out of the results.
    consegna("sdi03@pec.fatturapa.it", QDateTime(QDate(2024, 3, 22), QTime(12, 0)));

    net::ImapClient client(serverFor(casella));
    ASSERT_TRUE(client.connect()) << client.lastError().toStdString();
    ASSERT_EQ(client.select(QStringLiteral("INBOX")), 4) << client.lastError().toStdString();
    QList<quint32> u;
    for (int number = 1; number <= 4; ++number)
        u.append(client.uid(number).value_or(0));
    // Has to come before the searches: each expected list leaves u[3] out.
    ASSERT_TRUE(client.flagDeleted(u[3])) << client.lastError().toStdString();

    // A search holds the first and last message number, the earliest day of arrival and a text in
    // the sender; an empty date or text sets no condition. In the case "both", 21 March leaves the
    // third and fourth messages, both senders contain "fatturapa" in some case, and the fourth is
    // deleted, so u[2] remains. 20 March itself counts in the case of that day.
    const struct {
        const char* name;
        net::ImapSearch search;
        QList<quint32> found;
    } cases[] = {
        {"every message but the deleted one", {1, 4, {}, {}}, {u[0], u[1], u[2]}},
        {"a range of numbers", {2, 2, {}, {}}, {u[1]}},
        {"arrived on the day or later", {1, 4, QDate(2024, 3, 20), {}}, {u[1], u[2]}},
        {"from a sender, any case", {1, 4, {}, QStringLiteral("pec.fatturapa.it")}, {u[1], u[2]}},
        {"both", {1, 4, QDate(2024, 3, 21), QStringLiteral("fatturapa")}, {u[2]}},
        {"none", {1, 3, QDate(2024, 4, 1), {}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QList<quint32>> found = client.search(c.search);
        // Tells a failed search from one without matches: the case "none" must give a value
        // holding an empty list.
        ASSERT_TRUE(found) << client.lastError().toStdString();
        EXPECT_EQ(*found, c.found);
    }
    // a quote is a character of the text; a line break none
    EXPECT_EQ(client.search({1, 4, {}, QStringLiteral("a\"b\\")}), QList<quint32>{});
    // A line break ends an IMAP command, so the rest of this text would reach the server as a
    // command of its own. The search must fail instead of being sent in two.
    EXPECT_FALSE(client.search({1, 4, {}, QStringLiteral("pec.fatturapa.it\r\nA1 LOGOUT")}));
    // The same search as the first case, to show that the refused one left the connection and the
    // selected mailbox usable.
    EXPECT_EQ(client.search({1, 4, {}, {}}), (QList<quint32>{u[0], u[1], u[2]}));
}

TEST(ImapClientTest, aMissingMailboxIsNotSelectedAndNothingIsDoneInTheOneBefore)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("mancante"));
    mail::consegna(casella, busta(QStringLiteral("POSTA CERTIFICATA: resta"), false));
    net::ImapClient client(serverFor(casella));
    ASSERT_TRUE(client.connect()) << client.lastError().toStdString();
    ASSERT_EQ(client.select(QStringLiteral("INBOX")), 1);
    // Taken while INBOX is selected, so it is a valid UID there. The flagging below can then fail
    // only for want of a selected mailbox.
    const quint32 uid = client.uid(1).value_or(0);

    EXPECT_FALSE(client.select(QStringLiteral("Nessuna")));
    // a refusal of the server, not of the log-in, whatever curl calls it
    EXPECT_TRUE(client.lastError().startsWith(QStringLiteral("richiesta rifiutata dal server (NO")))
        << client.lastError().toStdString();
    EXPECT_TRUE(client.lastError().contains(QLatin1String("doesn't exist"))) << client.lastError().toStdString();
    // A failed select leaves no mailbox selected. Falling back to INBOX would flag a message the
    // caller did not mean, as the UID exists there. This differs from a failed copy, after which
    // the client goes on in the same mailbox.
    EXPECT_FALSE(client.flagDeleted(uid));
    EXPECT_FALSE(client.uid(1));
    EXPECT_EQ(mail::contenutoCasella(casella).value(0).flags, QString());
}

} // namespace

namespace {

// The envelopes the fixture delivers are what the certified-mail readers are
// tested with: each one read back as it was described.
TEST(MailboxFixtureTest, anEnvelopeReadsBackAsItWasDescribed)
{
    const mail::CasellaImap casella = mail::nuovaCasella(QStringLiteral("busta"));
    // Delivers the same envelope twice, first with the text ahead of the attachments and then
    // after them; the checks below rely on that order.
    for (const bool testoPrima : {true, false}) {
        mail::BustaPec busta;
        busta.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
        busta.subject = QStringLiteral("POSTA CERTIFICATA: Ricevuta di consegna");
        busta.nomeEml = QStringLiteral("postacert.eml");
        busta.testoInterno = QStringLiteral("Il file è stato consegnato");
        busta.testoPrima = testoPrima;
        // The first attachment leaves its content type out. The bytes of the second contain a NUL,
        // so their length, 7, is given; without it the array would end after "%PDF".
        busta.allegati = {{QStringLiteral("IT01234567890_00001_RC_001.xml"), "<RicevutaConsegna/>"},
                          {QStringLiteral("fattura àè.pdf"), QByteArray("%PDF\0\x01\xff", 7), "application/pdf"}};
        // Goes into the outer envelope, beside the enclosed message, and not among that message's
        // own attachments.
        busta.allegatiBusta = {{QStringLiteral("extra.txt"), "extra", "text/plain"}};
        mail::consegna(casella, busta);
    }
    mail::consegnaGrezzo(casella, "Subject: rotto\n\n--", QStringLiteral("Altra"), true);

    const QList<mail::MessaggioInCasella> content = mail::contenutoCasella(casella);
    ASSERT_EQ(content.size(), 3);
    // Delivered last but listed first: the list does not follow the order of delivery across
    // mailboxes.
    EXPECT_EQ(content[0].cartella, QStringLiteral("Altra"));
    EXPECT_EQ(content[0].flags, QStringLiteral("S"));
    // A raw delivery is stored byte for byte, with its bare line ends and its unfinished boundary
    // line.
    EXPECT_EQ(content[0].raw, "Subject: rotto\n\n--");
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(content[i].cartella, QStringLiteral("INBOX"));
        const net::MailMessage envelope = net::MailMessage::parse(content[i].raw);
        EXPECT_EQ(envelope.subject, QStringLiteral("POSTA CERTIFICATA: Ricevuta di consegna"));
        EXPECT_EQ(envelope.from, QStringLiteral("posta-certificata@pec.fatturapa.it"));
        EXPECT_EQ(envelope.date.toUTC(), QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
        // Parts that are no attachments are listed as "(testo)", so one comparison covers the
        // kind, name and order of each part.
        QStringList names;
        for (const net::MailPart& part : envelope.parts)
            names.append(part.attachment ? part.fileName : QStringLiteral("(testo)"));
        // The certificate data and the signature are added by the fixture: the test described
        // neither of them.
        EXPECT_EQ(names, (QStringList{QStringLiteral("(testo)"), QStringLiteral("daticert.xml"),
                                      QStringLiteral("postacert.eml"), QStringLiteral("extra.txt"),
                                      QStringLiteral("smime.p7s")}));
        ASSERT_EQ(envelope.parts.size(), 5);
        // Index 2 is postacert.eml, whose data is a complete message that can be parsed in turn.
        const net::MailMessage inner = net::MailMessage::parse(envelope.parts[2].data);
        // The enclosed message has the subject without the "POSTA CERTIFICATA: " that was given
        // for the envelope.
        EXPECT_EQ(inner.subject, QStringLiteral("Ricevuta di consegna"));
        ASSERT_EQ(inner.parts.size(), 3);
        // For i = 1 the text is part 0 and the attachments are 1 and 2; for i = 2 the attachments
        // are 0 and 1 and the text is part 2.
        const int text = i == 1 ? 0 : 2;
        const int first = i == 1 ? 1 : 0;
        EXPECT_FALSE(inner.parts[text].attachment);
        EXPECT_EQ(inner.parts[text].text(), QStringLiteral("Il file è stato consegnato"));
        EXPECT_EQ(inner.parts[first].fileName, QStringLiteral("IT01234567890_00001_RC_001.xml"));
        EXPECT_EQ(inner.parts[first].data, "<RicevutaConsegna/>");
        EXPECT_EQ(inner.parts[first + 1].fileName, QStringLiteral("fattura àè.pdf"));
        EXPECT_EQ(inner.parts[first + 1].data, QByteArray("%PDF\0\x01\xff", 7));
    }
}

} // namespace
