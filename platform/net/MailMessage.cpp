/*
 * Turns the raw bytes of a mail message into its date, subject, sender and a flat list of parts.
 * MailMessage::parse() cuts the bytes at the first empty line and unfolds the headers. It then
 * hands the body to parseEntity(), which calls itself on each piece of a multipart and appends the
 * leaves to one list, in the order they stand in the message. Header text becomes characters at
 * once, through decodeWords(); a part keeps bytes, with only the transfer encoding undone, until
 * text() applies its charset. The helpers share no state, and malformed input gives empty values
 * or plainer readings rather than an error.
 */
#include "MailMessage.h"

#include <QMap>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace net {

namespace {

// Deeper nesting than this is read as one attachment: no message makes the
// parser run out of stack.
constexpr int maxDepth = 32;

// Line ends are left out on purpose: the quoted-printable decoder and the header parser must tell
// a blank from the end of a line.
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The value 0 to 15, or -1 for any other character. Callers test both digits of a pair before they
// combine them, so -1 never gets into a sum.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes in a charset: the named one when known, else UTF-8 when they are
// valid UTF-8, else Windows-1252 (which reads any byte).
QString decodeCharset(const QByteArray& bytes, QByteArray charset)
{
    charset = charset.trimmed().toLower();
    const qsizetype language = charset.indexOf('*'); // RFC 2231 "charset*lang"
    if (language >= 0)
        charset.truncate(language);
    if (charset == "us-ascii" || charset == "ascii")
        charset = "windows-1252"; // a superset: 8-bit bytes in "ASCII" text are mostly that
    // UTF-8 skips this branch because the strict attempt below does the same work. Which other
    // names the decoder knows depends on the Qt build, so an unknown one falls through to the
    // guesses.
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            // decode() returns a lazy object; the conversion runs when it is stored in the
            // QString. hasError() means something only after that, so these two steps must keep
            // their order.
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    {
        // A strict test, as most text in other charsets is not valid UTF-8. The byte E8 followed
        // by a space fails here, for instance, and Windows-1252 below reads it as "è".
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    // Latin-1 needs no codec lookup, so there is a result even when Qt does not offer
    // Windows-1252. The two differ only in the bytes 80 to 9F.
    return QString::fromLatin1(bytes);
}

// Serves both bodies (underscoreIsSpace false) and the Q encoding of header words (true). The flag
// also decides whether blanks before a line end are dropped and what a "=" at the very end means.
// The result is still bytes in the text's own charset.
QByteArray decodeQuotedPrintable(const QByteArray& bytes, bool underscoreIsSpace)
{
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c == '=') {
            // a soft line break: "=" then blanks then the line end
            qsizetype j = i + 1;
            while (j < size && isSpace(bytes[j]))
                ++j;
            if (j < size && (bytes[j] == '\r' || bytes[j] == '\n')) {
                // CR LF counts as one line end; without this step the LF would stay behind in the
                // output.
                if (bytes[j] == '\r' && j + 1 < size && bytes[j + 1] == '\n')
                    ++j;
                i = j;
                continue;
            }
            // A body that stops right after "=" ends in a soft break whose line end is missing, so
            // the "=" goes. In a header word it is kept as text.
            if (j == size && !underscoreIsSpace) {
                i = j;
                continue;
            }
            // Both digits must be there and be hexadecimal, in either letter case: "=3D" gives 3 *
            // 16 + 13 = 61, the character "=".
            if (i + 2 < size && hexValue(bytes[i + 1]) >= 0 && hexValue(bytes[i + 2]) >= 0) {
                out += static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
                i += 2;
                continue;
            }
            out += c; // a stray "=" stays
        } else if (c == '_' && underscoreIsSpace) {
            out += ' ';
        } else if (isSpace(c) && !underscoreIsSpace) {
            // blanks at a line's end were added on the way
            qsizetype j = i;
            while (j < size && isSpace(bytes[j]))
                ++j;
            // Blanks inside a line are kept, and so are those at the very end of the data; only a
            // run right before a line end is dropped.
            if (j < size && bytes[j] != '\r' && bytes[j] != '\n')
                out += bytes.mid(i, j - i);
            else if (j == size)
                out += bytes.mid(i, j - i);
            // Stops one short, because the loop's own step moves on to the first character after
            // the blanks.
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray decodeBase64(const QByteArray& bytes)
{
    // Line breaks, blanks and any other stray character are skipped; padding
    // ends a run, and a run after it (pieces joined) is decoded on its own.
    QByteArray out;
    // The characters gathered since the last padding. "TQ==Tg==" is flushed at the first "=" of
    // each pair and gives "M", then "N"; the second "=" finds the run empty and does nothing.
    QByteArray run;
    const auto flush = [&] {
        if (run.size() % 4 == 1)
            run.chop(1); // a lone last character holds no byte
        out += QByteArray::fromBase64(run);
        run.clear();
    };
    for (const char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/')
            run += c;
        else if (c == '=' && !run.isEmpty())
            flush();
    }
    // Input without padding at its end still has its last run waiting here.
    flush();
    return out;
}

// RFC 2047: the encoded words of a header text decoded; the blanks between
// two encoded words dropped, adjacent words of one charset decoded together
// (a character may be split between them).
QString decodeWords(const QByteArray& value)
{
    QString out;
    // Decoded bytes wait here until plain text or another charset follows, because a word may end
    // inside a character. In "=?utf-8?Q?=C3?= =?utf-8?Q?=A8?=" the bytes C3 and A8 meet here and
    // become one "è"; decoded apart, neither would be valid.
    QByteArray pendingBytes;
    QByteArray pendingCharset;
    const auto flush = [&] {
        if (!pendingCharset.isEmpty() || !pendingBytes.isEmpty())
            out += decodeCharset(pendingBytes, pendingCharset);
        pendingBytes.clear();
        pendingCharset.clear();
    };
    qsizetype i = 0;
    const qsizetype size = value.size();
    // Where the text not yet written out begins. It moves only past a complete encoded word, so a
    // sequence that merely looks like one stays in the plain text.
    qsizetype plainStart = 0;
    // False until the first word has been read, so that blanks ahead of it are kept.
    bool afterWord = false;
    const auto emitPlain = [&](qsizetype end) {
        const QByteArray plain = value.mid(plainStart, end - plainStart);
        if (plain.isEmpty())
            return;
        // The waiting words stand before this text, so they must be written first or the order
        // would be reversed.
        flush();
        out += decodeCharset(plain, QByteArray());
    };
    while (i < size) {
        if (value[i] == '=' && i + 1 < size && value[i + 1] == '?') {
            // =?charset?X?text?=
            const qsizetype q1 = value.indexOf('?', i + 2);
            const qsizetype q2 = q1 < 0 ? -1 : value.indexOf('?', q1 + 1);
            // The search starts after the second "?" so that a Q text beginning with "=", as in
            // "?Q?=C3?=", is not taken for the end of the word.
            const qsizetype end = q2 < 0 ? -1 : value.indexOf("?=", q2 + 1);
            // The charset must not be empty, the encoding must be a single letter and the closing
            // "?=" must exist; otherwise the characters are read as plain text.
            if (q1 > i + 2 && q2 == q1 + 2 && end > q2) {
                const QByteArray charset = value.mid(i + 2, q1 - i - 2);
                const char encoding = value[q1 + 1];
                const QByteArray text = value.mid(q2 + 1, end - q2 - 1);
                if ((encoding == 'B' || encoding == 'b' || encoding == 'Q' || encoding == 'q') && !text.contains(' ')) {
                    // blanks alone between two encoded words vanish
                    const QByteArray between = value.mid(plainStart, i - plainStart);
                    const bool onlyBlanks = std::all_of(between.begin(), between.end(),
                                                        [](char c) { return isSpace(c) || c == '\r' || c == '\n'; });
                    if (!(afterWord && onlyBlanks))
                        emitPlain(i);
                    const QByteArray bytes = (encoding == 'B' || encoding == 'b') ? decodeBase64(text)
                                                                                  : decodeQuotedPrintable(text, true);
                    // A change of charset ends the run: the bytes gathered so far must be decoded
                    // with the old name before the new one replaces it.
                    if (charset.toLower() != pendingCharset.toLower())
                        flush();
                    pendingCharset = charset.isEmpty() ? QByteArray("utf-8") : charset;
                    pendingBytes += bytes;
                    i = end + 2;
                    plainStart = i;
                    afterWord = true;
                    continue;
                }
            }
        }
        if (!isSpace(value[i]) && value[i] != '\r' && value[i] != '\n')
            afterWord = false;
        ++i;
    }
    // Writes the text after the last word, which flushes the words before it. When no text
    // follows, the flush below writes them.
    emitPlain(size);
    flush();
    return out;
}

// One header field. Fields of the same name stay separate entries, in the order of the message.
struct Header {
    QByteArray name; // lower case
    // Still undecoded: quotes, brackets and semicolons must be found in the raw bytes, before an
    // encoded word can bring in characters that look like them.
    QByteArray value;
};

// The lines of a header block, folded lines joined.
QList<Header> parseHeaders(const QByteArray& block)
{
    QList<Header> headers;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line that begins with a blank continues the header before it: "Subject: a" and then "
        // b" give "a b". With no header before it, the line is dropped.
        if (isSpace(line[0])) {
            if (!headers.isEmpty())
                headers.last().value += line; // unfolding keeps the blank
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue; // not a header: dropped
        // Only the first colon separates, so a time such as 10:15:00 in the value stays whole.
        headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// The first field of that name wins. The name must be passed in lower case, as parseHeaders()
// stores it; a missing header and an empty one look the same to the caller.
QByteArray headerValue(const QList<Header>& headers, const QByteArray& name)
{
    for (const Header& header : headers) {
        if (header.name == name)
            return header.value;
    }
    return {};
}

// A block split at its first empty line: the headers, then the body. Without
// an empty line it is all headers, and there is no body.
struct Split {
    QByteArray headers;
    QByteArray body;
    // Tells a body that is empty from no body at all; MailMessage::parse() lists no part in the
    // second case.
    bool hasBody = false;
};

// Accepts LF and CR LF line ends, even mixed. "A: 1", CR LF, CR LF, "hi" gives the header block up
// to and including the first CR LF, and the body "hi". When the first line is already empty there
// are no headers, which is how a multipart piece without headers arrives.
Split splitAtEmptyLine(const QByteArray& bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype lineEnd = end < 0 ? bytes.size() : end;
        const bool empty = lineEnd == start || (lineEnd == start + 1 && bytes[start] == '\r');
        if (empty && end >= 0)
            return {bytes.left(start), bytes.mid(end + 1), true};
        if (empty && end < 0 && lineEnd > start)
            return {bytes.left(start), {}, true}; // a last "\r" alone
        if (end < 0)
            break;
        start = end + 1;
    }
    return {bytes, {}, false};
}

// A structured header value: its first token ("type/subtype",
// "attachment") lower case, and its parameters (RFC 2045, RFC 2231).
struct Structured {
    QByteArray token;
    QMap<QByteArray, QString> parameters; // names lower case, values decoded
};

// Works in two passes: the parameters are first collected raw, then decoded. The sections of a
// continued parameter may come in any order, and their bytes can be turned into text only once
// they are joined.
Structured parseStructured(const QByteArray& value)
{
    Structured result;
    const qsizetype size = value.size();
    qsizetype i = 0;
    // the leading token up to ";"
    {
        const qsizetype semicolon = value.indexOf(';');
        const qsizetype end = semicolon < 0 ? size : semicolon;
        result.token = value.left(end).trimmed().toLower();
        // a comment after the token, "text/plain (plain text)"
        const qsizetype comment = result.token.indexOf('(');
        if (comment >= 0)
            result.token = result.token.left(comment).trimmed();
        i = end;
    }
    struct Raw {
        QByteArray value;
        bool extended = false; // "name*=": charset'language'percent-encoded
    };
    QMap<QByteArray, Raw> plain;
    // Parameter name, then section number. The map sorts the numbers, so the second pass meets the
    // sections in their right order.
    QMap<QByteArray, QMap<int, Raw>> sections;
    while (i < size) {
        if (value[i] == ';' || isSpace(value[i]) || value[i] == '\r' || value[i] == '\n') {
            ++i;
            continue;
        }
        const qsizetype equals = value.indexOf('=', i);
        if (equals < 0)
            break;
        const qsizetype stray = value.indexOf(';', i);
        if (stray >= 0 && stray < equals) {
            i = stray + 1; // a parameter without a value
            continue;
        }
        QByteArray name = value.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        while (i < size && isSpace(value[i]))
            ++i;
        QByteArray parameterValue;
        if (i < size && value[i] == '"') {
            ++i;
            while (i < size && value[i] != '"') {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the value.
                if (value[i] == '\\' && i + 1 < size)
                    ++i;
                parameterValue += value[i];
                ++i;
            }
            // Without a closing quote this goes one past the end, so every later read of value[i]
            // has to check i against size first.
            ++i; // the closing quote
            while (i < size && value[i] != ';')
                ++i;
        } else {
            // An unquoted value runs to the semicolon, not to the first blank: filename=my
            // file.pdf gives "my file.pdf".
            const qsizetype semicolon = value.indexOf(';', i);
            const qsizetype end = semicolon < 0 ? size : semicolon;
            parameterValue = value.mid(i, end - i).trimmed();
            i = end;
        }
        // Tested only after the value has been consumed, so a bad name costs one parameter and the
        // scan goes on behind it.
        if (name.isEmpty() || name.contains(' '))
            continue;
        Raw raw{parameterValue, false};
        if (name.endsWith('*')) {
            raw.extended = true;
            name.chop(1);
        }
        // "filename*1" is section 1 of "filename". A star followed by anything but a number from 0
        // to 999 drops the parameter.
        const qsizetype star = name.indexOf('*');
        if (star >= 0) {
            bool ok = false;
            const int index = name.mid(star + 1).toInt(&ok);
            if (ok && index >= 0 && index < 1000)
                sections[name.left(star)].insert(index, raw);
            continue;
        }
        plain.insert(name, raw);
    }
    const auto percentDecoded = [](const QByteArray& text) {
        QByteArray out;
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k] == '%' && k + 2 < text.size() && hexValue(text[k + 1]) >= 0 && hexValue(text[k + 2]) >= 0) {
                out += static_cast<char>(hexValue(text[k + 1]) * 16 + hexValue(text[k + 2]));
                k += 2;
            } else {
                out += text[k];
            }
        }
        return out;
    };
    // charset'language'text: the charset and the text
    const auto extendedParts = [](const QByteArray& text) -> std::pair<QByteArray, QByteArray> {
        // "utf-8'it'citt%C3%A0" gives the charset utf-8 and the text "citt%C3%A0", the language
        // being skipped. Without two apostrophes the whole value is text and the charset is left
        // to decodeCharset() to guess.
        const qsizetype first = text.indexOf('\'');
        const qsizetype second = first < 0 ? -1 : text.indexOf('\'', first + 1);
        if (second < 0)
            return {QByteArray(), text};
        return {text.left(first), text.mid(second + 1)};
    };
    for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
        if (it->extended) {
            const auto [charset, text] = extendedParts(it->value);
            result.parameters.insert(it.key(), decodeCharset(percentDecoded(text), charset));
        } else {
            // Encoded words do not belong in parameters by the standard, but mail programs write
            // them there, so they are decoded too.
            result.parameters.insert(it.key(), decodeWords(it->value));
        }
    }
    // continuations override a plain value of the same name
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // Sections are joined as bytes, since a character may be split between two.
        // "filename*0*=utf-8''a%20" and "filename*1=b.pdf" give "a b.pdf": only a section with the
        // trailing star is percent-decoded, and only the first one carries the charset.
        QByteArray bytes;
        QByteArray charset;
        bool first = true;
        for (auto section = it->cbegin(); section != it->cend(); ++section) {
            QByteArray text = section->value;
            if (section->extended) {
                if (first) {
                    const auto [sectionCharset, rest] = extendedParts(text);
                    charset = sectionCharset;
                    text = rest;
                }
                bytes += percentDecoded(text);
            } else {
                bytes += text;
            }
            first = false;
        }
        result.parameters.insert(it.key(), charset.isEmpty() ? decodeWords(bytes) : decodeCharset(bytes, charset));
    }
    return result;
}

// Any encoding but these two, or none, leaves the bytes as they are; that suits 7bit, 8bit and
// binary.
QByteArray decodeTransfer(const QByteArray& body, const QByteArray& encoding)
{
    const QByteArray name = encoding.trimmed().toLower();
    if (name == "base64")
        return decodeBase64(body);
    if (name == "quoted-printable")
        return decodeQuotedPrintable(body, false);
    return body;
}

// The parts of a multipart body between its delimiter lines: the preamble
// and the epilogue left out. A part's own last line end belongs to the
// delimiter. Without a closing delimiter the last part runs to the end.
QList<QByteArray> splitMultipart(const QByteArray& body, const QByteArray& boundary, bool* found)
{
    QList<QByteArray> parts;
    const QByteArray dashes = "--" + boundary;
    // Stays -1 through the preamble, so nothing before the first delimiter becomes a part.
    qsizetype partStart = -1;
    qsizetype lineStart = 0;
    *found = false;
    while (lineStart <= body.size()) {
        const qsizetype newline = body.indexOf('\n', lineStart);
        const qsizetype lineEnd = newline < 0 ? body.size() : newline;
        if (body.mid(lineStart, dashes.size()) == dashes) {
            // Only blanks may follow the boundary on its line. With the boundary "ab", the line
            // "--abc" leaves "c" here and is ordinary content, so a nested boundary that begins
            // like the outer one does not cut the outer part.
            QByteArray rest = body.mid(lineStart + dashes.size(), lineEnd - lineStart - dashes.size());
            const bool closing = rest.startsWith("--");
            if (closing)
                rest = rest.mid(2);
            if (rest.trimmed().isEmpty()) {
                *found = true;
                if (partStart >= 0) {
                    qsizetype partEnd = lineStart;
                    // Takes off exactly one LF and the CR before it; further empty lines at the
                    // end belong to the part.
                    if (partEnd > partStart && body[partEnd - 1] == '\n')
                        --partEnd;
                    if (partEnd > partStart && body[partEnd - 1] == '\r')
                        --partEnd;
                    // Two delimiters in a row add an empty piece, which parseEntity() still lists
                    // as a part.
                    parts.append(body.mid(partStart, partEnd - partStart));
                }
                if (closing)
                    return parts;
                partStart = newline < 0 ? body.size() : newline + 1;
            }
        }
        if (newline < 0)
            break;
        lineStart = newline + 1;
    }
    if (partStart >= 0 && partStart < body.size())
        parts.append(body.mid(partStart));
    return parts;
}

// Appends one MailPart for each leaf and none for a multipart that was split. defaultType stands
// in when the Content-Type is missing or has no "/", and the parent chooses it for its children.
void parseEntity(const QList<Header>& headers, const QByteArray& body, int depth, QList<MailPart>& parts,
                 const QByteArray& defaultType)
{
    const Structured type = parseStructured(headerValue(headers, "content-type"));
    QByteArray contentType = type.token;
    if (!contentType.contains('/'))
        contentType = defaultType;
    if (contentType.startsWith("multipart/") && depth < maxDepth) {
        const QByteArray boundary = type.parameters.value("boundary").toUtf8();
        bool found = false;
        const QList<QByteArray> bodies = boundary.isEmpty() ? QList<QByteArray>() : splitMultipart(body, boundary, &found);
        // Tests found and not the list: a multipart holding only its closing delimiter is well
        // delimited and simply adds no part.
        if (found) {
            // Inside a digest, a piece without a type is a message. Such a message is not opened:
            // it becomes a single leaf and, not being text, an attachment.
            const QByteArray childDefault = contentType == "multipart/digest" ? "message/rfc822" : "text/plain";
            for (const QByteArray& child : bodies) {
                const Split split = splitAtEmptyLine(child);
                parseEntity(parseHeaders(split.headers), split.body, depth + 1, parts, childDefault);
            }
            return;
        }
        // a multipart without its delimiters: its body as one text
        contentType = "text/plain";
    }
    MailPart part;
    part.contentType = contentType;
    part.charset = type.parameters.value("charset").toLatin1().trimmed().toLower();
    part.data = decodeTransfer(body, headerValue(headers, "content-transfer-encoding"));
    const Structured disposition = parseStructured(headerValue(headers, "content-disposition"));
    // The name in Content-Disposition goes before the one in Content-Type.
    part.fileName = disposition.parameters.value("filename");
    if (part.fileName.isEmpty())
        part.fileName = type.parameters.value("name");
    // Any one of the three is enough: a text/plain part with a file name is an attachment even
    // when marked inline, and so is an image without a name.
    part.attachment = disposition.token == "attachment" || !part.fileName.isEmpty() || !contentType.startsWith("text/");
    parts.append(part);
}

// Compares the first three letters, so "Mar" and "March" both give 3; 0 means no month.
int monthNumber(const QByteArray& name)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    const QByteArray lower = name.left(3).toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower == names[i])
            return i + 1;
    }
    return 0;
}

// "+0100", "-0500", "GMT", "UT", "Z", the North American zones; nothing when
// it is none of them.
std::optional<int> zoneOffsetSeconds(const QByteArray& zone)
{
    if ((zone.startsWith('+') || zone.startsWith('-')) && zone.size() == 5) {
        bool ok = false;
        const int value = zone.mid(1).toInt(&ok);
        // "+0530" is read as 530: 530 / 100 = 5 hours and 530 % 100 = 30 minutes, so 19800
        // seconds.
        if (!ok || value % 100 >= 60 || value / 100 > 23)
            return std::nullopt;
        const int seconds = (value / 100) * 3600 + (value % 100) * 60;
        return zone[0] == '-' ? -seconds : seconds;
    }
    static const std::pair<const char*, int> names[] = {{"ut", 0},   {"utc", 0},  {"gmt", 0},  {"z", 0},
                                                        {"est", -5}, {"edt", -4}, {"cst", -6}, {"cdt", -5},
                                                        {"mst", -7}, {"mdt", -6}, {"pst", -8}, {"pdt", -7}};
    const QByteArray lower = zone.toLower();
    for (const auto& [name, hours] : names) {
        if (lower == name)
            return hours * 3600;
    }
    return std::nullopt;
}

// RFC 5322 (and RFC 822's two-digit years): "Tue, 3 Mar 2026 10:15:00 +0100 (CET)".
QDateTime parseDate(const QByteArray& value)
{
    // The value without its comments, nested ones included. Commas become blanks so that "Tue,3
    // Mar" still splits into separate tokens.
    QByteArray text;
    int comment = 0;
    for (const char c : value) {
        if (c == '(')
            ++comment;
        else if (c == ')' && comment > 0)
            --comment;
        else if (comment == 0)
            text += c == ',' ? ' ' : c;
    }
    QList<QByteArray> tokens;
    for (const QByteArray& token : text.simplified().split(' ')) {
        if (!token.isEmpty())
            tokens.append(token);
    }
    // The cast is needed because isdigit() is undefined for negative values, which a char above 7F
    // can have.
    if (!tokens.isEmpty() && !tokens[0].isEmpty() && !std::isdigit(static_cast<unsigned char>(tokens[0][0])))
        tokens.removeFirst(); // the day's name
    // Day, month, year and time must be there; the zone may be missing. Every failure in this
    // function returns an invalid QDateTime.
    if (tokens.size() < 4)
        return {};
    bool ok = false;
    const int day = tokens[0].toInt(&ok);
    if (!ok)
        return {};
    const int month = monthNumber(tokens[1]);
    int year = tokens[2].toInt(&ok);
    if (!ok || month == 0)
        return {};
    // Years in the short forms: 26 becomes 2026, 85 becomes 1985, and the three digits 126 become
    // 2026.
    if (tokens[2].size() <= 2)
        year += year < 50 ? 2000 : 1900;
    else if (tokens[2].size() == 3)
        year += 1900;
    const QList<QByteArray> clock = tokens[3].split(':');
    if (clock.size() < 2 || clock.size() > 3)
        return {};
    int hms[3] = {0, 0, 0};
    for (qsizetype k = 0; k < clock.size(); ++k) {
        hms[k] = clock[k].toInt(&ok);
        if (!ok)
            return {};
    }
    const QDate date(year, month, day);
    const QTime time(hms[0], hms[1], std::min(hms[2], 59)); // a leap second read as :59
    if (!date.isValid() || !time.isValid())
        return {};
    // A zone that is missing or unknown is read as UTC, so the date is kept rather than lost.
    const int offset = tokens.size() > 4 ? zoneOffsetSeconds(tokens[4]).value_or(0) : 0;
    // 10:15 at +0100 is 09:15 UTC, then given in the time zone of the machine that runs this.
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
}

// "Name <addr>", "addr (Name)", "<addr>", "addr": the display name decoded.
QString parseFrom(const QByteArray& value)
{
    // the last "<...>" outside quotes holds the address
    qsizetype open = -1;
    qsizetype close = -1;
    // Brackets inside a quoted name are part of the name, so they must not move the address.
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && quoted) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '<') {
            open = i;
            // A new "<" discards the pair found before it, so open and close belong to the same
            // brackets at the end.
            close = -1;
        } else if (!quoted && c == '>' && open >= 0) {
            close = i;
        }
    }
    QByteArray address;
    QByteArray name;
    if (open >= 0 && close > open) {
        address = value.mid(open + 1, close - open - 1).trimmed();
        name = value.left(open).trimmed();
    } else {
        const qsizetype commentStart = value.indexOf('(');
        const qsizetype commentEnd = value.lastIndexOf(')');
        if (commentStart >= 0 && commentEnd > commentStart) {
            name = value.mid(commentStart + 1, commentEnd - commentStart - 1).trimmed();
            address = (value.left(commentStart) + value.mid(commentEnd + 1)).trimmed();
        } else {
            address = value.trimmed();
        }
    }
    QString displayName;
    // The quotes and backslashes are removed before decoding, so an encoded word that a mail
    // program put inside quotes is read as well.
    if (name.startsWith('"')) {
        QByteArray unquoted;
        for (qsizetype i = 1; i < name.size(); ++i) {
            if (name[i] == '\\' && i + 1 < name.size()) {
                unquoted += name[++i];
                continue;
            }
            if (name[i] == '"')
                break;
            unquoted += name[i];
        }
        displayName = decodeWords(unquoted);
    } else {
        displayName = decodeWords(name);
    }
    displayName = displayName.simplified();
    const QString addressText = decodeWords(address).simplified();
    // Without a name the address stands alone, with no brackets.
    if (displayName.isEmpty())
        return addressText;
    return displayName + QStringLiteral(" <") + addressText + QLatin1Char('>');
}

} // namespace

// Decoded anew on each call, so a caller that needs the text several times should keep it. The
// data member stays in bytes, as an attachment needs it.
QString MailPart::text() const
{
    return decodeCharset(data, charset);
}

QStringList MailPart::lines() const
{
    QString all = text();
    // CR LF must be replaced before the lone CR; the other way round each CR LF would become two
    // line ends.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One final line end closes the last line and does not open another: "a" with one line end is
    // one line, with two it is "a" and an empty line.
    if (all.endsWith(QLatin1Char('\n')))
        all.chop(1);
    // split() on an empty string would give one empty line instead of none.
    if (all.isEmpty())
        return {};
    return all.split(QLatin1Char('\n'));
}

// Does not report failure: a missing or unreadable header leaves its own field empty, or the date
// invalid, and the rest is still read.
MailMessage MailMessage::parse(const QByteArray& bytes)
{
    MailMessage message;
    const Split split = splitAtEmptyLine(bytes);
    const QList<Header> headers = parseHeaders(split.headers);
    message.date = parseDate(headerValue(headers, "date"));
    message.subject = decodeWords(headerValue(headers, "subject")).simplified();
    message.from = parseFrom(headerValue(headers, "from"));
    // The message's own headers also describe its outermost body, so they are passed on for the
    // content type and the transfer encoding.
    if (split.hasBody)
        parseEntity(headers, split.body, 0, message.parts, "text/plain");
    return message;
}

} // namespace net
