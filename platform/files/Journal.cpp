/*
 * Writes, reads back and deletes the journal of a unit of work: a text file of checksummed lines
 * telling how files stood, with a second file beside it for the old bytes of overwritten ranges. A
 * JournalFile creates and locks the journal, and its append methods store the old bytes first,
 * then the line that gives their place, length and hash. Going back, readJournal checks and parses
 * the lines into entries and state flags, and oldBytesOf fetches and checks the bytes of one
 * entry. Both directions share the data root, so it must be set before paths are encoded or
 * decoded, and serialize and parse must agree field by field.
 */
#include "detail/Journal.h"

#include "FileError.h"
#include "Paths.h"
#include "detail/RawIo.h"
#include "detail/WriteSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace files {

namespace {

const QByteArray kHeader = QByteArrayLiteral("TORVENAL-GIORNALE-1");
const QString kWriteJournal = QStringLiteral("write journal");
const QString kCounted = QStringLiteral("(journal)");

QString g_dataRoot;

// A path under the data root is written relative to it, after '=': with root /srv/dati,
// /srv/dati/A.DAT becomes =A.DAT. The slash in the prefix keeps /srv/dati2/A.DAT out, which stays
// whole and counts as local. Percent encoding leaves no space, '#' or line end in a path, and the
// splitting of lines and fields rests on that.
QByteArray encodePath(const QString& path, bool& local)
{
    const QString prefix = g_dataRoot + QLatin1Char('/');
    local = g_dataRoot.isEmpty() || !path.startsWith(prefix);
    const QString written = local ? path : QLatin1Char('=') + path.mid(prefix.size());
    return written.toUtf8().toPercentEncoding("/=~");
}

QString decodePath(const QByteArray& b, bool& local)
{
    // The relative path is joined to the root this process has now, so a journal can be played
    // back where the same data folder is mounted elsewhere.
    const QString p = QString::fromUtf8(QByteArray::fromPercentEncoding(b));
    local = !p.startsWith(QLatin1Char('='));
    return local ? p : joinPath(g_dataRoot, p.mid(1));
}

// A journal line is built in one buffer: a unit writes a line for every range it
// overwrites, and a temporary string for each field made a quarter of a save's
// instructions.
template <class Number>
void appendNumber(QByteArray& out, Number n, int base = 10)
{
    // Room for the longest 64-bit number: 20 characters in decimal with its sign, 16 in
    // hexadecimal. to_chars writes no terminator, so the length comes from the end it returns.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, n, base).ptr;
    out.append(digits, end - digits);
}

void appendHex(QByteArray& out, std::uint64_t n) { appendNumber(out, n, 16); }

// The last path encoded: the lines of one file's ranges come together.
const QByteArray& encodedPath(const QString& path, bool& local)
{
    thread_local struct {
        QString root;
        QString path;
        QByteArray encoded;
        bool local = false;
    } last;
    // The root is part of the key because the same path is encoded otherwise under another root.
    // The null test covers the first call, when an empty path and root would match the empty
    // cache.
    if (last.path != path || last.root != g_dataRoot || last.encoded.isNull()) {
        last.encoded = encodePath(path, last.local);
        last.path = path;
        last.root = g_dataRoot;
    }
    local = last.local;
    // The reference holds until this thread encodes another path, so the caller has to copy it out
    // at once.
    return last.encoded;
}

// Builds the line without checksum or line end: the kind, the path, then the fields of that kind,
// separated by single spaces. The order is the file format, as parse finds each field by its
// position.
QByteArray serialize(const JournalEntry& e)
{
    QByteArray line;
    line.reserve(192);
    line.append(e.kind);
    switch (e.kind) {
    // These marks speak of the whole unit and name no file: the line is the kind alone, and parse
    // refuses anything after it.
    case JournalEntry::Commit:
    case JournalEntry::Undone:
    case JournalEntry::SharedDone:
    case JournalEntry::Playing:
        return line;
    default:
        break;
    }
    bool local = false;
    line.append(' ').append(encodedPath(e.path, local));
    const auto field = [&line](std::int64_t n) {
        line.append(' ');
        appendNumber(line, n);
    };
    switch (e.kind) {
    case JournalEntry::Size: field(e.number); break;
    // For example, 16 old bytes kept at offset 0 for the range at 128 of =A.DAT give the kind,
    // then "=A.DAT 128 0 16" and the hash in hexadecimal: six parts, the count parse asks for.
    case JournalEntry::Write:
        field(e.number);
        field(e.blobOffset);
        field(e.blobLength);
        line.append(' ');
        appendHex(line, e.blobHash);
        break;
    case JournalEntry::Shift:
        field(e.number);
        field(e.shift);
        field(e.oldSize);
        field(e.chunk);
        field(e.blobOffset);
        field(e.blobLength);
        line.append(' ');
        appendHex(line, e.blobHash);
        break;
    case JournalEntry::Replaced:
    // The second path goes through encodePath, leaving the cache on the first one, which the next
    // line is likely to need.
    case JournalEntry::Rename: line.append(' ').append(encodePath(e.other, local)); break;
    case JournalEntry::Stamp:
        field(e.stamp.exists ? 1 : 0);
        field(e.stamp.size);
        field(e.stamp.mtimeNs);
        field(e.stamp.inode);
        break;
    default: break;
    }
    return line;
}

// Reads back what serialize wrote. The count of parts must be exact for the kind and every number
// must convert; on false the entry may be half filled and is not to be used.
bool parse(const QByteArray& line, JournalEntry& e)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.isEmpty() || parts[0].size() != 1)
        return false;
    e.kind = parts[0][0];
    switch (e.kind) {
    case JournalEntry::Commit:
    case JournalEntry::Undone:
    case JournalEntry::SharedDone:
    case JournalEntry::Playing:
        return parts.size() == 1;
    default:
        break;
    }
    if (parts.size() < 2)
        return false;
    e.path = decodePath(parts[1], e.local);
    auto number = [&](int i, std::int64_t& out) {
        bool ok = false;
        out = parts[i].toLongLong(&ok);
        return ok;
    };
    switch (e.kind) {
    case JournalEntry::Absent:
    case JournalEntry::Temporary:
    case JournalEntry::Marker:
        return parts.size() == 2;
    case JournalEntry::Size:
        return parts.size() == 3 && number(2, e.number);
    case JournalEntry::Write: {
        bool ok = false;
        if (parts.size() != 6)
            return false;
        e.blobHash = parts[5].toULongLong(&ok, 16);
        // Each number is converted before its range is tested, as && goes from left to right. A
        // negative offset would make oldBytesOf take the bytes from memory, and a negative length
        // would turn into a huge size there.
        return ok && number(2, e.number) && number(3, e.blobOffset) && number(4, e.blobLength) && e.blobOffset >= 0
            && e.blobLength >= 0;
    }
    case JournalEntry::Shift: {
        bool ok = false;
        if (parts.size() != 9)
            return false;
        e.blobHash = parts[8].toULongLong(&ok, 16);
        // A shift of zero, an empty chunk or a start beyond the old size describes no move and
        // counts as damage: with an old size of 500, a start of 500 passes and 501 does not.
        return ok && number(2, e.number) && number(3, e.shift) && number(4, e.oldSize) && number(5, e.chunk)
            && number(6, e.blobOffset) && number(7, e.blobLength) && e.blobOffset >= 0 && e.blobLength >= 0
            && e.number >= 0 && e.shift != 0 && e.chunk > 0 && e.oldSize >= e.number;
    }
    case JournalEntry::Replaced:
    case JournalEntry::Rename: {
        bool localOther = false;
        if (parts.size() != 3)
            return false;
        e.other = decodePath(parts[2], localOther);
        return true;
    }
    case JournalEntry::Stamp: {
        std::int64_t exists = 0;
        if (parts.size() != 6 || !number(2, exists))
            return false;
        e.stamp.exists = exists != 0;
        return number(3, e.stamp.size) && number(4, e.stamp.mtimeNs) && number(5, e.stamp.inode);
    }
    default:
        return false;
    }
}

// Appends the line with its checksum and its end.
void appendChecksummed(QByteArray& out, const QByteArray& content)
{
    // The checksum covers the content alone, without the " #" that separates them; readJournal
    // cuts at the last " #" to hash the same bytes.
    out.append(content).append(" #");
    appendHex(out, journalHash(content.constData(), content.size()));
    out.append('\n');
}

QByteArray checksummed(const QByteArray& content)
{
    QByteArray line;
    // The end of a line takes at most 19 bytes: two for " #", sixteen digits and the line end.
    line.reserve(content.size() + 20);
    appendChecksummed(line, content);
    return line;
}

// The header ends with the state of the playback, '-' before it and 'P' once it
// began, and its checksum has all its digits: so the playback is noted by
// rewriting the header where it is, a write that needs no room on the disk (a
// full disk refuses a new line). A program that knows no state takes it for a
// part of the description.
constexpr char kNotPlaying = '-';

QByteArray headerLine(const QString& description, char state)
{
    // The encoded description holds no space, so the last space of the content is the one before
    // the state, and readers can find the state from the end.
    const QByteArray content = kHeader + ' ' + description.toUtf8().toPercentEncoding() + ' ' + state;
    return content + " #"
        + QByteArray::number(static_cast<qulonglong>(journalHash(content.constData(), content.size())), 16)
              .rightJustified(16, '0')
        + '\n';
}

// `needsRoom`: the write may take new room on the disk (a full disk refuses it).
bool journalWrite(int fd, const QByteArray& data, std::int64_t offset, bool needsRoom)
{
    fileSystemCall();
    if (needsRoom && diskIsFull()) {
        errno = ENOSPC;
        return false;
    }
    // A write cut short counts as failed, like one refused.
    return ::pwrite(fd, data.constData(), static_cast<std::size_t>(data.size()), offset) == data.size();
}

} // namespace

std::uint64_t journalHash(const char* data, std::size_t size)
{
    // Eight bytes a step, each mixed by a multiplication: a checksum against a
    // damaged journal, fast enough for the megabytes a moved tail may keep.
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    // The size enters the seed because the last bytes are padded with zeros: "a" and "a" followed
    // by a zero byte give the same tail, and only their sizes tell them apart. Changing a constant
    // or a step here makes the journals already on disk read as damaged.
    std::uint64_t h = 0xCBF29CE484222325ull ^ (size * k);
    std::size_t i = 0;
    // Twenty bytes take two steps here and leave four for the tail. memcpy lets the data start at
    // any address.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    std::uint64_t tail = 0;
    if (size > i)
        std::memcpy(&tail, data + i, size - i);
    h = (h ^ tail) * k;
    return h ^ (h >> 32);
}

// Any failure of stat, not only a missing file, gives the default stamp.
FileStamp stampOf(const QString& path)
{
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

FileStamp stampOf(const struct stat& st)
{
    return {true, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ino)};
}

bool writtenJustNow(std::int64_t mtimeNs)
{
    // Within this much of the clock a file's stamp may not yet show a write that
    // is still going on (a later time counts too: a share's clock may run ahead).
    constexpr std::int64_t kWriteInProgressNs = 50'000'000;
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A file written 30 ms ago gives 30,000,000, under the limit, hence true; one written 80 ms
    // ago gives false. A time ahead of the clock gives a negative difference, hence true.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - mtimeNs < kWriteInProgressNs;
}

// The root is given without a final slash: encodePath adds its own, and with two no path would
// match. It is one plain variable for the process, with no lock around it.
void setJournalDataRoot(const QString& root)
{
    g_dataRoot = root;
}

const QString& journalDataRoot()
{
    return g_dataRoot;
}

QString JournalFile::blobPathOf(const QString& journalPath)
{
    // Counts on the four characters of ".GIO" that create puts at the end: X.GIO gives X.BIN.
    return journalPath.left(journalPath.size() - 4) + QStringLiteral(".BIN");
}

JournalFile::~JournalFile()
{
    close();
}

// Makes a new journal, locks it and writes its header. O_EXCL refuses a name already there, so a
// journal left by another unit is not overwritten. On failure it throws, after trying to delete
// the file it made.
void JournalFile::create(const QString& folder, const QString& name, const QString& description)
{
    const QString path = joinPath(folder, name + QStringLiteral(".GIO"));
    fileSystemCall();
    if (diskIsFull())
        throw FileError(path, QStringLiteral("create journal"), ENOSPC);
    const QByteArray native = nativePath(path);
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENOENT) { // the folder is made at the first journal
        ensureFolderTree(folder);
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        throwErrno(path, QStringLiteral("create journal"));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The error is put aside first, as close and unlink may change errno.
        const int err = errno;
        ::close(fd);
        ::unlink(nativePath(path).constData());
        throw FileError(path, QStringLiteral("lock journal"), err);
    }
    // Path and descriptor are set before the header is written, so that remove() can find the file
    // if that write fails.
    m_fd = fd;
    m_path = path;
    m_size = 0;
    m_blobSize = 0;
    m_hasBlob = false;
    m_description = description;
    const QByteArray header = headerLine(description, kNotPlaying);
    if (!journalWrite(m_fd, header, 0, true)) {
        const int err = errno;
        remove();
        throw FileError(path, kWriteJournal, err);
    }
    m_size = header.size();
    m_headerSize = m_size;
}

// Notes the playback in the header of the open journal. The size must match to the byte, or the
// new header would run over the first entry or leave a piece of the old one.
bool JournalFile::markPlaying()
{
    if (m_fd < 0)
        return false;
    const QByteArray header = headerLine(m_description, 'P');
    return header.size() == m_headerSize && journalWrite(m_fd, header, 0, false);
}

void JournalFile::writeLine(const QByteArray& content)
{
    writeLines(checksummed(content));
}

// The entry is serialized now but stays in memory until the next line is written or the journal is
// closed; clear() and remove() drop it. So nothing that must be on the disk before a change goes
// this way.
void JournalFile::appendLater(const JournalEntry& entry)
{
    appendChecksummed(m_later, serialize(entry));
}

void JournalFile::writeLines(const QByteArray& content)
{
    // Held lines go ahead of the new ones in the same write, which keeps the order in which they
    // were given.
    const QByteArray lines = m_later.isEmpty() ? content : m_later + content;
    m_later.clear();
    try {
        fileSystemCall();
        if (diskIsFull())
            throw FileError(m_path, kWriteJournal, ENOSPC);
        writeAllAt(m_fd, lines.constData(), static_cast<std::size_t>(lines.size()), m_size, m_path, kWriteJournal, kCounted);
    } catch (...) {
        // a line cut short fails its checksum at the end of the journal, where a
        // crash may leave one; it is taken away so that a later line cannot follow it
        if (::ftruncate(m_fd, m_size) != 0)
            m_tailCut = true;
        throw;
    }
    // Moved on only after a full write: after a failure the next line starts at the same offset,
    // over whatever was left.
    m_size += lines.size();
}

// Adds the bytes to the byte file and returns the offset where they begin. The file is opened at
// the first need, so a unit that overwrites nothing has none; O_TRUNC empties one left under the
// same name.
std::int64_t JournalFile::keep(std::string_view bytes)
{
    const QString blob = blobPathOf(m_path);
    fileSystemCall();
    if (diskIsFull())
        throw FileError(blob, kWriteJournal, ENOSPC);
    if (m_blobFd < 0) {
        m_blobFd = ::open(nativePath(blob).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_blobFd < 0)
            throwErrno(blob, QStringLiteral("write journal"));
        m_hasBlob = true;
    }
    writeAllAt(m_blobFd, bytes.data(), bytes.size(), m_blobSize, blob, kWriteJournal, kCounted);
    const std::int64_t at = m_blobSize;
    m_blobSize += static_cast<std::int64_t>(bytes.size());
    return at;
}

void JournalFile::append(JournalEntry& e)
{
    append(e, e.bytes);
}

void JournalFile::append(JournalEntry& e, std::string_view bytes)
{
    // The bytes are stored before the line that names them: if keep throws, no line refers to
    // bytes that were not written.
    const bool kept = e.kind == JournalEntry::Write || e.kind == JournalEntry::Shift;
    if (kept && !bytes.empty()) {
        e.blobOffset = keep(bytes);
        e.blobLength = static_cast<std::int64_t>(bytes.size());
        e.blobHash = journalHash(bytes.data(), bytes.size());
        // With the one-argument append, `bytes` looks into this very string, so it is released
        // only after the bytes are stored and hashed. The swap gives the memory back, which
        // clear() need not do.
        std::string().swap(e.bytes); // the byte file keeps them
    } else if (kept) {
        // With no old bytes the entry still gets a valid offset and the hash of nothing: parse
        // refuses a negative offset, and oldBytesOf checks the hash at length zero too.
        e.blobOffset = m_blobSize;
        e.blobLength = 0;
        e.blobHash = journalHash(nullptr, 0);
    }
    writeLine(serialize(e));
}

// Writes all the lines at once, with the entries as they are: no old bytes are stored here, so
// entries that need them go through append or appendWrites.
void JournalFile::appendAll(const std::vector<JournalEntry>& entries)
{
    QByteArray lines;
    lines.reserve(static_cast<qsizetype>(entries.size()) * 128);
    for (const JournalEntry& e : entries)
        appendChecksummed(lines, serialize(e));
    writeLines(lines);
}

// The two lists go in step, oldBytes[i] belonging to entries[i]. All the bytes take one write to
// the byte file and all the lines another.
void JournalFile::appendWrites(std::vector<JournalEntry>& entries, const std::vector<std::string_view>& oldBytes)
{
    std::string all;
    for (const std::string_view b : oldBytes)
        all += b;
    std::int64_t at = all.empty() ? m_blobSize : keep(all);
    QByteArray lines;
    lines.reserve(static_cast<qsizetype>(entries.size()) * 128);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        JournalEntry& e = entries[i];
        e.blobOffset = at;
        e.blobLength = static_cast<std::int64_t>(oldBytes[i].size());
        e.blobHash = journalHash(oldBytes[i].data(), oldBytes[i].size());
        // With 100 bytes already kept and old ranges of 10, 0 and 6 bytes, the offsets are 100,
        // 110 and 110.
        at += e.blobLength;
        appendChecksummed(lines, serialize(e));
    }
    writeLines(lines);
}

void JournalFile::touch()
{
    if (m_fd >= 0)
        ::futimens(m_fd, nullptr);
}

void JournalFile::clear()
{
    m_later.clear();
    // A journal with its header alone needs no cut, unless a failed write left bytes beyond m_size
    // that could not be taken away.
    if (m_fd < 0 || (m_size == m_headerSize && !m_tailCut))
        return;
    fileSystemCall();
    // Only the lines go. The byte file keeps its size and m_blobSize goes on from there, so new
    // entries get offsets after the old ones. If the cut fails, m_size still counts the lines and
    // a later clear() tries again.
    if (::ftruncate(m_fd, m_headerSize) == 0) {
        m_size = m_headerSize;
        m_tailCut = false;
    }
}

// True when the journal is gone or there was none. On failure the path is kept, so the call can be
// repeated, but the file is closed and its lock released all the same.
bool JournalFile::remove()
{
    m_later.clear();
    if (m_path.isEmpty())
        return true;
    // Deleted while still locked: no one plays back a journal being deleted. Not
    // found, it is gone only if its folder is there: a share that dropped hides
    // both, and brings the journal back when it returns.
    fileSystemCall();
    const bool ok = ::unlink(nativePath(m_path).constData()) == 0
                    || (errno == ENOENT && folderExists(QFileInfo(m_path).absolutePath()));
    // The byte file goes after the journal: a stop between the two leaves bytes without a journal,
    // not a journal without its bytes.
    if (ok && m_hasBlob) {
        fileSystemCall(); // a byte file left alone is cleared at the next start
        ::unlink(nativePath(blobPathOf(m_path)).constData());
    }
    if (ok)
        m_path.clear();
    close();
    return ok;
}

// Writes the held lines and closes both files, leaving them on the disk. The destructor comes
// through here, so a failed write must not throw. The descriptors go back to -1, which makes a
// second call do nothing.
void JournalFile::close()
{
    if (!m_later.isEmpty() && m_fd >= 0) {
        try {
            writeLines({});
        } catch (const FileError&) {
            // as a crash right after the write the lines follow
        }
    }
    if (m_blobFd >= 0)
        ::close(m_blobFd);
    if (m_fd >= 0)
        ::close(m_fd);
    m_blobFd = -1;
    m_fd = -1;
}

// Checks and parses the lines up to the first bad one, where it stops with `damaged` set and the
// entries read so far kept. Marks become flags; the other entries stay in the order they were
// written.
ParsedJournal readJournal(const QString& path)
{
    ParsedJournal out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.damaged = true;
        out.damage = QStringLiteral("IMPOSSIBILE LEGGERE IL GIORNALE %1: %2").arg(path, f.errorString());
        return out;
    }
    QList<QByteArray> lines = f.readAll().split('\n');
    // The last piece of the split is what follows the last line end: empty in a whole journal. An
    // empty file gives that piece alone, so no lines remain and it is not damaged.
    lines.removeLast(); // a line without its end was cut by the crash before its change began
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const int mark = line.lastIndexOf(" #");
        bool ok = mark > 0;
        const QByteArray content = ok ? line.left(mark) : QByteArray();
        if (ok) {
            const qulonglong hash = line.mid(mark + 2).toULongLong(&ok, 16);
            ok = ok && hash == journalHash(content.constData(), content.size());
        }
        if (ok && i == 0) {
            ok = content.startsWith(kHeader + ' ');
            if (ok) {
                QByteArray rest = content.mid(kHeader.size() + 1);
                const int state = rest.lastIndexOf(' '); // none in a header written without its state
                if (state >= 0) {
                    out.playing = rest.mid(state + 1) == "P";
                    rest.truncate(state);
                }
                out.description = QString::fromUtf8(QByteArray::fromPercentEncoding(rest));
                continue;
            }
        }
        JournalEntry e;
        if (!ok || !parse(content, e)) {
            out.damaged = true;
            out.damage = QStringLiteral("IL GIORNALE %1 È DANNEGGIATO ALLA RIGA %2").arg(path).arg(i + 1);
            return out;
        }
        if (e.kind == JournalEntry::Commit)
            out.committed = true;
        else if (e.kind == JournalEntry::Undone)
            out.undone = true;
        else if (e.kind == JournalEntry::SharedDone)
            out.sharedDone = true;
        else if (e.kind == JournalEntry::Playing)
            out.playing = true;
        else
            out.entries.push_back(std::move(e));
    }
    // Without even its header the journal was being created: nothing to undo.
    return out;
}

// Notes the playback in a journal known by its path alone. readJournal takes the state in the
// header and the added line as the same thing.
bool markPlaying(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray first = f.readLine(64 * 1024);
    const int mark = first.lastIndexOf(" #");
    const int state = mark - 1;
    // After the state come " #", sixteen digits and the line end: with the mark at 40 the state is
    // at 39 and the line is 59 bytes long. A header of any other shape, or one already marked,
    // gets a line instead.
    if (mark >= 2 && first.endsWith('\n') && first.at(state) == kNotPlaying && first.at(state - 1) == ' '
        && first.size() - mark - 3 == 16) {
        // written with its state: rewritten where it is (an old journal gets a line)
        const QString description = QString::fromUtf8(
            QByteArray::fromPercentEncoding(first.mid(kHeader.size() + 1, state - 1 - kHeader.size() - 1)));
        const QByteArray header = headerLine(description, 'P');
        // pwrite takes its own offset, so the position QFile reached by reading the line does not
        // matter.
        return header.size() == first.size() && journalWrite(f.handle(), header, 0, false);
    }
    f.close();
    return appendMark(path, JournalEntry::Playing);
}

// Adds a line made of the kind alone, so only the kinds parse accepts without a path may be
// passed. True once the whole line has been handed to the system; unlike the rewritten header it
// needs room on the disk.
bool appendMark(const QString& path, char kind)
{
    fileSystemCall();
    if (diskIsFull())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray line = checksummed(QByteArray(1, kind));
    return f.write(line) == line.size() && f.flush();
}

// Gives the bytes a range had before the entry's change, from memory while the entry has no place
// in the byte file, else from there. On false, `error` says why and `out` is not to be used.
bool oldBytesOf(const JournalEntry& e, const QString& journalPath, std::string& out, QString& error)
{
    if (e.blobOffset < 0 || journalPath.isEmpty()) {
        out = e.bytes;
        return true;
    }
    out.assign(static_cast<std::size_t>(e.blobLength), '\0');
    const QString blob = JournalFile::blobPathOf(journalPath);
    // At length zero no file is opened, since a journal that kept no bytes has no byte file.
    bool ok = e.blobLength == 0;
    if (!ok) {
        const int fd = ::open(nativePath(blob).constData(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::pread(fd, out.data(), out.size(), e.blobOffset) == static_cast<ssize_t>(out.size());
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok) {
            error = QStringLiteral("IMPOSSIBILE LEGGERE %1: %2").arg(blob, systemErrorText(err));
            return false;
        }
    }
    // The line's own checksum does not cover the byte file; this hash finds bytes that were
    // damaged or did not reach the disk though their line did.
    if (journalHash(out.data(), out.size()) != e.blobHash) {
        error = QStringLiteral("IL FILE %1 DEL GIORNALE È DANNEGGIATO").arg(blob);
        return false;
    }
    return true;
}

} // namespace files
