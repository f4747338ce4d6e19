#include "FileFacts.h"

#include "FileError.h"
#include "IoStats.h"
#include "Owner.h"
#include "Paths.h"
#include "UnitOfWork.h"
#include "detail/FileChanges.h"
#include "detail/HeldMarkers.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

struct Kept {
    FileStamp stamp;
    FileFacts facts;
    // The last changes of the file that led to `stamp`, shared for the readers
    // that hold an index of it (RecordIndex.cpp); oldest first.
    std::vector<FileChange> changes;
};

// The changes shared a file: enough for workstations that write in turn.
constexpr std::size_t kChangesShared = 4;

// Facts a unit noted, with the size the file had in the unit then: a change made
// after them, by a routine that noted nothing, makes them void.
struct Noted {
    FileFacts facts;
    std::int64_t size = -1;
};

struct Store {
    QString file;
    bool loaded = false;
    bool unsaved = false; // kept holds what the file does not
    bool queued = false;  // a save waits for the unit's end and the markers' release
    std::map<QString, Kept> kept;
    std::map<QString, Noted> noted; // by the open unit
    qint64 pid = 0;
};

Store& store()
{
    static Store s;
    if (s.pid != thisProcess().pid) { // a forked child queued nothing of its parent's
        s.queued = false;
        s.pid = thisProcess().pid;
    }
    return s;
}

QByteArray decimal(std::int64_t n)
{
    return QByteArray::number(static_cast<qlonglong>(n));
}

// One line a data file, checksummed, so that a line cut short or edited is ignored:
//   name \t size mtime inode \t maxId lastDate inOrder inSecondOrder #checksum
// A shared line may add a fourth field, the last changes, each the identity the
// file had before it, the byte its tail changed from and the ranges rewritten:
//   \t size mtime inode from offset:length,...;...
QByteArray lineOf(const QString& name, const Kept& k, bool withChanges = false)
{
    QByteArray line = name.toUtf8().toPercentEncoding("/") + '\t' + decimal(k.stamp.size) + ' '
        + decimal(k.stamp.mtimeNs) + ' ' + decimal(k.stamp.inode) + '\t' + QByteArray::number(k.facts.maxId) + ' '
        + QByteArray::number(k.facts.lastDate, 'g', 17) + ' ' + (k.facts.inOrder ? "1" : "0") + ' '
        + (k.facts.inSecondOrder ? "1" : "0");
    if (withChanges && !k.changes.empty()) {
        line += '\t';
        for (std::size_t i = 0; i < k.changes.size(); ++i) {
            const FileChange& c = k.changes[i];
            line += (i ? ";" : "") + decimal(c.before.size) + ' ' + decimal(c.before.mtimeNs) + ' '
                + decimal(c.before.inode) + ' ' + decimal(c.from) + ' ';
            for (std::size_t r = 0; r < c.rewritten.size(); ++r)
                line += (r ? "," : "") + decimal(c.rewritten[r].first) + ':' + decimal(c.rewritten[r].second);
        }
    }
    return line + " #" + QByteArray::number(static_cast<qulonglong>(journalHash(line.constData(), line.size())), 16)
        + '\n';
}

// The fields of a line, one at a time: each ends at `separator` or at the
// line's end.
struct Fields {
    std::string_view rest;
    bool ended = false;

    std::string_view next(char separator)
    {
        const std::size_t at = rest.find(separator);
        const std::string_view field = rest.substr(0, at);
        ended = at == std::string_view::npos;
        rest = ended ? std::string_view() : rest.substr(at + 1);
        return field;
    }
};

// The number the whole field writes (in `base` when given); false when the
// field is anything else.
template <class T, class... Base>
bool numberOf(std::string_view field, T& value, Base... base)
{
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, base...);
    return !field.empty() && error == std::errc() && end == field.data() + field.size();
}

bool readStamp(Fields& f, char last, FileStamp& stamp)
{
    stamp.exists = true;
    return numberOf(f.next(' '), stamp.size) && numberOf(f.next(' '), stamp.mtimeNs)
           && numberOf(f.next(last), stamp.inode);
}

// The name (percent-encoded, as written) and facts of one line, without its
// '\n'; false when it is damaged. Read where it stands: a reader of another
// workstation's facts after each of its writes makes no copy of them.
bool parseFields(std::string_view line, std::string_view& name, Kept& k)
{
    const std::size_t mark = line.rfind(" #");
    if (mark == std::string_view::npos)
        return false;
    std::uint64_t hash = 0;
    if (!numberOf(line.substr(mark + 2), hash, 16) || hash != journalHash(line.data(), mark))
        return false;
    Fields f{line.substr(0, mark)};
    name = f.next('\t');
    if (f.ended || !readStamp(f, '\t', k.stamp) || f.ended)
        return false;
    std::int64_t maxId = 0;
    if (!numberOf(f.next(' '), maxId) || f.ended)
        return false;
    k.facts.maxId = static_cast<std::int32_t>(maxId);
    if (!numberOf(f.next(' '), k.facts.lastDate) || f.ended)
        return false;
    k.facts.inOrder = f.next(' ') == "1";
    if (f.ended)
        return false;
    const std::string_view second = f.next('\t');
    if (second.find(' ') != std::string_view::npos)
        return false;
    k.facts.inSecondOrder = second == "1";
    k.changes.clear();
    if (f.ended)
        return true;
    if (f.rest.find('\t') != std::string_view::npos)
        return false; // a fifth field: no line this program writes
    Fields changes{f.rest};
    while (!changes.ended) {
        Fields one{changes.next(';')};
        FileChange c;
        if (!readStamp(one, ' ', c.before) || one.ended || !numberOf(one.next(' '), c.from) || one.ended)
            return false;
        Fields ranges{one.next(' ')};
        if (!one.ended)
            return false;
        while (!ranges.ended) {
            Fields range{ranges.next(',')};
            if (range.rest.empty())
                continue;
            std::pair<std::int64_t, std::int64_t> r;
            if (!numberOf(range.next(':'), r.first) || range.ended || !numberOf(range.next(':'), r.second) || !range.ended)
                return false;
            c.rewritten.push_back(r);
        }
        if (!k.changes.empty())
            k.changes.back().after = c.before;
        k.changes.push_back(std::move(c));
    }
    k.changes.back().after = k.stamp;
    return true;
}

// The name and facts of one line (without its '\n'); none when it is damaged.
std::optional<std::pair<QString, Kept>> parseLine(std::string_view line)
{
    std::string_view name;
    Kept k;
    if (!parseFields(line, name, k))
        return std::nullopt;
    return std::make_pair(
        QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray::fromRawData(name.data(), qsizetype(name.size())))),
        std::move(k));
}

// Reads a small file whole, or its first `most` bytes; empty when it cannot.
QByteArray readSmall(const QString& path, qsizetype most = std::numeric_limits<qsizetype>::max())
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray out;
    char block[4096];
    while (out.size() < most) {
        const ssize_t n = ::pread(fd, block, sizeof block, out.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(block, n);
    }
    ::close(fd);
    ioStats().bytesRead += out.size();
    return out;
}

// Writes the bytes as the whole content of the file, in place and without
// fdatasync: a cache, which a crash or a reader at the wrong moment at worst sees
// partly old (each line then fails its checksum, or stands for itself with its own
// identity). Not cut to nothing first: a file truncated to nothing and written
// again is pushed to the disk when closed (ext4's auto_da_alloc). False when it
// could not.
bool writeInPlace(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    try {
        writeAllAt(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), 0, path);
    } catch (const FileError&) {
        ok = false;
    }
    struct stat st;
    if (ok && ::fstat(fd, &st) == 0 && st.st_size > bytes.size())
        ok = ::ftruncate(fd, bytes.size()) == 0;
    ::close(fd);
    return ok;
}

// ---- The facts every workstation finds: one file a data file, in the folder
// FATTI of the journal folder, named after the data file's path inside the data
// folder. A file outside the data folder has none.

QString sharedName(const QString& path)
{
    const QString& root = journalDataRoot();
    if (root.isEmpty() || UnitOfWork::journalFolder().isEmpty() || !path.startsWith(root + QLatin1Char('/')))
        return {};
    return path.mid(root.size() + 1);
}

QString sharedFolder()
{
    return joinPath(UnitOfWork::journalFolder(), QStringLiteral("FATTI"));
}

QString sharedFile(const QString& name)
{
    return joinPath(sharedFolder(), QString::fromLatin1(name.toUtf8().toPercentEncoding()) + QStringLiteral(".FAT"));
}

// A data file's names in the shared facts: its name there (none outside the
// data folder), its shared file, and the name as a line of facts writes it.
struct SharedNames {
    QString name;
    QString file;
    QByteArray inLine;
};

// The same, worked out once a data file for as long as the data and journal
// folders stay where they are: a reader after each write of another workstation
// asks them every time.
const SharedNames& sharedNamesOf(const QString& path)
{
    struct Known {
        QString root, journal;
        std::unordered_map<QString, SharedNames> names;
    };
    static Known known;
    const QString& root = journalDataRoot();
    const QString& journal = UnitOfWork::journalFolder();
    if (known.root != root || known.journal != journal || known.names.size() > 4096)
        known = Known{root, journal, {}};
    const auto [it, added] = known.names.try_emplace(path);
    if (added) {
        it->second.name = sharedName(path);
        if (!it->second.name.isEmpty()) {
            it->second.file = sharedFile(it->second.name);
            it->second.inLine = it->second.name.toUtf8().toPercentEncoding("/");
        }
    }
    return it->second;
}

// The shared files of facts this process holds open, by their path: read again
// after each write of another workstation, each read is then one system call.
// They are written in place, so the file held open is the one written, unless
// it was removed and made again: a reader that finds in it no facts of the data
// file as it stands opens it again.
struct OpenShared {
    std::map<QString, int> fds;
    ~OpenShared()
    {
        for (const auto& [file, fd] : fds)
            ::close(fd);
    }
};

OpenShared& openShared()
{
    static OpenShared all;
    return all;
}

// The facts in the shared file; none when it does not read, or they are damaged,
// or another data file's (`inLine`: its name as a line writes it).
std::optional<Kept> parseShared(int fd, const QByteArray& inLine)
{
    char block[4096]; // one line: anything longer is not a facts file
    ssize_t n;
    do
        n = ::pread(fd, block, sizeof block, 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return std::nullopt;
    ioStats().bytesRead += n;
    const std::string_view content(block, static_cast<std::size_t>(n));
    if (content.back() != '\n' || content.find('\n') != content.size() - 1)
        return std::nullopt; // cut short, or not a facts file
    std::string_view name;
    Kept k;
    if (!parseFields(content.substr(0, content.size() - 1), name, k)
        || name != std::string_view(inLine.constData(), std::size_t(inLine.size())))
        return std::nullopt;
    return k;
}

// The facts another writer left for the data file; none when there are none, or
// they are damaged, or another file's. With `held`, the shared file is kept open
// for the next reader, and what it holds is taken when it is of the file at
// `wanted` (the changes that lead there tell their own identities: true also
// when the shared file was removed since); else it is opened again.
std::optional<Kept> readShared(const QString& path, const FileStamp& wanted, bool held)
{
    constexpr std::size_t kMostOpen = 32;
    const SharedNames& names = sharedNamesOf(path);
    if (names.name.isEmpty())
        return std::nullopt;
    const QString& file = names.file;
    if (!held) {
        Fd fd;
        fd.fd = ::open(nativePath(file).constData(), O_RDONLY | O_CLOEXEC);
        return fd.fd < 0 ? std::nullopt : parseShared(fd.fd, names.inLine);
    }
    auto& fds = openShared().fds;
    if (const auto it = fds.find(file); it != fds.end()) {
        if (auto kept = parseShared(it->second, names.inLine); kept && kept->stamp == wanted)
            return kept;
        ::close(it->second);
        fds.erase(it);
    }
    const int fd = ::open(nativePath(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (fds.size() >= kMostOpen) {
        ::close(fds.begin()->second);
        fds.erase(fds.begin());
    }
    fds.emplace(file, fd);
    return parseShared(fd, names.inLine);
}

// Whether the shared file now holds them.
bool publish(const QString& path, const Kept& k)
{
    const SharedNames& names = sharedNamesOf(path);
    if (names.name.isEmpty())
        return false;
    const QString file = names.file;
    const QByteArray line = lineOf(names.name, k, true);
    if (writeInPlace(file, line))
        return true;
    return QDir().mkpath(sharedFolder()) && writeInPlace(file, line); // the folder was missing; else the others scan
}

// ---- This workstation's facts, in its temporary folder.

void load()
{
    Store& s = store();
    if (s.loaded)
        return;
    s.loaded = true;
    if (s.file.isEmpty())
        return;
    const QByteArray content = readSmall(s.file);
    qsizetype from = 0;
    for (qsizetype end; (end = content.indexOf('\n', from)) >= 0; from = end + 1) {
        if (const auto parsed = parseLine(std::string_view(content.constData() + from, std::size_t(end - from))))
            s.kept[parsed->first] = parsed->second;
    }
}

void save()
{
    Store& s = store();
    s.unsaved = false;
    if (s.file.isEmpty())
        return;
    QByteArray all;
    for (const auto& [path, k] : s.kept)
        all += lineOf(path, k);
    writeInPlace(s.file, all); // only a speed-up: the next scan recomputes what is lost
}

// Saves this workstation's facts once the unit has ended and the process holds
// no marker: no other workstation waits behind a cache.
void saveLater()
{
    Store& s = store();
    s.unsaved = true;
    if (s.queued)
        return;
    s.queued = true;
    UnitOfWork::onFinish([] {
        whenNoMarkerHeld([] {
            Store& st = store();
            st.queued = false;
            if (st.unsaved)
                save();
        });
    });
}

std::int64_t sizeInUnit(const QString& path)
{
    const CachedFile* c = UnitFiles::cachedFile(path);
    return c ? static_cast<std::int64_t>(c->size()) : -1;
}

} // namespace

void setFactsFile(const QString& path)
{
    Store& s = store();
    if (s.unsaved)
        save(); // the facts learnt so far belong to the file set before
    s.file = path;
    s.loaded = false;
    s.unsaved = false;
    s.kept.clear();
    s.noted.clear();
}

namespace {

// The facts known of the file as the open unit sees it, or else as it stands on
// the disk (`now`, its identity there); none when a scan must find them
// (`changedInUnit`: the unit changed the file without noting them).
std::optional<FileFacts> knownOf(const QString& path, FileStamp& now, bool& changedInUnit)
{
    Store& s = store();
    changedInUnit = false;
    if (UnitOfWork::active()) {
        if (const auto it = s.noted.find(path); it != s.noted.end() && it->second.size == sizeInUnit(path))
            return it->second.facts;
        // the unit may have changed the file without noting: nothing kept is sure then
        if (const CachedFile* c = UnitFiles::cachedFile(path); c && c->dirty) {
            changedInUnit = true;
            return std::nullopt;
        }
    }
    load();
    // a file the unit has read is taken as it was when the unit opened it
    const CachedFile* c = UnitOfWork::active() ? UnitFiles::cachedFile(path) : nullptr;
    now = c && c->existedOnDisk && !c->dirty ? c->firstStamp : stampOf(path);
    if (const auto it = s.kept.find(path); it != s.kept.end() && it->second.stamp == now)
        return it->second.facts;
    if (now.exists) {
        // another workstation wrote the file: the facts it left, if they are of the file as it is
        if (const auto shared = readShared(path, now, false); shared && shared->stamp == now) {
            // this workstation's file needs them only for a file it knew nothing of
            if (s.kept.insert_or_assign(path, *shared).second)
                saveLater();
            return shared->facts;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<FileChange> sharedChanges(const QString& path, const FileStamp& to)
{
    if (const auto shared = readShared(path, to, true))
        return shared->changes;
    return {};
}

std::optional<FileFacts> knownFacts(const QString& path)
{
    FileStamp now;
    bool changedInUnit = false;
    return knownOf(path, now, changedInUnit);
}

FileFacts factsOf(const QString& path, const std::function<FileFacts(bool inUnit)>& scan)
{
    Store& s = store();
    FileStamp now;
    bool changedInUnit = false;
    if (const std::optional<FileFacts> known = knownOf(path, now, changedInUnit))
        return *known;
    if (changedInUnit)
        return scan(true);
    const FileFacts facts = scan(false);
    if (now.exists && stampOf(path) == now) {
        s.kept[path] = {now, facts};
        saveLater();
    }
    return facts;
}

void noteFacts(const QString& path, const FileFacts& facts)
{
    Store& s = store();
    if (!UnitOfWork::active())
        return;
    const bool first = s.noted.empty();
    s.noted[path] = {facts, sizeInUnit(path)};
    if (!first)
        return;
    UnitOfWork::onCommit([] {
        // Written and still under the unit's markers: the file's identity now is
        // the one these facts belong to, here and for every other workstation.
        Store& st = store();
        load();
        // This workstation's file is written again for facts no shared file holds
        // and for a file it knew nothing of: a line of its that the shared file
        // holds anew is stale, and the reader finds them there.
        bool mine = false;
        for (const auto& [p, n] : st.noted) {
            const FileStamp now = UnitFiles::stampAfterWrite(p);
            if (!now.exists || n.size != sizeInUnit(p)) {
                st.kept.erase(p); // changed after the facts were noted: the next reader scans
                continue;
            }
            // the changes that led here, after those known to lead to the file as the unit found it
            std::vector<FileChange> changes;
            if (const FileChange* change = committedChange(p); change && change->after == now) {
                if (const auto before = st.kept.find(p); before != st.kept.end() && before->second.stamp == change->before)
                    changes = before->second.changes;
                changes.push_back(*change);
                // a line stays short: many ranges are taken as one tail from the first
                if (FileChange& last = changes.back(); last.rewritten.size() > 32) {
                    last.from = std::min(last.from, last.rewritten.front().first);
                    last.rewritten.clear();
                }
                if (changes.size() > kChangesShared)
                    changes.erase(changes.begin(), changes.end() - kChangesShared);
            }
            const auto [k, nuovo] = st.kept.insert_or_assign(p, Kept{now, n.facts, std::move(changes)});
            const bool shared = publish(p, k->second);
            mine = mine || nuovo || !shared;
        }
        st.noted.clear();
        if (mine)
            saveLater();
    });
    UnitOfWork::onFinish([] { store().noted.clear(); });
}

} // namespace files
