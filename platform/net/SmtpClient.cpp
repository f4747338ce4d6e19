/*
 * Sends one message as a single libcurl SMTP transfer and turns the outcome into an Italian text,
 * empty on success. send() checks the fields before it connects, then builds the recipient list,
 * the headers and the MIME body, lays its own options over those of setConnection, and blocks in
 * curl_easy_perform. The server's lines gather in `received` meanwhile; on failure they tell the
 * refusal line and whether the message may have been taken. The table of test routes is the one
 * state shared between clients.
 */
#include "SmtpClient.h"

#include "detail/Curl.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cctype>

namespace net {

namespace {

using namespace detail;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

TestRoutes& smtpRoutes()
{
    static TestRoutes routes;
    return routes;
}

// A line break inside a header value would end that header early and make the rest read as a new
// one.
bool hasLineBreak(const QString& value)
{
    return value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
}

// The last 4xx or 5xx reply line of the server, empty when there was none.
QString lastErrorLine(const QByteArray& received)
{
    const QList<QByteArray> lines = received.split('\n');
    // Read from the end, so the latest refusal wins: after "250 OK" and "550 unknown user", a
    // closing "221 bye" is passed over and the 550 line is returned. Trimming drops the '\r' that
    // splitting at '\n' leaves.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray text = line->trimmed();
        if (text.size() >= 3 && (text[0] == '4' || text[0] == '5') && std::isdigit(static_cast<unsigned char>(text[1]))
            && std::isdigit(static_cast<unsigned char>(text[2])))
            return QString::fromUtf8(text);
    }
    return {};
}

// Whether the server's last reply was 354, the request for the message's
// data: the data went out, or began to, and the server's verdict on it never
// came.
bool dataUnanswered(const QByteArray& received)
{
    // Holds the code of the latest reply line. Ending on "354 go ahead" gives true; a "250" or
    // "552" after it is the verdict and gives false.
    QByteArray last;
    for (const QByteArray& line : received.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.size() >= 3 && std::all_of(text.begin(), text.begin() + 3, [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            last = text.left(3);
    }
    return last == "354";
}

QByteArray withCrLf(const QString& text)
{
    QString lines = text;
    // CRLF is folded first: were the lone '\r' replaced before it, "a\r\nb" would gain a blank
    // line. By the last step all ends are '\n', and each is widened once.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lines.toUtf8();
}

QByteArray dateHeader()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offsetMinutes = now.offsetFromUtc() / 60;
    // Sign and size are split because % keeps the sign in C++: -210 minutes gives '-', 210 / 60 =
    // 3 and 210 % 60 = 30, so "-0330".
    const int absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                             .arg(absolute % 60, 2, 10, QLatin1Char('0'));
    return "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zone.toLatin1();
}

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    }
    return true;
}

// RFC 2231: the UTF-8 name percent-encoded outside the attribute characters.
QByteArray extendedParameter(const QString& value)
{
    // "perché.pdf" becomes UTF-8''perch%C3%A9.pdf.
    return "UTF-8''" + value.toUtf8().toPercentEncoding("!#$&+^`|");
}

} // namespace

QByteArray encodeHeaderValue(const QString& value)
{
    if (isAscii(value))
        return value.toLatin1();
    // Each encoded word at most 75 characters: 12 of frame, 60 of base64 = 45 bytes.
    QByteArray words;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!words.isEmpty())
            words += ' ';
        words += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A surrogate pair is converted as one: half of it alone has no UTF-8 form.
        const qsizetype length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QByteArray character = value.mid(i, length).toUtf8();
        i += length - 1;
        // Flushing before the character goes in keeps it whole: with 44 bytes held, a 2-byte
        // character would make 46, so the word closes at 44 and the character opens the next.
        if (chunk.size() + character.size() > 45)
            flush();
        chunk += character;
    }
    flush();
    return words;
}

QStringList smtpAddressList(const QString& recipients)
{
    QStringList addresses;
    // Every comma splits, even one inside quotes, so the entries must be bare addresses. "a, ,b"
    // gives a and b.
    for (const QString& part : recipients.split(QLatin1Char(','))) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

SmtpClient::SmtpClient(SmtpServer server)
    : m_server(std::move(server))
{
}

void SmtpClient::routeForTests(const QString& host, int port, quint16 localPort, const QString& caFile)
{
    // The route is looked up at each send, so it also applies to clients built before it was set.
    smtpRoutes().set(host, port, localPort, caFile);
}

void SmtpClient::clearTestRoutes()
{
    smtpRoutes().clear();
}

QString SmtpClient::send(const SmtpMessage& message, bool* uncertain) const
{
    if (uncertain)
        *uncertain = false;
    const QStringList addresses = smtpAddressList(message.recipients);
    if (addresses.isEmpty())
        return QStringLiteral("nessun destinatario");
    const struct {
        const char* name;
        const QString& value;
    } headerValues[] = {{"mittente", message.from},
                        {"destinatari", message.recipients},
                        {"oggetto", message.subject},
                        {"ricevuta di lettura", message.dispositionNotificationTo}};
    for (const auto& [name, value] : headerValues) {
        if (hasLineBreak(value))
            return QStringLiteral("ritorno a capo nel campo %1").arg(QLatin1String(name));
    }
    for (const SmtpAttachment& attachment : message.attachments) {
        // The name may end up between quotes in Content-Disposition, where a '"' would close it
        // early. simplified() turns line breaks into spaces, so the error stays on one line.
        if (hasLineBreak(attachment.fileName) || attachment.fileName.contains(QLatin1Char('"')))
            return QStringLiteral("nome di allegato non valido: %1").arg(attachment.fileName.simplified());
    }
    if (m_server.host.isEmpty() || m_server.host.contains(QLatin1Char('/')) || m_server.host.contains(QLatin1Char(' '))
        || hasLineBreak(m_server.heloName))
        return QStringLiteral("server SMTP non valido: %1").arg(m_server.host.simplified());

    initialiseCurl();
    const Easy easy(curl_easy_init());
    if (!easy)
        return QStringLiteral("impossibile preparare la connessione SMTP");
    CURL* h = easy.get();
    const QString outOfMemory = QStringLiteral("memoria insufficiente");

    // Envelope and top-level headers.
    List rcpt;
    for (const QString& address : addresses) {
        if (!appendLine(rcpt, "<" + address.toUtf8() + ">"))
            return outOfMemory;
    }
    const QString heloName = m_server.heloName.isEmpty() ? m_server.host : m_server.heloName;
    List headers;
    QList<QByteArray> headerLines{
        dateHeader(),
        "From: " + message.from.toUtf8(),
        "To: " + addresses.join(QLatin1String(", ")).toUtf8(),
        "Subject: " + encodeHeaderValue(message.subject),
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + heloName.toUtf8() + ">",
    };
    if (!message.dispositionNotificationTo.isEmpty())
        headerLines.append("Disposition-Notification-To: " + message.dispositionNotificationTo.toUtf8());
    for (const QByteArray& line : headerLines) {
        if (!appendLine(headers, line))
            return outOfMemory;
    }

    // The body: the text, then the attachments.
    const std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    if (!mime)
        return outOfMemory;
    {
        curl_mimepart* text = curl_mime_addpart(mime.get());
        // Quoted-printable keeps only CRLF as a line end of the text, hence the conversion.
        // curl_mime_data copies the bytes, so `body` may die with this block.
        const QByteArray body = withCrLf(message.body);
        if (!text || curl_mime_data(text, body.constData(), static_cast<size_t>(body.size())) != CURLE_OK
            || curl_mime_type(text, "text/plain; charset=UTF-8") != CURLE_OK
            || curl_mime_encoder(text, "quoted-printable") != CURLE_OK)
            return outOfMemory;
    }
    for (const SmtpAttachment& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (!part || curl_mime_data(part, attachment.data.constData(), static_cast<size_t>(attachment.data.size())) != CURLE_OK
            || curl_mime_type(part, attachment.mimeType.constData()) != CURLE_OK
            || curl_mime_encoder(part, "base64") != CURLE_OK)
            return outOfMemory;
        if (isAscii(attachment.fileName)) {
            if (curl_mime_filename(part, attachment.fileName.toLatin1().constData()) != CURLE_OK)
                return outOfMemory;
        } else {
            // curl would write the raw UTF-8 name: our own disposition, both forms of the name.
            List disposition;
            // Readers that know RFC 2231 take filename*; the others fall back on the encoded words
            // in filename.
            if (!appendLine(disposition, "Content-Disposition: attachment; filename*=" + extendedParameter(attachment.fileName)
                                         + "; filename=\"" + encodeHeaderValue(attachment.fileName) + "\""))
                return outOfMemory;
            if (curl_mime_headers(part, disposition.get(), 1) != CURLE_OK)
                return outOfMemory;
            // With 1 as the last argument the part takes the list over and frees it, so it is let
            // go here; until that call succeeds the list is still ours to free.
            disposition.release();
        }
    }

    const bool implicitTls = m_server.security == SmtpSecurity::ImplicitTls;
    // curl takes the EHLO name from the URL's path, so it is percent-encoded there.
    const QByteArray url = (implicitTls ? "smtps://" : "smtp://") + m_server.host.toUtf8() + ":"
                           + QByteArray::number(m_server.port) + "/" + QUrl::toPercentEncoding(heloName);
    const QByteArray from = "<" + message.from.toUtf8() + ">";
    const QByteArray user = m_server.user.toUtf8();
    const QByteArray password = m_server.password.toUtf8();
    const TestRoute route = smtpRoutes().find(m_server.host, m_server.port);
    List connectTo;
    QByteArray received;
    char errorText[CURL_ERROR_SIZE] = {};
    // This sets CURLUSESSL_ALL, so with StartTls a server without STARTTLS fails the transfer
    // before the log-in. The override for Plain must therefore come after this call.
    if (!setConnection(h, m_server.host, m_server.port, m_server.timeout, route, connectTo, &received, errorText))
        return outOfMemory;
    if (m_server.security == SmtpSecurity::Plain)
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    // curl copies option strings but keeps only pointers to the lists and the MIME tree, which
    // must live until curl_easy_perform returns.
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK)
        return {};
    // The refusal line is left out here: with 354 as the last reply, a 4xx or 5xx line can only
    // have come earlier and is not what ended the transfer. A "552" after the 354 skips this
    // branch, since the server then did answer.
    if (dataUnanswered(received)) {
        if (uncertain)
            *uncertain = true;
        return failureText(result, errorText)
               + QStringLiteral(" durante o dopo la trasmissione del messaggio, che il server potrebbe aver accettato");
    }
    return failureText(result, errorText, lastErrorLine(received));
}

} // namespace net
