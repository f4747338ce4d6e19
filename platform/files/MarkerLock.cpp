#include "MarkerLock.h"

#include "Paths.h"
#include "UnitOfWork.h"
#include "detail/HeldMarkers.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/WriteSteps.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

const QByteArray kPrefix = QByteArrayLiteral("TORVENAL ");

std::int64_t nowNs()
{
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t ageMsOf(const QString& path)
{
    const FileStamp s = stampOf(path);
    return s.exists ? std::max<std::int64_t>(0, (nowNs() - s.mtimeNs) / 1000000) : 0;
}

bool markerExists(const QString& marker)
{
    return ::access(nativePath(marker).constData(), F_OK) == 0;
}

void touch(const QString& path)
{
    ::utimensat(AT_FDCWD, nativePath(path).constData(), nullptr, 0);
}

// The markers of this process, and those whose removal failed and is tried again.
struct Held {
    std::map<QString, bool> markers; // marker -> removal pending
    std::set<QString> noted;         // markers in the marker journal since it was last emptied
    QString ticket;                  // the waiting ticket, while waiting
    std::int64_t lastRefresh = 0;
    std::unique_ptr<JournalFile> journal;
    QString journalFolder;
    qint64 pid = 0;
    std::vector<std::function<void()>> whenFree; // to run once no marker is held
    QString ownerFile;           // this process's owner line, linked to each marker's name
    QString ownerFileFolder;     // the journal folder it was made in
    std::set<QString> linked;    // the markers that are links of it: one time for all
    std::int64_t ownerFileNs = 0; // when its time was last set
    bool ownerFileLinks = true;  // false once the file system refused a hard link of it

    ~Held()
    {
        if (pid != ::getpid())
            return; // a forked child that never took a marker: these are its parent's
        if (journal && markers.empty())
            journal->remove();
        if (!ownerFile.isEmpty())
            ::unlink(nativePath(ownerFile).constData());
    }
};

Held& held()
{
    static Held h;
    if (h.pid != thisProcess().pid) { // a forked child holds nothing of its parent's
        h.markers.clear();
        h.noted.clear();
        h.ticket.clear();
        h.whenFree.clear();
        if (h.journal)
            h.journal.reset(); // the parent's stays: closing a copy of its descriptor keeps its flock
        h.ownerFile.clear(); // the parent's, removed by the parent
        h.linked.clear();
        h.ownerFileLinks = true;
        h.pid = thisProcess().pid;
    }
    return h;
}

// Removes the owner file: when the process works in another journal folder, and
// at its end (a crash leaves it to the next start of the workstation, as it
// leaves a marker).
void dropOwnerFile(Held& h)
{
    if (h.ownerFile.isEmpty())
        return;
    fileSystemCall();
    ::unlink(nativePath(h.ownerFile).constData());
    h.ownerFile.clear();
    h.linked.clear();
}

// Once no marker is held: a marker journal that holds nothing. The owner file
// stays for the next operation, which would otherwise make and remove it again
// (four calls to the file system each time); between operations the journal
// folder holds nothing of this process but its marker journal and its owner file.
void forgetIfNoneHeld(Held& h)
{
    if (!h.markers.empty())
        return;
    if (h.journal) {
        h.journal->clear();
        h.noted.clear();
    }
}

bool holdsNone(const Held& h)
{
    return std::none_of(h.markers.begin(), h.markers.end(), [](const auto& m) { return !m.second; });
}

void runWhenFree(Held& h)
{
    if (!holdsNone(h))
        return;
    std::vector<std::function<void()>> actions;
    actions.swap(h.whenFree);
    for (auto& a : actions) {
        try {
            a();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what()); // a release must not fail for what comes after it
        }
    }
}

// Notes the markers in this process's marker journal before they are created.
void noteMarkersNow(const QStringList& markers)
{
    const QString folder = UnitOfWork::journalFolder();
    if (folder.isEmpty())
        return;
    Held& h = held();
    if (h.journal && h.journalFolder != folder) {
        // another data folder: its markers are noted in a journal there
        if (h.markers.empty())
            h.journal->remove();
        h.journal.reset();
        h.noted.clear();
    }
    if (!h.journal) {
        auto j = std::make_unique<JournalFile>();
        j->create(folder, thisProcess().token() + QStringLiteral("_M"), QStringLiteral("BLOCCHI DEI FILE"));
        h.journal = std::move(j);
        h.journalFolder = folder;
    }
    std::vector<JournalEntry> entries;
    for (const QString& marker : markers) {
        if (h.noted.count(marker))
            continue;
        JournalEntry e;
        e.kind = JournalEntry::Marker;
        e.path = marker;
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return;
    h.journal->appendAll(entries);
    for (const JournalEntry& e : entries)
        h.noted.insert(e.path);
}

// The markers whose removal failed, tried again: once the last is gone, what the
// process kept for them goes too (markers noted and about to be taken stay noted).
void retryPendingRemovals()
{
    Held& h = held();
    bool removed = false;
    for (auto it = h.markers.begin(); it != h.markers.end();) {
        if (it->second && (::unlink(nativePath(it->first).constData()) == 0 || errno == ENOENT)) {
            h.linked.erase(it->first);
            it = h.markers.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        forgetIfNoneHeld(h);
}

QString queueFolder()
{
    const QString folder = UnitOfWork::journalFolder();
    return folder.isEmpty() ? QString() : joinPath(folder, QStringLiteral("CODA"));
}

// The queue is a folder of the program's own journal folder, made by it as
// spelled: one stat finds it, with no search for another spelling, which every
// unit of work would pay while nobody has queued yet.
bool queueExists(const QString& folder)
{
    struct stat st;
    return !folder.isEmpty() && ::stat(nativePath(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The queue is there only while someone waits: whoever sees it hold no ticket
// removes it, so that the writers that never wait look at nothing but its name.
void removeQueueIfEmpty()
{
    const QString folder = queueFolder();
    if (!folder.isEmpty())
        ::rmdir(nativePath(folder).constData()); // fails while a ticket is in it
}

// How often a ticket is tried while the queue goes as soon as it is made.
constexpr int kQueueTries = 100;

// The key of a marker in the waiting queue: the same on every workstation.
QString queueKey(const QString& marker)
{
    const QString root = journalDataRoot() + QLatin1Char('/');
    const QByteArray name = (marker.startsWith(root) ? marker.mid(root.size()) : marker).toUtf8();
    return QString::number(journalHash(name.constData(), static_cast<std::size_t>(name.size())), 16);
}

void takeOverFrom(const std::optional<Owner>& owner, const QString& marker, const QString& dataFile,
                  const MarkerWait& wait)
{
    if (owner) {
        // Its unfinished work goes back first, so that no one works on half-written files.
        const bool restored = UnitOfWork::recoverOwner(*owner);
        const QStringList problems = UnitOfWork::recoveryProblems();
        if (!problems.isEmpty() && wait.reportRecovery)
            wait.reportRecovery(problems);
        if (!restored) {
            throw FileError(marker, QStringLiteral("lock"), 0,
                            QStringLiteral("IL LAVORO INTERROTTO DELLA POSTAZIONE %1 SUL FILE %2 NON PUÒ ESSERE "
                                           "ANNULLATO ORA: NESSUNA MODIFICA È STATA REGISTRATA, RIPROVARE")
                                .arg(owner->host, dataFile));
        }
        if (!removeMarkerOf(marker, *owner))
            throwErrno(marker, QStringLiteral("delete"));
    } else if (::unlink(nativePath(marker).constData()) != 0 && errno != ENOENT) {
        throwErrno(marker, QStringLiteral("delete"));
    }
}

} // namespace

QueueTicket::QueueTicket(const QString& marker)
    : m_key(queueKey(marker))
{
}

QueueTicket::~QueueTicket()
{
    if (!m_path.isEmpty()) {
        ::unlink(nativePath(m_path).constData());
        held().ticket.clear();
        removeQueueIfEmpty();
    }
}

void QueueTicket::take()
{
    const QString folder = queueFolder();
    if (folder.isEmpty() || taken())
        return;
    m_name = QStringLiteral("%1_%2_%3").arg(m_key).arg(nowNs(), 19, 10, QLatin1Char('0')).arg(thisProcess().token());
    const QString path = joinPath(folder, m_name);
    // The last waiter to leave removes the queue, and may do so between its making
    // and the ticket's: made again then. Only a real failure of the folder throws.
    int fd = -1;
    for (int attempt = 0; attempt < kQueueTries && fd < 0; ++attempt) {
        if (attempt > 0) // out of step with the one leaving: the queue stands once it has no one to remove it
            std::this_thread::sleep_for(std::chrono::microseconds(50 * attempt));
        ensureFolderTree(folder);
        fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 && errno != ENOENT)
            break;
    }
    if (fd < 0)
        return; // no ticket (a full disk): the wait goes on by polling alone
    ::close(fd);
    m_path = path;
    held().ticket = m_path;
}

bool QueueTicket::someoneAhead() const
{
    const QString folder = queueFolder();
    if (!queueExists(folder))
        return false;
    const QString prefix = m_key + QLatin1Char('_');
    for (const QString& name : QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
        if (taken() && name >= m_name)
            return false; // sorted by arrival: the rest came later
        const auto owner = Owner::fromToken(name.section(QLatin1Char('_'), 2));
        const QString path = joinPath(folder, name);
        const Liveness l = owner ? liveness(*owner) : Liveness::Unknown;
        const std::int64_t age = ageMsOf(path);
        if (l == Liveness::Dead || (l == Liveness::Unknown && age > 6 * kStaleMs)) {
            ::unlink(nativePath(path).constData());
            continue;
        }
        if (l == Liveness::Unknown && age > kStaleMs / 3)
            continue; // a waiter of another workstation that no longer keeps its place
        return true;
    }
    return false;
}

LockConflict::LockConflict(const QString& dataFile, const QString& marker)
    : FileError(dataFile, QStringLiteral("lock"), 0,
                QStringLiteral("IL FILE %1 È IN USO DA UN ALTRO UTENTE: NESSUNA MODIFICA È STATA REGISTRATA, "
                               "RIPROVARE")
                    .arg(dataFile))
    , m_markers(heldMarkers())
{
    m_markers << marker;
}

MarkerInfo readMarker(const QString& marker)
{
    MarkerInfo info;
    QFile f(marker);
    if (!f.open(QIODevice::ReadOnly))
        return info;
    info.exists = true;
    info.ageMs = ageMsOf(marker);
    const QByteArray content = f.read(512).trimmed();
    if (content.startsWith(kPrefix))
        info.owner = Owner::fromToken(QString::fromUtf8(content.mid(kPrefix.size())));
    return info;
}

namespace {

// Writes the owner line into a new file at `path`; false when it could not.
bool writeOwnerFile(const QString& path, const QByteArray& content, int& err)
{
    fileSystemCall();
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return false;
    }
    fileSystemCall();
    const bool written = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
    err = written ? 0 : (errno ? errno : ENOSPC);
    ::close(fd);
    if (!written)
        ::unlink(nativePath(path).constData());
    return written;
}

// Links this process's owner file to the marker's name: true when the marker was
// created, false when it exists; nothing when no owner file can serve (no journal
// folder, a file system without hard links, another device), and the marker is
// then made beside itself. The owner file is made at the first marker the process
// takes in a journal folder, named as the leftovers of markers are, so that a
// crash leaves nothing the next start does not remove, and kept until the process
// ends or works in another journal folder. A marker's age is counted from its
// time: set to now when it is more than a second old.
std::optional<bool> linkOwnerFile(const QString& marker, const QByteArray& content)
{
    Held& h = held();
    if (!h.ownerFileLinks)
        return std::nullopt;
    const QString folder = UnitOfWork::journalFolder();
    if (folder.isEmpty())
        return std::nullopt;
    if (!h.ownerFile.isEmpty() && h.ownerFileFolder != folder && h.markers.empty())
        dropOwnerFile(h); // another data folder: its markers link an owner file there
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (h.ownerFile.isEmpty()) {
            const QString path = markerOwnerFile(folder, thisProcess());
            int err = 0;
            if (!writeOwnerFile(path, content, err))
                return std::nullopt;
            h.ownerFile = path;
            h.ownerFileFolder = folder;
            h.ownerFileNs = nowNs();
        } else if (nowNs() - h.ownerFileNs > 1000000000) {
            fileSystemCall();
            ::utimensat(AT_FDCWD, nativePath(h.ownerFile).constData(), nullptr, 0);
            h.ownerFileNs = nowNs();
        }
        fileSystemCall();
        if (::link(nativePath(h.ownerFile).constData(), nativePath(marker).constData()) == 0)
            return true;
        const int err = errno;
        if (err == EEXIST)
            return false;
        if (err == ENOENT && ::access(nativePath(h.ownerFile).constData(), F_OK) != 0) {
            h.ownerFile.clear(); // removed by someone: made again
            continue;
        }
        if (err != ENOENT) { // no hard links here, or another device: each marker made beside itself
            ::unlink(nativePath(h.ownerFile).constData());
            h.ownerFile.clear();
            h.ownerFileLinks = false;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool createMarker(const QString& marker)
{
    retryPendingRemovals();
    noteMarkersNow({marker});
    const QByteArray content = kPrefix + thisProcess().token().toUtf8() + "\r\n";
    if (const std::optional<bool> linked = linkOwnerFile(marker, content)) {
        if (*linked) {
            held().markers[marker] = false;
            held().linked.insert(marker);
        }
        return *linked;
    }
    // Written whole under a name of its own, then linked to the marker's name: the
    // marker never exists without its owner, and the link fails when it exists.
    const QString temp = marker + QStringLiteral(".~%1").arg(thisProcess().pid);
    int writeErr = 0;
    if (!writeOwnerFile(temp, content, writeErr))
        throw FileError(marker, QStringLiteral("create"), writeErr);
    fileSystemCall();
    bool created = ::link(nativePath(temp).constData(), nativePath(marker).constData()) == 0;
    int err = created ? 0 : errno;
    if (!created && err != EEXIST) {
        // a file system without hard links: an exclusive create, then the owner
        const int m = ::open(nativePath(marker).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = m < 0 ? errno : 0;
        if (m >= 0) {
            created = ::write(m, content.constData(), static_cast<size_t>(content.size())) == content.size();
            ::close(m);
            if (!created) {
                ::unlink(nativePath(marker).constData());
                err = ENOSPC;
            }
        }
    }
    fileSystemCall();
    ::unlink(nativePath(temp).constData());
    if (!created && err != EEXIST)
        throw FileError(marker, QStringLiteral("create"), err);
    if (created)
        held().markers[marker] = false;
    return created;
}

void noteMarkers(const QStringList& markers)
{
    retryPendingRemovals();
    noteMarkersNow(markers);
}

bool removeOwnMarker(const QString& marker)
{
    Held& h = held();
    fileSystemCall();
    const bool removed = ::unlink(nativePath(marker).constData()) == 0 || errno == ENOENT;
    if (removed) {
        h.markers.erase(marker);
        h.linked.erase(marker);
    } else {
        h.markers[marker] = true;
    }
    forgetIfNoneHeld(h);
    runWhenFree(h);
    return removed;
}

bool removeMarkerOf(const QString& marker, const Owner& owner)
{
    const MarkerInfo info = readMarker(marker);
    if (!info.exists || !info.owner || !(*info.owner == owner))
        return true;
    return ::unlink(nativePath(marker).constData()) == 0 || errno == ENOENT;
}

QString markerOwnerFile(const QString& journalFolder, const Owner& owner)
{
    // named as the file beside a marker that held its owner before the link
    return joinPath(journalFolder, owner.token() + QStringLiteral("$.~%1").arg(owner.pid));
}

void refreshHeldMarkers()
{
    Held& h = held();
    const std::int64_t now = nowNs();
    if (now - h.lastRefresh < 1000000000)
        return;
    h.lastRefresh = now;
    retryPendingRemovals();
    if (!h.ownerFile.isEmpty()) {
        touch(h.ownerFile);
        h.ownerFileNs = now;
    }
    for (const auto& [marker, pending] : h.markers) {
        if (!pending && !h.linked.count(marker))
            touch(marker);
    }
    if (!h.ticket.isEmpty())
        touch(h.ticket);
}

void whenNoMarkerHeld(std::function<void()> action)
{
    Held& h = held();
    h.whenFree.push_back(std::move(action));
    runWhenFree(h);
}

QStringList heldMarkers()
{
    QStringList out;
    for (const auto& [marker, pending] : held().markers) {
        if (!pending)
            out << marker;
    }
    return out;
}

void removeTicketsOfTheDead()
{
    const QString folder = queueFolder();
    if (!queueExists(folder))
        return;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const auto owner = Owner::fromToken(name.section(QLatin1Char('_'), 2));
        if (owner && liveness(*owner) == Liveness::Dead)
            ::unlink(nativePath(joinPath(folder, name)).constData());
    }
    removeQueueIfEmpty();
}

void acquireMarker(const QString& marker, const QString& dataFile, const MarkerWait& wait)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    QueueTicket ticket(marker);
    int detections = 0;
    bool first = false;          // no waiter came before: stays so until the marker is taken
    auto pause = 200us;          // the waiters behind the first back off
    Clock::time_point inspected; // when the holder was last looked at
    Clock::time_point shown = Clock::now();
    bool tried = false; // the first try creates at once: a marker is mostly free
    for (;;) {
        if (!first)
            first = !ticket.someoneAhead();
        if (first && (!tried || !markerExists(marker))) {
            tried = true;
            if (createMarker(marker))
                return;
        }
        if (Clock::now() - inspected >= 20ms) {
            inspected = Clock::now();
            const MarkerInfo info = readMarker(marker);
            if (first && !info.exists)
                continue; // released meanwhile
            if (wait.mustBackOff && wait.mustBackOff())
                throw LockConflict(dataFile, marker);
            bool mayBeDead = false;
            if (info.exists && info.owner) {
                const Liveness l = liveness(*info.owner);
                if (l == Liveness::Dead && first) {
                    takeOverFrom(info.owner, marker, dataFile, wait);
                    continue;
                }
                mayBeDead = l == Liveness::Unknown && info.ageMs > kStaleMs;
            } else if (info.exists) {
                mayBeDead = info.ageMs > kNoOwnerGraceMs;
            }
            if (first && mayBeDead) {
                // The user decides at each detection: OK to look again, and from the
                // sixth on also whether to take the file over.
                ++detections;
                if (wait.showWait)
                    wait.showWait();
                if (detections > 5 && wait.askTakeOver && wait.askTakeOver()) {
                    takeOverFrom(info.owner, marker, dataFile, wait);
                    if (createMarker(marker))
                        return;
                }
                inspected = {};
                continue;
            }
        }
        ticket.take();
        // The first in the queue looks often, so that a released file does not stay
        // free; the others only wait for their turn.
        std::this_thread::sleep_for(first ? 200us : pause);
        if (!first)
            pause = std::min<std::chrono::microseconds>(pause * 2, 1ms);
        refreshHeldMarkers();
        if (Clock::now() - shown > 20s) {
            // a long wait for a live writer: the user sees why nothing happens
            if (wait.showWait)
                wait.showWait();
            shown = Clock::now();
        }
    }
}

} // namespace files
