#include "Paths.h"

#include "FileError.h"
#include "IoStats.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

namespace files {

namespace {

// The name with its letters a to z in capitals, every other byte as it is.
std::string asciiCapitals(std::string name)
{
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return name;
}

// A folder where a file should be is refused before anything is done.
void refuseFolder(const QString& path, const QString& operation)
{
    if (folderExists(path))
        throw FileError::folderInPlaceOfFile(path, operation);
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {

template <class Name>
void appendName(QString& path, Name name)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += name;
}

} // namespace

void appendToPath(QString& path, QStringView name)
{
    appendName(path, name);
}

void appendToPath(QString& path, QLatin1StringView name)
{
    appendName(path, name);
}

namespace {

// The names of a folder, counted as a listing (the benchmarks and the tests
// watch how often a folder is read whole).
QStringList listed(const QDir& dir, QDir::Filters filters, QDir::SortFlags sort = QDir::NoSort,
                   const QStringList& patterns = {})
{
    countListing(dir.path());
    return patterns.isEmpty() ? dir.entryList(filters, sort) : dir.entryList(patterns, filters, sort);
}

// A name of this many letters or fewer, all of them a to z, is looked for in its
// other spellings one by one: a document's "3.DGD" has eight, fewer look-ups than
// a listing of a register folder that holds the files of thousands of documents.
constexpr int kSpellingsTried = 4;
// How many missing names a FolderNames listed at its first miss tries in their
// spellings before it lists the folder.
constexpr int kNamesTriedBeforeListing = 64;

// The path of the name in another spelling of its letters, or the name as given
// when none stands; nothing when the name has letters that are not a to z, or
// more than can be tried.
std::optional<QString> triedSpellings(const QString& parent, const QString& name)
{
    std::vector<qsizetype> letters;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z')
            letters.push_back(i);
    }
    if (letters.size() > kSpellingsTried)
        return std::nullopt;
    QString spelling = name;
    for (unsigned upper = 0; upper < (1u << letters.size()); ++upper) {
        for (std::size_t b = 0; b < letters.size(); ++b) {
            const char16_t c = name[letters[b]].unicode() | 0x20;
            spelling[letters[b]] = QChar((upper >> b) & 1 ? c - 0x20 : c);
        }
        struct stat st;
        if (spelling != name && ::lstat(nativePath(joinPath(parent, spelling)).constData(), &st) == 0)
            return joinPath(parent, spelling);
    }
    return joinPath(parent, name);
}

// What tells that a folder's names are still those listed: any entry made,
// removed or renamed in it changes its time of change.
struct FolderStamp {
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    off_t size = 0;

    explicit FolderStamp(const struct stat& st)
        : inode(st.st_ino), modified(st.st_mtim), changed(st.st_ctim), size(st.st_size)
    {
    }
    bool operator==(const FolderStamp& o) const
    {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec && size == o.size;
    }
};

// The names a listing found, and its changes told since (FolderWatch) applied:
// the first spelling of each name under its letters case-folded, and the names
// that stand in more than one spelling, whose removal cannot be applied (which
// spelling is left is not known) and has the folder listed again.
struct KeptNames {
    FolderListing listing;
    QSet<QString> inSeveralSpellings;

    void add(const QString& name)
    {
        const QString folded = name.toCaseFolded();
        const auto it = listing.byFolded.constFind(folded);
        if (it == listing.byFolded.constEnd())
            listing.byFolded.insert(folded, name);
        else if (*it != name)
            inSeveralSpellings.insert(folded);
    }
    // False when the removal leaves the names unknown.
    bool remove(const QString& name)
    {
        const QString folded = name.toCaseFolded();
        if (inSeveralSpellings.contains(folded))
            return false;
        const auto it = listing.byFolded.constFind(folded);
        if (it == listing.byFolded.constEnd())
            return true; // made and removed again before the listing saw it
        if (*it != name)
            return false;
        listing.byFolded.remove(folded);
        return true;
    }
};

// The changes of the kept listings' folders as the kernel tells them (inotify),
// whoever made them: a process of this machine, this one included, or a share
// this machine serves to the other workstations. A listing of a watched folder
// is brought up to date from them, however often the folder changes (a save
// makes and removes its markers beside its files), where its stamp would have it
// listed again at each change. Only on the file systems of this machine's own
// disks: a change made on a network share by another workstation is told to no
// one here.
class FolderWatch {
public:
    struct Change {
        int watch;
        std::uint32_t mask;
        QString name;
    };

    // The watch of a folder, from now on; -1 when it cannot be watched.
    int watch(const QString& folder)
    {
        if (!ownProcess() || !onALocalDisk(folder))
            return -1;
        if (m_fd < 0)
            m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return -1; // no room for another watcher: the folder's stamp tells alone
        return ::inotify_add_watch(m_fd, nativePath(folder).constData(),
                                   IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                       | IN_MOVE_SELF | IN_ONLYDIR);
    }

    void unwatch(int watch)
    {
        if (watch >= 0 && m_fd >= 0 && ownProcess())
            ::inotify_rm_watch(m_fd, watch);
    }

    // The changes told since the last call, in the order they were made; false
    // when some were lost (too many at once): then no watched listing holds.
    bool changes(std::vector<Change>& out)
    {
        out.clear();
        if (m_fd < 0)
            return true;
        if (!ownProcess())
            return false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW)
                    return false;
                out.push_back({e->wd, e->mask, e->len ? QFile::decodeName(e->name) : QString()});
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    // A forked child shares its parent's queue of changes: it reads none of them
    // (they are the parent's), and watches with one of its own.
    bool ownProcess()
    {
        const pid_t pid = ::getpid();
        if (pid == m_pid)
            return true;
        const bool inherited = m_pid != 0 && m_fd >= 0;
        if (inherited)
            ::close(m_fd);
        m_fd = -1;
        m_pid = pid;
        return !inherited;
    }

    static bool onALocalDisk(const QString& folder)
    {
        struct statfs fs;
        if (::statfs(nativePath(folder).constData(), &fs) != 0)
            return false;
        switch (static_cast<std::uint32_t>(fs.f_type)) {
        case 0xEF53u:     // ext2, ext3, ext4
        case 0x58465342u: // xfs
        case 0x9123683Eu: // btrfs
        case 0xF2F52010u: // f2fs
        case 0x01021994u: // tmpfs
        case 0x794C7630u: // overlay (a container's own files)
            return true;
        default:
            return false;
        }
    }

    int m_fd = -1;
    pid_t m_pid = 0;
};

FolderWatch& folderWatch()
{
    static FolderWatch* watch = new FolderWatch; // never destroyed: used by clean-ups at exit
    return *watch;
}

// The last folders listed, each kept while its names are known: a folder that
// rarely changes (the general data, with a file per article) is not listed again
// by each save that asks for a file it lacks. A watched folder's listing is kept
// up to date from its changes; any other is kept while its stamp is unchanged.
struct KeptListing {
    FolderStamp stamp;
    dev_t device = 0;
    KeptNames names;
    std::uint64_t used = 0;
    int watch = -1;
};
constexpr std::size_t kKeptListings = 16;

// Whether the folder last changed long enough ago that a change made after its
// listing shows in its times, even where they are kept to the second or two: a
// folder being written is listed again by the next unit of work.
bool settled(const struct stat& st)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec > 2 && now.tv_sec - st.st_ctim.tv_sec > 2;
}

std::map<QString, KeptListing>& keptListings()
{
    static auto* kept = new std::map<QString, KeptListing>; // never destroyed: used by clean-ups at exit
    return *kept;
}

void forget(std::map<QString, KeptListing>& kept, std::map<QString, KeptListing>::iterator it)
{
    folderWatch().unwatch(it->second.watch);
    kept.erase(it);
}

// The changes of the watched folders applied to their listings; a listing they
// leave unknown, and every watched one when changes were lost, is forgotten.
void applyChanges()
{
    auto& kept = keptListings();
    std::vector<FolderWatch::Change> changes;
    const bool whole = folderWatch().changes(changes);
    if (!whole) {
        for (auto it = kept.begin(); it != kept.end();) {
            const auto next = std::next(it);
            if (it->second.watch >= 0)
                forget(kept, it);
            it = next;
        }
        return;
    }
    for (const FolderWatch::Change& c : changes) {
        const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.second.watch == c.watch; });
        if (it == kept.end())
            continue; // a folder no longer kept
        KeptNames& names = it->second.names;
        if (c.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
            forget(kept, it);
        else if (c.mask & (IN_CREATE | IN_MOVED_TO))
            names.add(c.name);
        else if ((c.mask & (IN_DELETE | IN_MOVED_FROM)) && !names.remove(c.name))
            forget(kept, it);
    }
}

// The folder's listing: the open unit's, or one kept (of a watched folder, brought
// up to date; of another, while unchanged), or a new one (kept by both). Nothing
// when the folder is missing.
std::optional<FolderListing> listingOf(const QString& folder)
{
    if (const FolderListing* inUnit = UnitFiles::folderListing(folder))
        return *inUnit;
    struct stat st;
    if (::stat(nativePath(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    static std::uint64_t uses = 0;
    auto& kept = keptListings();
    applyChanges();
    auto it = kept.find(folder);
    if (it != kept.end()) {
        const KeptListing& k = it->second;
        const bool holds = k.watch >= 0 ? k.stamp.inode == st.st_ino && k.device == st.st_dev
                                        : k.stamp == FolderStamp(st);
        if (!holds) {
            forget(kept, it);
            it = kept.end();
        }
    }
    FolderListing listing;
    if (it != kept.end()) {
        it->second.used = ++uses;
        listing = it->second.names.listing;
    } else {
        // watched before it is read: a change made while listing is told too
        const int watch = folderWatch().watch(folder);
        const bool sharedWatch = watch >= 0 && std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
            return k.second.watch == watch;
        }); // the same folder under another path: watched for that one
        KeptNames names;
        const QStringList entries = listed(QDir(folder), QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& e : entries)
            names.add(e);
        listing = names.listing;
        struct stat after;
        const bool same = ::stat(nativePath(folder).constData(), &after) == 0 && after.st_ino == st.st_ino
            && after.st_dev == st.st_dev;
        const bool watched = watch >= 0 && !sharedWatch && same;
        if (watch >= 0 && !sharedWatch && !watched)
            folderWatch().unwatch(watch);
        if (watched || (same && settled(st))) {
            if (kept.size() >= kKeptListings) {
                forget(kept, std::min_element(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
                    return a.second.used < b.second.used;
                }));
            }
            // stamped as before the listing: a change made while listing lists it again
            kept.emplace(folder, KeptListing{FolderStamp(st), st.st_dev, std::move(names), ++uses,
                                             watched ? watch : -1});
            if (watched) {
                applyChanges(); // those made while listing
                if (const auto k = kept.find(folder); k != kept.end())
                    listing = k->second.names.listing;
            }
        }
    }
    UnitFiles::keepFolderListing(folder, listing);
    return listing;
}

// resolveMissing of a path not looked up yet.
QString resolveInFolder(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    const QString parent = slash == 0 ? QStringLiteral("/") : resolveCase(path.left(slash));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty())
        return path;
    if (!UnitFiles::folderListing(parent)) {
        if (const std::optional<QString> tried = triedSpellings(parent, name))
            return *tried;
    }
    const std::optional<FolderListing> listing = listingOf(parent);
    if (!listing)
        return path;
    const auto found = listing->byFolded.constFind(name.toCaseFolded());
    return joinPath(parent, found == listing->byFolded.constEnd() ? name : *found);
}

// The entry's facts into `st` and its path as the disk spells it into
// `resolved`: one stat when it stands as spelled. False when nothing stands there.
bool statResolved(const QString& path, QString& resolved, struct stat& st)
{
    if (::stat(nativePath(path).constData(), &st) == 0) {
        resolved = path;
        return true;
    }
    resolved = resolveMissing(path);
    return resolved != path && ::stat(nativePath(resolved).constData(), &st) == 0;
}

} // namespace

QString resolveCase(const QString& path)
{
    // within a unit a name is looked up once, whether it stood or not
    if (const QString* resolved = UnitFiles::resolvedName(path))
        return *resolved;
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) == 0) {
        UnitFiles::keepResolvedName(path, path);
        return path;
    }
    return resolveMissing(path);
}

// A name of few letters is tried in its other spellings; any other is looked up
// in a listing of its folder, made once for a unit of work and kept while the
// folder is unchanged. Within a unit a name is looked up once.
QString resolveMissing(const QString& path)
{
    if (const QString* resolved = UnitFiles::resolvedName(path))
        return *resolved;
    const QString resolved = resolveInFolder(path);
    UnitFiles::keepResolvedName(path, resolved);
    return resolved;
}

QString ownName(const QString& path)
{
    UnitFiles::keepResolvedName(path, path);
    return path;
}

bool fileExists(const QString& path)
{
    QString resolved;
    struct stat st;
    const bool stands = statResolved(path, resolved, st);
    if (const CachedFile* f = UnitFiles::cachedFile(resolved))
        return f->existsNow; // created or deleted by the open unit of work
    return stands && S_ISREG(st.st_mode);
}

bool folderExists(const QString& path)
{
    QString resolved;
    struct stat st;
    return statResolved(path, resolved, st) && S_ISDIR(st.st_mode);
}

qint64 fileSize(const QString& path)
{
    QString resolved;
    struct stat st;
    return statResolved(path, resolved, st) ? st.st_size : -1;
}

EntryStamp entryStamp(const QString& path)
{
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return {};
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {true, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

namespace {

enum class Made { Stands, Gone, NoParent };

// The folder made as spelled where other processes may make or remove it at the
// same moment (the queue of the waiters for a marker): one made by another
// counts as made; one gone again between the refusal and the look at it is
// made again by the caller. Throws FileError on a real failure: a file in its
// place, a folder that may not be written, a full disk.
Made makeFolder(const QString& path)
{
    const QByteArray native = nativePath(path);
    if (::mkdir(native.constData(), 0777) == 0)
        return Made::Stands;
    const int err = errno;
    if (err == ENOENT)
        return Made::NoParent;
    if (err != EEXIST)
        throw FileError(path, QStringLiteral("create folder"), err);
    struct stat st;
    if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return Made::Stands;
    if (::lstat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Made::Stands; // gone and made again by another between the two looks
        throw FileError(path, QStringLiteral("create folder"), ENOTDIR); // a file, or a link to nothing
    }
    return Made::Gone;
}

// How often a folder removed again as soon as it is made is made again: far
// more than a queue's waiters ever race for.
constexpr int kFolderTries = 100;

} // namespace

void ensureFolder(const QString& path)
{
    if (folderExists(path))
        return;
    for (int attempt = 1;; ++attempt) {
        const Made made = makeFolder(path);
        if (made == Made::Stands)
            return;
        if (made == Made::NoParent || attempt == kFolderTries)
            throw FileError(path, QStringLiteral("create folder"), ENOENT);
    }
}

void ensureFolderTree(const QString& path)
{
    if (folderExists(path))
        return;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    for (int attempt = 1;; ++attempt) {
        if (slash > 0)
            ensureFolderTree(path.left(slash)); // made again when it went meanwhile
        const Made made = makeFolder(path);
        if (made == Made::Stands)
            return;
        // a parent that stands only in another spelling is not made beside it
        const bool parentElsewhere = made == Made::NoParent && slash > 0 && folderExists(path.left(slash))
            && ::access(nativePath(path.left(slash)).constData(), F_OK) != 0;
        if ((made == Made::NoParent && (slash <= 0 || parentElsewhere)) || attempt == kFolderTries)
            throw FileError(path, QStringLiteral("create folder"), ENOENT);
    }
}

void copyFile(const QString& from, const QString& to)
{
    const QString src = resolveCase(from);
    const QString dst = resolveCase(to);
    refuseFolder(src, QStringLiteral("copy"));
    refuseFolder(dst, QStringLiteral("copy"));
    // the system's own error where the open left one, for the cause the user reads
    const auto openError = [](int fallback) { return errno != 0 ? errno : fallback; };
    QFile in(src);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(src, QStringLiteral("copy"), openError(ENOENT));
    const QString tmp = dst + QStringLiteral(".~copy");
    QFile out(tmp);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(tmp, QStringLiteral("copy"), openError(EACCES));
    auto abandon = [&](const QString& path, int err) {
        out.close();
        QFile::remove(tmp);
        throw FileError(path, QStringLiteral("copy"), err);
    };
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            abandon(src, EIO);
        if (out.write(chunk) != chunk.size())
            abandon(dst, ENOSPC);
    }
    // The last bytes reach the disk only here: a full disk or a share that drops
    // must not leave a short copy in the place of a complete file.
    if (!out.flush())
        abandon(dst, ENOSPC);
    if (::fsync(out.handle()) != 0)
        abandon(dst, errno);
    try {
        writeStep(tmp, "write");
    } catch (const FileError&) {
        out.close();
        QFile::remove(tmp);
        throw;
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        abandon(dst, EIO);
    if (::rename(nativePath(tmp).constData(), nativePath(dst).constData()) != 0) {
        const int err = errno;
        QFile::remove(tmp);
        throw FileError(dst, QStringLiteral("copy"), err);
    }
}

void moveFile(const QString& from, const QString& to)
{
    const QString src = resolveCase(from);
    const QString dst = resolveCase(to);
    refuseFolder(src, QStringLiteral("move"));
    refuseFolder(dst, QStringLiteral("move"));
    if (::rename(nativePath(src).constData(), nativePath(dst).constData()) == 0)
        return;
    if (errno != EXDEV)
        throwErrno(src, QStringLiteral("move"));
    copyFile(src, dst);
    removeFile(src);
}

void removeFile(const QString& path)
{
    const QString p = resolveCase(path);
    if (::unlink(nativePath(p).constData()) == 0 || errno == ENOENT)
        return;
    const int err = errno;
    if (err == EISDIR || err == EPERM) // what unlink says of a folder
        refuseFolder(p, QStringLiteral("delete"));
    throw FileError(p, QStringLiteral("delete"), err);
}

bool createExclusive(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EEXIST)
        return false;
    throwErrno(path, QStringLiteral("create"));
}

namespace {

// "*" and "?" over the whole name, letter case aside (case-folded on both sides).
bool wildcardMatchesWhole(QStringView name, QStringView pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype star = -1; // the pattern position after the last "*"
    qsizetype starName = 0; // the name position that "*" matched up to
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = ++p;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool wildcardMatches(const QString& name, const QString& pattern)
{
    const QString foldedName = name.toCaseFolded();
    const QString foldedPattern = pattern.toCaseFolded();
    if (wildcardMatchesWhole(foldedName, foldedPattern))
        return true;
    return foldedPattern.endsWith(QStringLiteral(".*"))
        && wildcardMatchesWhole(foldedName, QStringView(foldedPattern).chopped(2));
}

QStringList listFolder(const QString& folder, const QString& pattern)
{
    QDir dir(resolveCase(folder));
    QStringList names = listed(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([&](const QString& name) { return !wildcardMatches(name, pattern); });
    return names;
}

FolderNames::FolderNames(const QString& folder, Listing listing)
    : FolderNames(resolveCase(folder), listing, AsOnDisk{})
{
}

FolderNames::FolderNames(const QString& folder, Listing listing, AsOnDisk)
    : m_folder(folder)
{
    if (listing == Listing::AtOnce)
        list();
}

namespace {

// The listings of folders this process made, with the identity each folder had.
struct Listings {
    std::mutex lock;
    std::unordered_map<QString, std::pair<FileStamp, std::shared_ptr<const FolderNames::Names>>> kept;
};

Listings& listings()
{
    static Listings* all = new Listings; // never destroyed: used by clean-ups at exit
    return *all;
}

constexpr std::size_t kListingsKept = 4096;

} // namespace

bool FolderNames::adoptKeptListing(const FileStamp& now) const
{
    if (!now.exists)
        return false;
    Listings& all = listings();
    const std::lock_guard guard(all.lock);
    const auto it = all.kept.find(m_folder);
    if (it == all.kept.end() || !(it->second.first == now))
        return false;
    m_names = it->second.second;
    m_listed = true;
    return true;
}

void FolderNames::list() const
{
    m_listed = true;
    const FileStamp before = stampOf(m_folder);
    if (adoptKeptListing(before))
        return;
    Listings& all = listings();
    countListing(m_folder);
    auto names = std::make_shared<Names>();
    if (DIR* dir = ::opendir(nativePath(m_folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            names->byCapitals.try_emplace(asciiCapitals(name), name);
            names->spelled.insert(name);
        }
        ::closedir(dir);
    }
    m_names = names;
    const bool still = before.exists && stampOf(m_folder) == before && !writtenJustNow(before.mtimeNs);
    const std::lock_guard guard(all.lock);
    if (!still) {
        all.kept.erase(m_folder);
        return;
    }
    if (all.kept.size() >= kListingsKept)
        all.kept.clear();
    all.kept.insert_or_assign(m_folder, std::pair{before, m_names});
}

QString FolderNames::path(const QString& name) const
{
    const QByteArray encoded = nativePath(name);
    const std::string spelled(encoded.constData(), std::size_t(encoded.size()));
    if (!m_listed && !m_keptLooked) {
        m_keptLooked = true;
        adoptKeptListing(stampOf(m_folder));
    }
    if (!m_listed) {
        struct stat st;
        if (::stat(nativePath(joinPath(m_folder, name)).constData(), &st) == 0)
            return joinPath(m_folder, name);
        // the first few short names missing are tried in their other spellings,
        // as resolveCase tries them: a document without its general data costs
        // no listing of a folder of a year's documents' files
        if (m_spellingsTried < kNamesTriedBeforeListing) {
            if (const std::optional<QString> tried = triedSpellings(m_folder, name)) {
                ++m_spellingsTried;
                return *tried == joinPath(m_folder, name) ? QString() : *tried;
            }
        }
        list();
    }
    const bool ascii = std::all_of(spelled.begin(), spelled.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii) {
        if (m_names->spelled.count(spelled))
            return joinPath(m_folder, name);
        const QString found = resolveCase(joinPath(m_folder, name));
        return fileExists(found) || folderExists(found) ? found : QString();
    }
    // every name listed stands under its capitals too: one missing there is
    // missing in every spelling, the case of a folder asked for many absent names
    const auto found = m_names->byCapitals.find(asciiCapitals(spelled));
    if (found == m_names->byCapitals.end())
        return QString();
    if (found->second == spelled || m_names->spelled.count(spelled))
        return joinPath(m_folder, name);
    return joinPath(m_folder, QFile::decodeName(found->second.c_str()));
}

void removeUnfinishedSaves(const QString& file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    for (const QString& name : listed(folder, QDir::Files | QDir::Hidden, QDir::NoSort, {info.fileName() + QStringLiteral(".??????")}))
        QFile::remove(folder.filePath(name));
}

} // namespace files
