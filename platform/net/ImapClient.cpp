/*
 * Talks to an IMAP server over TLS through one curl handle kept open between calls. Mailbox and
 * message calls go through Session::run, which takes a URL path and a custom command; the reply
 * lines land in `received`, where the parsing helpers find their answers, and fetched message data
 * in `body`. connect() must succeed first, and select() must choose a mailbox before messages are
 * numbered, searched, read, copied or flagged. A failing call returns false or nothing and leaves
 * its reason in `lastError`.
 */
#include "ImapClient.h"

#include "detail/Curl.h"

#include <QLocale>
#include <QUrl>

#include <poll.h>

#include <algorithm>

namespace net {

namespace {

using namespace detail;

TestRoutes& imapRoutes()
{
    // One table for the whole process: a route set through the static routeForTests() holds for
    // every client that connects afterwards, until it is cleared.
    static TestRoutes routes;
    return routes;
}

QList<QByteArray> lines(const QByteArray& received)
{
    QList<QByteArray> result;
    for (const QByteArray& line : received.split('\n')) {
        // Splitting at LF leaves the CR of each CRLF on the line; trimming takes it off, so the
        // parsers can compare whole lines.
        const QByteArray text = line.trimmed();
        if (!text.isEmpty())
            result.append(text);
    }
    return result;
}

// The server's last tagged NO or BAD reply, its tag left out; empty when none.
QString lastRefusal(const QByteArray& received)
{
    const QList<QByteArray> all = lines(received);
    // Read from the end, so the latest refusal wins. Untagged (*) and continuation (+) lines are
    // passed over; "A3 NO Mailbox does not exist" gives "NO Mailbox does not exist".
    for (auto line = all.crbegin(); line != all.crend(); ++line) {
        if (line->startsWith('*') || line->startsWith('+'))
            continue;
        const qsizetype blank = line->indexOf(' ');
        if (blank <= 0)
            continue;
        const QByteArray reply = line->mid(blank + 1);
        if (reply.startsWith("NO") || reply.startsWith("BAD") || reply.startsWith("no ") || reply.startsWith("bad "))
            return QString::fromUtf8(reply);
    }
    return {};
}

// Control characters are refused because a CR or LF inside a quoted name would end the command
// line early. Letters outside ASCII pass.
bool validName(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return !name.isEmpty();
}

// A mailbox name as an IMAP quoted string.
QByteArray quoted(const QString& name)
{
    QByteArray text = name.toUtf8();
    // Backslashes go first: done after the quotes, this would double the backslashes just put
    // before them. The name a"b becomes "a\"b".
    text.replace('\\', "\\\\");
    text.replace('"', "\\\"");
    return '"' + text + '"';
}

// A mailbox name as a URL path segment: curl decodes it back, and quotes it
// in its own commands when it must.
QByteArray urlPath(const QString& mailbox)
{
    // The slash is encoded too, so a nested name stays one segment: Posta/2024 becomes
    // /Posta%2F2024.
    return "/" + QUrl::toPercentEncoding(mailbox);
}

// "* LIST (\HasNoChildren) "/" "Name"" or "... INBOX": the name, unquoted.
std::optional<QString> listedName(const QByteArray& line)
{
    if (!line.startsWith("* LIST ") && !line.startsWith("* list "))
        return std::nullopt;
    // The 7 characters of "* LIST " are already matched. From here `i` only moves forward: over
    // the attributes, the delimiter, then the name.
    qsizetype i = 7;
    const qsizetype size = line.size();
    // the attributes
    if (i < size && line[i] == '(') {
        const qsizetype close = line.indexOf(')', i);
        if (close < 0)
            return std::nullopt;
        i = close + 1;
    }
    const auto skipBlanks = [&] {
        while (i < size && line[i] == ' ')
            ++i;
    };
    // Reads the next quoted or blank-delimited string and leaves `i` just after it. Inside quotes
    // a backslash makes the next character literal; a quote that is never closed gives nothing.
    const auto readString = [&]() -> std::optional<QByteArray> {
        skipBlanks();
        if (i >= size)
            return std::nullopt;
        QByteArray text;
        if (line[i] == '"') {
            ++i;
            while (i < size && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < size)
                    ++i;
                text += line[i++];
            }
            if (i >= size)
                return std::nullopt;
            ++i;
            return text;
        }
        while (i < size && line[i] != ' ')
            text += line[i++];
        return text;
    };
    if (!readString()) // the hierarchy delimiter, or NIL
        return std::nullopt;
    skipBlanks();
    // the name runs to the line's end: an atom, or a quoted string
    if (i < size && line[i] != '"') {
        // An unquoted name is taken whole, blanks included. One starting with "{" announces a
        // literal, whose text comes on a following line, so this line holds no name.
        const QByteArray atom = line.mid(i).trimmed();
        if (atom.isEmpty() || atom.startsWith('{'))
            return std::nullopt;
        return QString::fromUtf8(atom);
    }
    const std::optional<QByteArray> name = readString();
    if (!name || name->isEmpty())
        return std::nullopt;
    return QString::fromUtf8(*name);
}

// The untagged "* <n> FETCH (...)" reply's list, or nothing.
std::optional<QByteArray> fetchReply(const QByteArray& received)
{
    for (const QByteArray& line : lines(received)) {
        if (!line.startsWith("* "))
            continue;
        // "* 3 FETCH (UID 57)" splits into "*", "3", "FETCH", "(UID", "57)": the third word
        // decides, and the result is "(UID 57)". The first such line is the one returned.
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 4 && words[2].toUpper() == "FETCH")
            return line.mid(line.indexOf('('));
    }
    return std::nullopt;
}

// `word` must be given in capitals, as it is sought in a capitalised copy of the text. In "(UID
// 57)" UID is found at 1, the digits start at 1 + 3 + 1 = 5 and stop at the bracket. No digits, or
// a number beyond 32 bits, gives nothing.
std::optional<quint32> numberAfter(const QByteArray& text, const QByteArray& word)
{
    const qsizetype at = text.toUpper().indexOf(word + ' ');
    if (at < 0)
        return std::nullopt;
    qsizetype end = at + word.size() + 1;
    const qsizetype start = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    bool ok = false;
    const quint32 value = text.mid(start, end - start).toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

} // namespace

// The state of one connection. curl writes into these buffers through addresses given to it in
// connect(), so a Session must stay where it is while its handle lives; the client holds it by
// pointer.
struct ImapClient::Session {
    Easy easy;
    List connectTo;
    QByteArray base; // "imaps://host:port"
    QByteArray received;
    QByteArray body;
    char errorText[CURL_ERROR_SIZE] = {};
    // Empty when no mailbox is selected; filled only once select() has the message count.
    QString selected;
    // Success does not clear it, so it means something only right after a call that failed.
    QString lastError;
    // Set once the first command has succeeded: it decides how run() reads a denied log-in and
    // whether disconnect() has a session to log out of.
    bool loggedIn = false;

    // One operation on the handle: the URL's path (a mailbox, a message) and
    // the custom command, when there is one. The options that stick to the
    // handle are set afresh each time.
    bool run(const QByteArray& path, const QByteArray& command)
    {
        // Callers parse `received` and `body` after the call, so nothing of the previous command
        // may remain. Whoever needs old data across a second run() must copy it first.
        received.clear();
        body.clear();
        errorText[0] = '\0';
        if (!easy) {
            lastError = QStringLiteral("non connesso al server IMAP");
            return false;
        }
        CURL* h = easy.get();
        const QByteArray url = base + path;
        // curl decodes "%xx" in a custom command: a "%" of a mailbox name goes as "%25"
        QByteArray custom = command;
        custom.replace('%', "%25");
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        // A null command gives the handle back curl's own choice for the URL: a LIST for "/", a
        // FETCH for a path with a UID.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, custom.isEmpty() ? nullptr : custom.constData());
        curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
        restartSilenceWatch(h);
        const CURLcode result = curl_easy_perform(h);
        if (result == CURLE_OK)
            return true;
        // curl tells a refused SELECT as a log-in denied: once logged in, a
        // refusal is the command's
        const CURLcode failure = result == CURLE_LOGIN_DENIED && loggedIn ? CURLE_QUOTE_ERROR : result;
        // The server's own refusal, when there is one, goes along with curl's error, so that the
        // message can tell why a command was turned down.
        lastError = failureText(failure, errorText, lastRefusal(received));
        return false;
    }

    // A fetch through the URL marks the message read: its \Seen flag is noted
    // first and taken away again when it was not there, whether the fetch
    // worked or not.
    std::optional<QByteArray> fetchKeepingSeen(quint32 uid, const QByteArray& section)
    {
        const QByteArray uidText = QByteArray::number(uid);
        const QByteArray mailbox = urlPath(selected);
        if (!run(mailbox, "UID FETCH " + uidText + " (FLAGS)"))
            return std::nullopt;
        const std::optional<QByteArray> flags = fetchReply(received);
        // A UID that does not exist is no error in IMAP: the command succeeds without a FETCH
        // line, and that absence is the only sign of it.
        if (!flags) {
            lastError = QStringLiteral("messaggio con UID %1 inesistente").arg(uid);
            return std::nullopt;
        }
        const bool seen = flags->toLower().contains("\\seen");
        // For UID 57 of INBOX the path is "/INBOX/;UID=57;SECTION=HEADER"; with an empty section
        // the whole message comes.
        const bool fetched = run(mailbox + "/;UID=" + uidText + section, {});
        // Both are copied now because the STORE below runs through the same session: it empties
        // `body` and, if it fails, replaces `lastError`.
        const QByteArray data = body;
        const QString fetchError = lastError;
        // When the message was already read, no STORE is sent at all.
        const bool restored = seen || run(mailbox, "UID STORE " + uidText + " -FLAGS.SILENT (\\Seen)");
        // the fetch's own failure says more than what followed it
        if (!fetched) {
            lastError = fetchError;
            return std::nullopt;
        }
        // Data that arrived is withheld when the flag could not be put back; `lastError` then
        // tells why the STORE failed.
        if (!restored)
            return std::nullopt;
        return data;
    }

    bool needsMailbox()
    {
        if (!selected.isEmpty())
            return true;
        lastError = QStringLiteral("nessuna cartella selezionata");
        return false;
    }
};

ImapClient::ImapClient(ImapServer server)
    : m_server(std::move(server))
    , m_session(std::make_unique<Session>())
{
}

ImapClient::~ImapClient()
{
    // The handle must go while the buffers it writes to still exist. `easy` is the first member of
    // Session and would otherwise be destroyed last, after them.
    disconnect();
}

void ImapClient::routeForTests(const QString& host, int port, quint16 localPort, const QString& caFile)
{
    imapRoutes().set(host, port, localPort, caFile);
}

void ImapClient::clearTestRoutes()
{
    imapRoutes().clear();
}

bool ImapClient::connect()
{
    // Calling connect() again starts over: an earlier session is closed and its selection
    // forgotten, even if the new attempt then fails.
    disconnect();
    Session& s = *m_session;
    // The host is pasted into a URL, where a slash would begin the path and an "@" would turn what
    // precedes it into a user name.
    if (m_server.host.isEmpty() || m_server.host.contains(QLatin1Char('/')) || m_server.host.contains(QLatin1Char(' '))
        || m_server.host.contains(QLatin1Char('@'))) {
        s.lastError = QStringLiteral("server IMAP non valido: %1").arg(m_server.host.simplified());
        return false;
    }
    initialiseCurl();
    s.easy.reset(curl_easy_init());
    if (!s.easy) {
        s.lastError = QStringLiteral("impossibile preparare la connessione IMAP");
        return false;
    }
    CURL* h = s.easy.get();
    const TestRoute route = imapRoutes().find(m_server.host, m_server.port);
    s.connectTo.reset();
    if (!setConnection(h, m_server.host, m_server.port, m_server.timeout, route, s.connectTo, &s.received, s.errorText)) {
        s.easy.reset();
        s.lastError = QStringLiteral("memoria insufficiente");
        return false;
    }
    // the session keeps its connection; disconnect() closes it
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 0L);
    s.base = "imaps://" + m_server.host.toUtf8() + ":" + QByteArray::number(m_server.port);
    // With only imaps allowed, TLS starts with the connection and the password never travels over
    // plain imap.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "imaps");
    // curl copies string options, so these temporary byte arrays may vanish at the end of the
    // statement.
    curl_easy_setopt(h, CURLOPT_USERNAME, m_server.user.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, m_server.password.toUtf8().constData());
    // curl logs in with the LOGIN command, or with AUTHENTICATE when the server
    // offers it (this curl cannot be made to prefer LOGIN then): over TLS either way
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &s.body);
    // Setting options contacts nobody: this NOOP opens the connection and logs in, so a wrong
    // password shows up here. `loggedIn` is still false, which lets run() report it as a denied
    // log-in.
    if (!s.run("/", "NOOP")) {
        s.easy.reset();
        return false;
    }
    s.loggedIn = true;
    return true;
}

bool ImapClient::connected() const
{
    // Tells only that a handle exists, not that the server is still there; answers() finds that
    // out by asking.
    return m_session->easy != nullptr;
}

void ImapClient::disconnect()
{
    Session& s = *m_session;
    curl_socket_t open = CURL_SOCKET_BAD;
    if (s.easy && s.loggedIn && curl_easy_getinfo(s.easy.get(), CURLINFO_ACTIVESOCKET, &open) == CURLE_OK
        && open != CURL_SOCKET_BAD) {
        // An idle session's server says nothing unless it is closing it: then
        // there is nothing to log out of, and no new connection is made for it.
        pollfd idle{open, POLLIN, 0};
        // With a zero timeout poll returns at once: 0 means nothing is waiting to be read. Waiting
        // data, a closed socket or an error skips the log-out.
        if (::poll(&idle, 1, 0) == 0) {
            // curl logs out as it closes the connection: at the end of this
            // command, while the server's silence is watched
            curl_easy_setopt(s.easy.get(), CURLOPT_FORBID_REUSE, 1L);
            // The result is ignored, since the session ends either way; a failure can still
            // replace `lastError`.
            s.run("/", "NOOP");
        }
    }
    // The handle goes before the `connectTo` list, because curl keeps a pointer to such lists
    // instead of a copy.
    m_session->easy.reset();
    m_session->connectTo.reset();
    m_session->selected.clear();
    m_session->loggedIn = false;
}

bool ImapClient::answers()
{
    return m_session->run("/", "NOOP");
}

std::optional<QStringList> ImapClient::mailboxes()
{
    Session& s = *m_session;
    // Without a command or a mailbox in the URL curl sends its LIST. Lines that listedName()
    // cannot read are left out and do not fail the call.
    if (!s.run("/", {}))
        return std::nullopt;
    QStringList names;
    for (const QByteArray& line : lines(s.received)) {
        if (const std::optional<QString> name = listedName(line))
            names.append(*name);
    }
    return names;
}

bool ImapClient::createMailbox(const QString& name)
{
    Session& s = *m_session;
    if (!validName(name)) {
        s.lastError = QStringLiteral("nome di cartella non valido: %1").arg(name.simplified());
        return false;
    }
    // The path "/" names no mailbox, so the current selection is neither needed nor changed.
    return s.run("/", "CREATE " + quoted(name));
}

std::optional<int> ImapClient::select(const QString& mailbox)
{
    Session& s = *m_session;
    // Cleared before anything can fail: after an unsuccessful select() no mailbox is selected, not
    // the previous one.
    s.selected.clear();
    if (!validName(mailbox)) {
        s.lastError = QStringLiteral("nome di cartella non valido: %1").arg(mailbox.simplified());
        return std::nullopt;
    }
    // curl selects the URL's mailbox (unless it already is), then asks its count
    if (!s.run(urlPath(mailbox), "STATUS " + quoted(mailbox) + " (MESSAGES)"))
        return std::nullopt;
    for (const QByteArray& line : lines(s.received)) {
        if (!line.toUpper().startsWith("* STATUS "))
            continue;
        // The last bracket is taken because the name may contain one: * STATUS "Fatture (2024)"
        // (MESSAGES 12) leaves "(MESSAGES 12)", hence 12.
        const QByteArray attributes = line.mid(line.lastIndexOf('('));
        if (const std::optional<quint32> count = numberAfter(attributes, "MESSAGES")) {
            s.selected = mailbox;
            return static_cast<int>(*count);
        }
    }
    s.lastError = QStringLiteral("numero dei messaggi di %1 non ricevuto").arg(mailbox);
    return std::nullopt;
}

// Turns a message's position in the selected mailbox, counted from 1, into its UID. Positions
// shift when earlier messages are expunged, which is why the other message calls take UIDs.
std::optional<quint32> ImapClient::uid(int number)
{
    Session& s = *m_session;
    if (!s.needsMailbox())
        return std::nullopt;
    if (number < 1) {
        s.lastError = QStringLiteral("messaggio %1 inesistente").arg(number);
        return std::nullopt;
    }
    if (!s.run(urlPath(s.selected), "FETCH " + QByteArray::number(number) + " (UID)"))
        return std::nullopt;
    const std::optional<QByteArray> reply = fetchReply(s.received);
    const std::optional<quint32> found = reply ? numberAfter(*reply, "UID") : std::nullopt;
    if (!found)
        s.lastError = QStringLiteral("messaggio %1 inesistente").arg(number);
    return found;
}

std::optional<QList<quint32>> ImapClient::search(const ImapSearch& search)
{
    Session& s = *m_session;
    if (!s.needsMailbox())
        return std::nullopt;
    if (search.firstNumber < 1 || search.lastNumber < search.firstNumber) {
        s.lastError = QStringLiteral("messaggi da %1 a %2 inesistenti").arg(search.firstNumber).arg(search.lastNumber);
        return std::nullopt;
    }
    // The range counts positions, while UID SEARCH answers with UIDs. A full command reads: UID
    // SEARCH 1:50 UNDELETED SINCE 3-Mar-2024 FROM "rossi".
    QByteArray command = "UID SEARCH " + QByteArray::number(search.firstNumber) + ":"
                         + QByteArray::number(search.lastNumber) + " UNDELETED";
    // IMAP wants English month names, which the C locale gives whatever the user's language. An
    // invalid date leaves the condition out.
    if (search.arrivedSince.isValid())
        command += " SINCE " + QLocale::c().toString(search.arrivedSince, QStringLiteral("d-MMM-yyyy")).toLatin1();
    if (!search.from.isEmpty()) {
        // The command declares no CHARSET, so the text sought must be plain ASCII; control
        // characters would break the command line as well.
        const bool printable = std::all_of(search.from.begin(), search.from.end(),
                                           [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
        if (!printable) {
            s.lastError = QStringLiteral("mittente da cercare non valido: %1").arg(search.from.simplified());
            return std::nullopt;
        }
        command += " FROM " + quoted(search.from);
    }
    if (!s.run(urlPath(s.selected), command))
        return std::nullopt;
    QList<quint32> uids;
    for (const QByteArray& line : lines(s.received)) {
        const QByteArray upper = line.toUpper();
        // A bare "* SEARCH" means no match and ends in an empty list, which callers can tell from
        // the nothing returned on failure.
        if (upper != "* SEARCH" && !upper.startsWith("* SEARCH "))
            continue;
        // Dropping the 8 characters of "* SEARCH" from "* SEARCH 9 4" leaves " 9 4", split into
        // "", "9" and "4"; the empty word is skipped.
        for (const QByteArray& word : line.mid(8).split(' ')) {
            if (word.isEmpty())
                continue;
            bool ok = false;
            const quint32 uid = word.toUInt(&ok);
            // One word that is no number rejects the whole reply, so a caller never gets a partial
            // list.
            if (!ok) {
                s.lastError = QStringLiteral("risposta del server non valida: %1").arg(QString::fromLatin1(line.left(80)));
                return std::nullopt;
            }
            uids.append(uid);
        }
    }
    // The server may list matches in any order: 9 4 is returned as 4 9.
    std::sort(uids.begin(), uids.end());
    return uids;
}

std::optional<QByteArray> ImapClient::header(quint32 uid)
{
    if (!m_session->needsMailbox())
        return std::nullopt;
    return m_session->fetchKeepingSeen(uid, ";SECTION=HEADER");
}

std::optional<QByteArray> ImapClient::message(quint32 uid)
{
    if (!m_session->needsMailbox())
        return std::nullopt;
    return m_session->fetchKeepingSeen(uid, {});
}

bool ImapClient::copy(quint32 uid, const QString& mailbox)
{
    Session& s = *m_session;
    if (!s.needsMailbox())
        return false;
    if (!validName(mailbox)) {
        s.lastError = QStringLiteral("nome di cartella non valido: %1").arg(mailbox.simplified());
        return false;
    }
    // The source is the selected mailbox, named in the URL; the destination goes quoted in the
    // command and does not become the selection.
    return s.run(urlPath(s.selected), "UID COPY " + QByteArray::number(uid) + " " + quoted(mailbox));
}

bool ImapClient::flagDeleted(quint32 uid)
{
    Session& s = *m_session;
    if (!s.needsMailbox())
        return false;
    // Only sets the flag: no EXPUNGE is sent, so the message stays in the mailbox, but search() no
    // longer finds it because it asks for UNDELETED.
    return s.run(urlPath(s.selected), "UID STORE " + QByteArray::number(uid) + " +FLAGS.SILENT (\\Deleted)");
}

QString ImapClient::lastError() const
{
    return m_session->lastError;
}

} // namespace net
