/*
 * Checks the mail parser on messages written out as bytes: MailMessage::parse gives subject,
 * sender, date and a flat list of parts, each with its decoded data, file name and attachment
 * mark. An enclosed message stays one part, and parsing its data opens the next level. Most tests
 * are tables in which each row is put into a minimal message, parsed and compared. The rows run
 * from well-formed mail through lenient reading of sloppy mail to broken input, where parse must
 * still return what it can.
 */
#include "platform/net/MailMessage.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using net::MailMessage;
using net::MailPart;

// The text must have bare LF line ends: a CR LF already in it would become CR CR LF. So it is
// applied once, to a finished message.
QByteArray crlf(QByteArray text)
{
    text.replace("\n", "\r\n");
    return text;
}

// A certified-mail envelope as a certified-mail provider sends it: a signed
// envelope around the provider's text, its certificate data and the sender's
// message, itself a multipart with its text and the SDI's file.
QByteArray pecEnvelope()
{
    // Kept with bare LF, since it is converted together with the envelope around it. The "=" at a
    // line's end is a soft break that joins the two lines, and the base64 text gets a line break
    // after 20 characters that the decoder has to pass over.
    const QByteArray inner = "Date: Mon, 2 Mar 2026 09:30:00 +0100\n"
                             "From: sdi01@pec.fatturapa.it\n"
                             "Subject: Notifica di scarto 1234567\n"
                             "MIME-Version: 1.0\n"
                             "Content-Type: multipart/mixed; boundary=\"interno\"\n"
                             "\n"
                             "--interno\n"
                             "Content-Type: text/plain; charset=iso-8859-1\n"
                             "Content-Transfer-Encoding: quoted-printable\n"
                             "\n"
                             "Il file =E8 stato scartato.=\n"
                             " Seconda parte.\n"
                             "--interno\n"
                             "Content-Type: application/xml; name=\"IT01234567890_00001_NS_001.xml\"\n"
                             "Content-Disposition: attachment; filename=\"IT01234567890_00001_NS_001.xml\"\n"
                             "Content-Transfer-Encoding: base64\n"
                             "\n"
                             + QByteArray("<?xml version=\"1.0\"?><NotificaScarto/>").toBase64().insert(20, "\n")
                             + "\n"
                               "--interno--\n";
    // The outer boundary itself begins with dashes: "----firma" gives delimiter lines of six
    // dashes, two of them added by the format. The lines before the first delimiter and after the
    // last, such as "preambolo" and "epilogo", belong to no part.
    return crlf("Date: Mon, 2 Mar 2026 09:31:12 +0100 (CET)\n"
                "From: \"Per conto di: sdi01@pec.fatturapa.it\"\n"
                " <posta-certificata@pec.fatturapa.it>\n"
                "Subject: POSTA CERTIFICATA: Notifica di scarto 1234567\n"
                "MIME-Version: 1.0\n"
                "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha-256;\n"
                "\tboundary=\"----firma\"\n"
                "\n"
                "This is an S/MIME signed message\n"
                "\n"
                "------firma\n"
                "Content-Type: multipart/mixed; boundary=\"busta\"\n"
                "\n"
                "preambolo\n"
                "--busta\n"
                "Content-Type: multipart/alternative; boundary=\"alt\"\n"
                "\n"
                "--alt\n"
                "Content-Type: text/plain; charset=UTF-8\n"
                "Content-Transfer-Encoding: 8bit\n"
                "\n"
                "Messaggio di posta certificata: il giorno 2/3/2026\n"
                "--alt\n"
                "Content-Type: text/html; charset=UTF-8\n"
                "\n"
                "<p>Messaggio</p>\n"
                "--alt--\n"
                "--busta\n"
                "Content-Type: application/xml; name=\"daticert.xml\"\n"
                "Content-Disposition: inline; filename=\"daticert.xml\"\n"
                "Content-Transfer-Encoding: base64\n"
                "\n"
                + QByteArray("<postacert tipo=\"posta-certificata\"/>").toBase64()
                + "\n"
                  "--busta\n"
                  "Content-Type: message/rfc822; name=\"postacert.eml\"\n"
                  "Content-Disposition: inline; filename=\"postacert.eml\"\n"
                  "\n"
                + inner
                + "--busta--\n"
                  "epilogo\n"
                  "\n"
                  "------firma\n"
                  "Content-Type: application/pkcs7-signature; name=\"smime.p7s\"\n"
                  "Content-Transfer-Encoding: base64\n"
                  "Content-Disposition: attachment; filename=\"smime.p7s\"\n"
                  "\n"
                  "MIAGCSqGSIb3DQEHAqCAMIACAQExDzANBglghkgBZQMEAgEFADCABgkqhkiG9w0BBwEAAKCAMIIB\n"
                  "------firma--\n");
}

TEST(MailMessageTest, aCertifiedMailEnvelopeIsReadWholeAndItsEnclosedMessageInTurn)
{
    const MailMessage envelope = MailMessage::parse(pecEnvelope());
    EXPECT_EQ(envelope.subject, QStringLiteral("POSTA CERTIFICATA: Notifica di scarto 1234567"));
    // The folded header is joined with one blank and the quotes around the name are dropped.
    EXPECT_EQ(envelope.from,
              QStringLiteral("Per conto di: sdi01@pec.fatturapa.it <posta-certificata@pec.fatturapa.it>"));
    // 09:31:12 at +0100 is 08:31:12 UTC; the "(CET)" after it is a comment and changes nothing.
    EXPECT_EQ(envelope.date.toUTC(), QDateTime(QDate(2026, 3, 2), QTime(8, 31, 12), Qt::UTC));
    EXPECT_EQ(envelope.date.timeSpec(), Qt::LocalTime);

    // The nested multiparts are flattened: only their leaves are listed, in the order of the
    // message. The enclosed message counts as one, and its own two parts are not among the five.
    ASSERT_EQ(envelope.parts.size(), 5);
    EXPECT_FALSE(envelope.parts[0].attachment);
    EXPECT_EQ(envelope.parts[0].contentType, "text/plain");
    EXPECT_EQ(envelope.parts[0].lines(), QStringList{QStringLiteral("Messaggio di posta certificata: il giorno 2/3/2026")});
    EXPECT_FALSE(envelope.parts[1].attachment);
    EXPECT_EQ(envelope.parts[1].contentType, "text/html");
    // Its disposition is inline, but having a file name makes it an attachment.
    EXPECT_TRUE(envelope.parts[2].attachment);
    EXPECT_EQ(envelope.parts[2].fileName, QStringLiteral("daticert.xml"));
    EXPECT_EQ(envelope.parts[2].data, "<postacert tipo=\"posta-certificata\"/>");
    const MailPart& eml = envelope.parts[3];
    EXPECT_TRUE(eml.attachment);
    EXPECT_EQ(eml.fileName, QStringLiteral("postacert.eml"));
    EXPECT_EQ(eml.contentType, "message/rfc822");
    EXPECT_TRUE(envelope.parts[4].attachment);
    EXPECT_EQ(envelope.parts[4].fileName, QStringLiteral("smime.p7s"));
    EXPECT_EQ(envelope.parts[4].contentType, "application/pkcs7-signature");

    // The part's data is the enclosed message with its header, so the same parser reads it.
    const MailMessage inner = MailMessage::parse(eml.data);
    EXPECT_EQ(inner.subject, QStringLiteral("Notifica di scarto 1234567"));
    EXPECT_EQ(inner.from, QStringLiteral("sdi01@pec.fatturapa.it"));
    ASSERT_EQ(inner.parts.size(), 2);
    EXPECT_FALSE(inner.parts[0].attachment);
    // The byte E8 became è by the part's own charset, iso-8859-1, and the soft break left one
    // blank between the sentences.
    EXPECT_EQ(inner.parts[0].text(), QStringLiteral("Il file è stato scartato. Seconda parte."));
    EXPECT_TRUE(inner.parts[1].attachment);
    EXPECT_EQ(inner.parts[1].fileName, QStringLiteral("IT01234567890_00001_NS_001.xml"));
    EXPECT_EQ(inner.parts[1].data, "<?xml version=\"1.0\"?><NotificaScarto/>");
}

// A message of one attachment, its Content-Type and Content-Disposition given.
QByteArray withAttachment(const QByteArray& contentType, const QByteArray& disposition)
{
    QByteArray message = "Subject: x\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: " + contentType + "\n";
    // An empty disposition leaves the header out altogether, for the rows in which the content
    // type alone decides.
    if (!disposition.isEmpty())
        message += "Content-Disposition: " + disposition + "\n";
    // The line end before a delimiter belongs to the delimiter, so the part's data is "dati"
    // without one.
    return message + "\ndati\n--b--\n";
}

TEST(MailMessageTest, attachmentsAreToldFromTextAndTheirNamesDecodedHostileOnesKeptAsGiven)
{
    // A name split in pieces is put together by number: "IT0123è" from piece 0, "_00001" from
    // piece 1 and ".xml" from piece 2. Pieces marked with a star after the number are
    // percent-decoded, with the charset that piece 0 names. In a quoted name a backslash protects
    // the next character, so a doubled one gives one.
    const struct {
        QByteArray contentType;
        QByteArray disposition;
        bool attachment;
        QString fileName;
    } cases[] = {
        // told from text by the disposition, a name, or a type other than text
        {"text/plain", "", false, {}},
        {"text/html; charset=utf-8", "inline", false, {}},
        {"text/plain", "attachment", true, {}},
        {"text/plain; name=nota.txt", "", true, QStringLiteral("nota.txt")},
        {"text/plain", "inline; filename=nota.txt", true, QStringLiteral("nota.txt")},
        {"application/octet-stream", "", true, {}},
        {"message/rfc822", "", true, {}},
        {"nonsense", "", false, {}}, // read as text/plain
        // the names
        {"application/xml", "attachment; filename=\"a b.xml\"", true, QStringLiteral("a b.xml")},
        {"application/xml; name=fattura.xml", "", true, QStringLiteral("fattura.xml")},
        // the disposition's name wins over the type's
        {"application/xml; name=altro.xml", "attachment; filename=fattura.xml", true, QStringLiteral("fattura.xml")},
        {"application/xml", "attachment; filename*=UTF-8''fa%C3%A7ture%20%E2%82%AC.xml", true, QStringLiteral("façture €.xml")},
        {"application/xml", "attachment; filename*=iso-8859-1'it'perch%E8.xml", true, QStringLiteral("perchè.xml")},
        {"application/xml",
         "attachment;\n filename*0*=UTF-8''IT0123%C3%A8;\n filename*1=\"_00001\";\n filename*2*=%2Exml", true,
         QStringLiteral("IT0123è_00001.xml")},
        // the extended form wins over the plain one
        {"application/xml", "attachment; filename=\"vecchio.xml\"; filename*=UTF-8''nuovo.xml", true,
         QStringLiteral("nuovo.xml")},
        {"application/xml", "attachment; filename=\"=?UTF-8?B?w6BiYy54bWw=?=\"", true, QStringLiteral("àbc.xml")},
        {"application/xml", "attachment; filename=\"=?windows-1252?Q?=80_euro.xml?=\"", true, QStringLiteral("€ euro.xml")},
        {"application/xml", "attachment; filename=\"a\\\"b.xml\"", true, QStringLiteral("a\"b.xml")},
        {"application/xml", "attachment; filename=\"../../DATI_GEN/TIMBRO.DAT\"", true,
         QStringLiteral("../../DATI_GEN/TIMBRO.DAT")},
        {"application/xml", "attachment; filename=/etc/x", true, QStringLiteral("/etc/x")},
        {"application/xml", "attachment; filename=\"a\\\\..\\\\b\"", true, QStringLiteral("a\\..\\b")},
        // a NUL stays, for the caller to refuse, rather than cutting the name short
        {"application/xml", "attachment; filename*=UTF-8''IT01.xml%00.p7m", true,
         QStringLiteral("IT01.xml") + QChar(0) + QStringLiteral(".p7m")},
    };
    for (const auto& [contentType, disposition, attachment, fileName] : cases) {
        SCOPED_TRACE(contentType.toStdString() + " " + disposition.toStdString());
        const MailMessage message = MailMessage::parse(withAttachment(contentType, disposition));
        ASSERT_EQ(message.parts.size(), 1);
        EXPECT_EQ(message.parts[0].attachment, attachment);
        // Names are decoded but not tidied: directories, a leading slash and a NUL come back as
        // sent. A caller must check a name before using it as a path.
        EXPECT_EQ(message.parts[0].fileName, fileName);
        // The body must come out the same whatever the headers say about its type and name.
        EXPECT_EQ(message.parts[0].data, "dati");
    }
}

TEST(MailMessageTest, headersAreUnfoldedAndTheirEncodedWordsDecoded)
{
    // Blanks and folds between two encoded words are dropped, while those beside plain text stay.
    // In the split character, C3 ends one word and A0 begins the next, so the bytes must be joined
    // before the charset is applied; the underscore then gives a blank. Byte 80 shows that the
    // charset is followed strictly: U+0080 in ISO-8859-1, the euro sign in windows-1252. A sender
    // given as address and comment is turned into name and address.
    const struct {
        QByteArray header;
        QString subject;
        QString from;
    } cases[] = {
        {"Subject: =?UTF-8?B?RmF0dHVyYSBu?=\n =?UTF-8?B?wrAgMQ==?=\nFrom: a@b.it", QStringLiteral("Fattura n° 1"),
         QStringLiteral("a@b.it")},
        // a character split between two words of one charset
        {"Subject: =?UTF-8?B?w6g=?= =?UTF-8?Q?=C3?= =?UTF-8?Q?=A0_x?=", QStringLiteral("èà x"), {}},
        {"Subject: Prezzo =?ISO-8859-1?Q?10_=80?= e =?windows-1252?Q?=80?= fine", QStringLiteral("Prezzo 10 \u0080 e € fine"),
         {}},
        {"Subject: riga\r\n\tpiegata", QStringLiteral("riga piegata"), {}},
        {"From: =?utf-8?q?Jos=C3=A9_Rossi?= <jose@prova.it>", {}, QStringLiteral("José Rossi <jose@prova.it>")},
        {"From: \"Rossi, Mario\" <mario@prova.it>", {}, QStringLiteral("Rossi, Mario <mario@prova.it>")},
        {"From: mario@prova.it (Mario Rossi)", {}, QStringLiteral("Mario Rossi <mario@prova.it>")},
        {"From: <mario@prova.it>", {}, QStringLiteral("mario@prova.it")},
        // raw 8-bit text: UTF-8 when it is, else Windows-1252
        {"Subject: caff\xc3\xa8", QStringLiteral("caffè"), {}},
        {"Subject: caff\xe8", QStringLiteral("caffè"), {}},
        // a word that is not one stays as it is
        {"Subject: =?UTF-8?X?abc?= =?broken", QStringLiteral("=?UTF-8?X?abc?= =?broken"), {}},
    };
    for (const auto& [header, subject, from] : cases) {
        SCOPED_TRACE(header.toStdString());
        // The blank line ends the header under test. A row without a Subject or From expects an
        // empty string for it.
        const MailMessage message = MailMessage::parse(header + "\n\ntesto\n");
        EXPECT_EQ(message.subject, subject);
        EXPECT_EQ(message.from, from);
    }
}

TEST(MailMessageTest, datesOfEveryZoneAreReadAsLocalTime)
{
    const QDateTime noonUtc(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC);
    // Each readable row names the same instant: 13:00 at +0100, 07:00 at -0500 and 04:00 PST,
    // eight hours behind, are all 12:00 UTC. The weekday and the seconds may be missing, the month
    // may be in small letters, and the year 26 means 2026. A day that does not exist, 31 February,
    // gives an invalid date and is not carried over into March.
    const struct {
        QByteArray date;
        QDateTime utc;
    } cases[] = {
        {"Mon, 5 Jan 2026 13:00:00 +0100", noonUtc},
        {"5 Jan 2026 07:00:00 -0500 (EST)", noonUtc},
        {"Mon,  05 jan 2026 12:00 GMT", noonUtc},
        {"Mon, 5 Jan 26 04:00:00 PST", noonUtc},
        {"Mon, 5 Jan 2026 12:00:00 Z", noonUtc},
        {"Mon, 5 Jan 2026 12:00:00 +9999", noonUtc}, // an unreadable zone counts as UTC
        {"Mon, 5 Jan 2026 12:00:00", noonUtc},
        {"Mon, 31 Feb 2026 12:00:00 +0100", {}},
        {"domani", {}},
        {"", {}},
    };
    for (const auto& [date, utc] : cases) {
        SCOPED_TRACE(date.toStdString());
        const MailMessage message = MailMessage::parse("Date: " + date + "\n\n");
        // Validity is compared first, since the rows without a date have no instant to compare.
        ASSERT_EQ(message.date.isValid(), utc.isValid());
        if (utc.isValid()) {
            EXPECT_EQ(message.date.toUTC(), utc);
            // Comparing in UTC would not show which zone the value is held in, so that is checked
            // by itself.
            EXPECT_EQ(message.date.timeSpec(), Qt::LocalTime);
        }
    }
}

TEST(MailMessageTest, transferEncodingsAreUndoneLeniently)
{
    // All 256 values, so that a byte lost or changed in decoding shows up, NUL and those above 127
    // included.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    const QByteArray base64 = everyByte.toBase64();
    // Base64 is read in groups of four characters. The break after 50 falls inside a group, as 50
    // is 12 * 4 + 2, so groups must carry over line ends. In the quoted-printable row "=3D" and
    // "=3d" both give "=", a "=" at a line's end joins the lines, the blanks after "c" are
    // dropped, "=ZZ" stays because it is no hex pair, and the lone "=" at the end goes.
    const struct {
        QByteArray encoding;
        QByteArray body;
        QByteArray data;
    } cases[] = {
        {"base64", base64.left(50) + "\r\n" + base64.mid(50, 30) + "\n \t" + base64.mid(80) + "\r\n", everyByte},
        {"BASE64", base64.left(40) + "!*\x01" + base64.mid(40), everyByte},
        {"base64", "QQ==\nQkM=\n", "ABC"},         // two pieces, each padded
        {"base64", "QUJD\nRA", "ABCD"},            // padding missing
        {"quoted-printable", "a=3Db=3d=\r\nc  \r\nd=\nf=ZZ=", "a=b=c\r\ndf=ZZ"},
        {"7bit", "as is\r\n", "as is\r\n"},
    };
    for (const auto& [encoding, body, data] : cases) {
        SCOPED_TRACE(encoding.toStdString() + ": " + body.toStdString());
        // A type other than multipart makes the whole body one part. No delimiter follows it, so
        // the 7bit row keeps its final line end.
        const MailMessage message = MailMessage::parse("Content-Type: application/octet-stream\nContent-Transfer-Encoding: "
                                                       + encoding + "\n\n" + body);
        ASSERT_EQ(message.parts.size(), 1);
        EXPECT_EQ(message.parts[0].data, data);
    }
}

TEST(MailMessageTest, malformedMessagesGiveWhatCanBeRead)
{
    // With the loop below this makes 201 multiparts one inside the other, all with the same
    // boundary and none closed, to show that deep nesting does not bring the parser down.
    QByteArray deep = "Content-Type: multipart/mixed; boundary=x\n\n";
    for (int i = 0; i < 200; ++i)
        deep += "--x\nContent-Type: multipart/mixed; boundary=x\n\n";
    const QByteArray cases[] = {
        "",
        "\n",
        "senza due punti\n\ncorpo",
        "Content-Type: multipart/mixed\n\nnessun confine",
        "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\nnon chiuso",
        "Content-Type: multipart/mixed; boundary=\"\n\n--\n--",
        "Content-Type: ; ; =; name*0*=%; name*x=1; filename*=''\nContent-Transfer-Encoding: base64\n\n====",
        "Subject: =?UTF-8?B?\nDate: Mon, 99 Foo 99999 99:99:99 +99999\nFrom: <<<\"\n\n",
        deep,
        QByteArray(1000, '\0'),
    };
    // The loop has no expected values: it passes when parse returns for each input and the lines
    // of each part can be read.
    for (const QByteArray& bytes : cases) {
        // Cut to 60 bytes, as the nested and the NUL rows would fill the output of a failure.
        SCOPED_TRACE(bytes.left(60).toStdString());
        const MailMessage message = MailMessage::parse(bytes);
        for (const MailPart& part : message.parts)
            (void)part.lines();
    }
    // a multipart without its end: the parts it has
    const MailMessage unterminated = MailMessage::parse(cases[4]);
    // The message is picked by its place in the table, index 4, so a row added before it would
    // change what is checked here.
    ASSERT_EQ(unterminated.parts.size(), 1);
    EXPECT_EQ(unterminated.parts[0].text(), QStringLiteral("non chiuso"));
    // a header alone: no parts
    EXPECT_TRUE(MailMessage::parse("Subject: solo intestazione\r\n").parts.isEmpty());
    // There is no blank line after this header and it must still be read: a message may end before
    // its body begins.
    EXPECT_EQ(MailMessage::parse("Subject: solo intestazione\r\n").subject, QStringLiteral("solo intestazione"));
}

TEST(MailMessageTest, nestedBoundariesThatShareAPrefixAreToldApart)
{
    // "--ab" is the start of "--ab-1", so a line is a delimiter only if nothing but blanks, or the
    // closing dashes, follows the boundary. The inner delimiters must not end the outer part,
    // while "--ab " with its trailing blank must begin a new one.
    const QByteArray bytes = crlf("Content-Type: multipart/mixed; boundary=\"ab\"\n"
                                  "\n"
                                  "--ab\n"
                                  "Content-Type: multipart/alternative; boundary=\"ab-1\"\n"
                                  "\n"
                                  "--ab-1\n"
                                  "Content-Type: text/plain\n"
                                  "\n"
                                  "uno\n"
                                  "--ab-1--\n"
                                  "--ab \n"
                                  "Content-Type: text/plain\n"
                                  "\n"
                                  "\n"
                                  "due\n"
                                  "\n"
                                  "--ab--\n");
    const MailMessage message = MailMessage::parse(bytes);
    ASSERT_EQ(message.parts.size(), 2);
    EXPECT_EQ(message.parts[0].data, "uno");
    // Only the last line end before the delimiter is taken away; the empty line at the start and
    // the line end after "due" are content.
    EXPECT_EQ(message.parts[1].data, "\r\ndue\r\n");
    // As lines, the empty first one is kept, but the line end after "due" does not add an empty
    // one at the end.
    EXPECT_EQ(message.parts[1].lines(), (QStringList{QString(), QStringLiteral("due")}));
}

} // namespace
