#include "UnitOfWork.h"

#include "FileError.h"
#include "MarkerLock.h"
#include "Owner.h"
#include "Paths.h"
#include "detail/FileChanges.h"
#include "detail/HeldMarkers.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/TailShift.h"
#include "detail/UnitFiles.h"
#include "detail/WorkFiles.h"
#include "detail/WriteBack.h"
#include "detail/WriteJournal.h"
#include "detail/WriteSteps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

struct Journal {
    std::map<QString, CachedFile> cache;
    std::vector<QString> dirtyOrder; // files changed, in the order of their first change
    std::vector<std::function<void()>> finishers;
    std::vector<std::function<void()>> committers;
    std::vector<std::pair<QString, QString>> renames; // made once committed: from, to
    std::vector<JournalEntry> entries;
    std::set<QString> touched;
    std::map<QString, FolderListing> listings; // by folder, for the case of names
    std::map<QString, QString> resolvedNames; // path asked -> as spelled on the disk
    std::map<QString, FileStamp> stamped;     // as the last write noted left each file
    std::set<QString> written;                // every file a write step was made to
    std::map<QString, FileChange> changes;    // what the commit changed of each file, once committed
    bool rolledBack = false;
    bool undoFailed = false;
    bool playingNoted = false;
    QString description;
    QString abandonReason; // why a part of the work gave it up
    JournalFile file;
};

Journal* g_journal = nullptr;
std::uint64_t g_cacheGeneration = 0; // see UnitFiles::cacheGeneration
// Units whose undo failed: their journals and the actions that wait for them.
std::vector<std::unique_ptr<Journal>> g_failed;
QString g_undoFailure;
QStringList g_recoveryProblems;
QString g_folder;
int g_journalCounter = 0;
int g_backupCounter = 0;

QString systemText(int err) { return systemErrorText(err); }

QString operationName(const Journal& j)
{
    return j.description.isEmpty() ? QStringLiteral("MODIFICA DEI DATI") : j.description;
}

// Undoes one change. Every undo can be played again with the same outcome, so
// a journal whose playback was interrupted is simply played once more. Returns
// what failed, empty when it succeeded.
QString undo(const JournalEntry& e, const QString& journalPath, const std::optional<Owner>& markerOwner)
{
    if (undoStepFails())
        return QStringLiteral("RIPRISTINO DI %1: %2").arg(e.path, systemText(EIO));
    const QByteArray p = nativePath(e.path);
    auto failed = [&](const char* what) {
        const int err = errno;
        return QStringLiteral("%1 DI %2: %3").arg(QLatin1String(what), e.path, systemText(err));
    };
    switch (e.kind) {
    case JournalEntry::Absent:
    case JournalEntry::Temporary:
        if (::unlink(p.constData()) != 0 && errno != ENOENT)
            return failed("ELIMINAZIONE");
        return {};
    case JournalEntry::Marker:
        if (!markerOwner)
            return {};
        // the file a marker is linked from, should the owner have died in between
        ::unlink(nativePath(e.path + QStringLiteral(".~%1").arg(markerOwner->pid)).constData());
        ::unlink(nativePath(markerOwnerFile(QFileInfo(journalPath).path(), *markerOwner)).constData());
        if (!removeMarkerOf(e.path, *markerOwner))
            return failed("ELIMINAZIONE DEL BLOCCO");
        return {};
    case JournalEntry::Size:
        if (::truncate(p.constData(), e.number) != 0)
            return failed("RIPRISTINO DELLA LUNGHEZZA");
        return {};
    case JournalEntry::Write: {
        std::string bytes;
        QString error;
        if (!oldBytesOf(e, journalPath, bytes, error))
            return error;
        const int fd = ::open(p.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return failed("RIPRISTINO");
        const bool ok = ::pwrite(fd, bytes.data(), bytes.size(), e.number) == static_cast<ssize_t>(bytes.size());
        const QString why = ok ? QString() : failed("RIPRISTINO");
        ::close(fd);
        return why;
    }
    case JournalEntry::Shift: {
        std::string kept;
        QString error;
        if (!oldBytesOf(e, journalPath, kept, error))
            return error;
        return undoShift(e, kept);
    }
    case JournalEntry::Replaced:
        if (::access(nativePath(e.other).constData(), F_OK) == 0) {
            if (::rename(nativePath(e.other).constData(), p.constData()) != 0)
                return failed("RIPRISTINO");
            // renaming a link onto another link of the same file does nothing
            ::unlink(nativePath(e.other).constData());
        }
        return {};
    default:
        return {};
    }
}

// Plays the entries backwards; returns what failed.
QStringList playBack(const std::vector<JournalEntry>& entries, const QString& journalPath,
                     const std::optional<Owner>& markerOwner = std::nullopt,
                     const std::function<bool(const JournalEntry&)>& plays = {})
{
    QStringList errors;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (plays && !plays(*it))
            continue;
        const QString error = undo(*it, journalPath, markerOwner);
        if (!error.isEmpty())
            errors << error;
    }
    return errors;
}

// What the commit of a work undone before its end tells: the reason of the part
// that gave it up, or that a part of it failed.
QString abandonedText(const Journal& j)
{
    if (!j.abandonReason.isEmpty())
        return j.abandonReason;
    return QStringLiteral("UNA PARTE DELL'OPERAZIONE \"%1\" NON È RIUSCITA: NESSUNA MODIFICA È STATA REGISTRATA")
        .arg(operationName(j));
}

QString failureText(const Journal& j, const QStringList& errors)
{
    return QStringLiteral("ATTENZIONE: L'OPERAZIONE \"%1\" NON È RIUSCITA E NON È STATO POSSIBILE RIPORTARE I DATI "
                          "COME ERANO (%2). I FILE RESTANO BLOCCATI PER GLI ALTRI UTENTI: IL RIPRISTINO SARÀ "
                          "RITENTATO ALLA PROSSIMA REGISTRAZIONE E AL PROSSIMO AVVIO DEL PROGRAMMA (GIORNALE %3).")
        .arg(operationName(j), errors.join(QStringLiteral("; ")), j.file.path());
}

// Ends a journal whose changes are all undone: deletes it or, when it cannot,
// marks it undone. False when neither could be done: the journal then stays to be
// ended by the next try, since played again it would put the old bytes back over
// whatever was written after the undo.
bool closeUndone(Journal& j)
{
    if (j.file.path().isEmpty() || j.file.remove())
        return true;
    return appendMark(j.file.path(), JournalEntry::Undone);
}

// Notes in the journal that its playback begins, so that a recovery after a
// crash in the middle of it finds the files partly restored by it, not by others.
// The note is a rewrite of the journal's header in place, which a full disk does
// not refuse; should it fail all the same, no file is touched: the journal stays
// as the unit left it, to be played at the next try or the next start. Returns
// what failed, empty when the playback may go on.
QString notePlaying(Journal& j)
{
    if (j.playingNoted || !j.file.isOpen() || j.entries.empty())
        return {};
    if (!j.file.markPlaying())
        return QStringLiteral("SCRITTURA DEL GIORNALE %1: %2").arg(j.file.path(), systemText(errno));
    j.playingNoted = true;
    return {};
}

// Plays the unit's journal backwards; returns what failed.
QStringList playUnit(Journal& j)
{
    const QString noted = notePlaying(j);
    if (!noted.isEmpty())
        return {noted};
    QStringList errors = playBack(j.entries, j.file.path());
    if (errors.isEmpty() && !closeUndone(j))
        errors << QStringLiteral("ELIMINAZIONE DEL GIORNALE %1").arg(j.file.path());
    return errors;
}

void undoAll(Journal& j)
{
    ++g_cacheGeneration;
    j.cache.clear();
    j.dirtyOrder.clear();
    j.renames.clear();
    j.listings.clear(); // the files the unit made are gone again
    j.resolvedNames.clear();
    QStringList errors = playUnit(j);
    j.rolledBack = true;
    if (errors.isEmpty()) {
        j.entries.clear();
        j.touched.clear();
        return;
    }
    j.undoFailed = true;
    g_undoFailure = failureText(j, errors);
}

void runFinishers(std::vector<std::function<void()>>& finishers)
{
    std::vector<std::function<void()>> list;
    list.swap(finishers);
    for (auto& f : list) {
        try {
            f();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what()); // a destructor must not throw
        }
    }
}

// Makes a rename of a committed unit; true when it is made, or was made before
// (the file is no longer under its first name).
bool renameCommitted(const QString& from, const QString& to)
{
    if (::access(nativePath(from).constData(), F_OK) != 0)
        return true;
    fileSystemCall();
    if (committedRenameFails()) {
        errno = EIO;
        return false;
    }
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

// The renames committed units of this process still owe, each unit's with the
// journal that keeps them for the next start.
struct OwedRenames {
    QString journal; // empty: the data folder keeps no journals
    std::vector<UnitOfWork::PendingRename> renames;
};
std::vector<OwedRenames> g_owedRenames;

// Makes the renames; returns those that failed, each with its reason.
std::vector<UnitOfWork::PendingRename> makeRenames(const std::vector<UnitOfWork::PendingRename>& renames)
{
    std::vector<UnitOfWork::PendingRename> failed;
    for (const UnitOfWork::PendingRename& r : renames) {
        if (!renameCommitted(r.from, r.to)) {
            const int err = errno;
            failed.push_back({r.from, r.to, systemText(err)});
        }
    }
    return failed;
}

// `oldBytes`: the bytes of a W entry, written to the journal's byte file from
// where they stand (kept in the entry only when there is no journal file).
// The journal of the open unit, its file created at its first line when the
// data folder keeps journals (nullptr when it does not).
JournalFile* journalFile(Journal* j)
{
    if (!j)
        throw std::logic_error("file change outside a unit of work");
    if (g_folder.isEmpty())
        return nullptr;
    if (!j->file.isOpen()) {
        j->file.create(g_folder, QStringLiteral("%1_%2").arg(thisProcess().token()).arg(++g_journalCounter),
                       operationName(*j));
    }
    return &j->file;
}

void record(JournalEntry e, std::optional<std::string_view> oldBytes = std::nullopt)
{
    Journal* j = g_journal;
    if (journalFile(j)) {
        if (oldBytes)
            j->file.append(e, *oldBytes);
        else if (e.kind == JournalEntry::Stamp)
            j->file.appendLater(e); // with the next line
        else
            j->file.append(e);
        refreshHeldMarkers();
    } else if (oldBytes) {
        e.bytes.assign(*oldBytes);
    }
    if (e.kind != JournalEntry::Stamp)
        j->entries.push_back(std::move(e));
}

// Recovery of one journal of a dead owner. `sameHost`: the owner ran on this
// workstation, so its files outside the data folder are ours to restore too.
enum class Played {
    Done,      // undone, or nothing was left to undo
    Running,   // its process still holds it
    Kept,      // an undo step failed: it stays, to be played again
    SetAside,  // not to be trusted: renamed .SOSPESO, the user told
};

// The journal first, then its byte file: a journal never stays without the old
// bytes it needs (a byte file left alone is cleared at the next start).
void removeJournal(const QString& path)
{
    ::unlink(nativePath(path).constData());
    ::unlink(nativePath(JournalFile::blobPathOf(path)).constData());
}

void setAside(const QString& path)
{
    const QString base = path.left(path.size() - 4);
    ::rename(nativePath(path).constData(), nativePath(base + QStringLiteral(".SOSPESO")).constData());
    const QString blob = JournalFile::blobPathOf(path);
    if (::access(nativePath(blob).constData(), F_OK) == 0)
        ::rename(nativePath(blob).constData(), nativePath(base + QStringLiteral(".SOSPESO.BIN")).constData());
}

// Whether every file the journal would undo is still as the dead unit left it;
// else the name of the first one that is not.
QString changedSince(const ParsedJournal& journal, const QString& journalPath,
                     const std::function<bool(const JournalEntry&)>& plays)
{
    std::map<QString, const JournalEntry*> last;
    for (const JournalEntry& e : journal.entries) {
        if (e.kind == JournalEntry::Temporary || e.kind == JournalEntry::Marker || e.kind == JournalEntry::Rename
            || !plays(e))
            continue;
        last[e.path] = &e;
    }
    const std::int64_t journalTime = stampOf(journalPath).mtimeNs;
    for (const auto& [path, e] : last) {
        const FileStamp now = stampOf(path);
        if (e->kind == JournalEntry::Stamp) {
            if (!(now == e->stamp))
                return path;
            continue;
        }
        // Killed during this write: the file changed no later than right after
        // the journal line that announced it.
        constexpr std::int64_t slack = 2'000'000'000;
        if (now.exists && now.mtimeNs > journalTime + slack)
            return path;
    }
    return {};
}

Played playJournal(const QString& path, const Owner& owner)
{
    const int fd = ::open(nativePath(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Played::Done : Played::Kept;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) { // its process still runs
        ::close(fd);
        return Played::Running;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    const bool sameHost = owner.host == thisProcess().host;
    ParsedJournal journal = readJournal(path);
    const QString operation =
        journal.description.isEmpty() ? QStringLiteral("MODIFICA DEI DATI") : journal.description;
    auto problem = [&](const QString& why) {
        g_recoveryProblems << QStringLiteral("L'OPERAZIONE \"%1\" INTERROTTA SULLA POSTAZIONE %2 NON È STATA "
                                             "ANNULLATA: %3. CONTROLLARE I DATI DI QUELL'OPERAZIONE.")
                                  .arg(operation, owner.host, why);
    };
    if (journal.damaged) {
        problem(journal.damage + QStringLiteral("; IL GIORNALE È CONSERVATO COME .SOSPESO"));
        setAside(path);
        return Played::SetAside;
    }
    if (journal.committed || journal.undone) {
        // Finished: only the links and temporary files it kept remain, and the
        // renames a committed unit had still to make. A rename of a file of the
        // owner's workstation waits for it, in the journal.
        bool renamesLeft = false;
        for (const JournalEntry& e : journal.entries) {
            const bool here = sameHost || !e.local;
            if (e.kind == JournalEntry::Temporary && here) {
                ::unlink(nativePath(e.path).constData());
            } else if (e.kind == JournalEntry::Replaced && here) {
                ::unlink(nativePath(e.other).constData());
            } else if (e.kind == JournalEntry::Rename && journal.committed) {
                if (!here) {
                    renamesLeft = true;
                } else if (!renameCommitted(e.path, e.other)) {
                    const int err = errno;
                    renamesLeft = true;
                    g_recoveryProblems << QStringLiteral("L'OPERAZIONE \"%1\" INTERROTTA SULLA POSTAZIONE %2 NON È "
                                                         "STATA COMPLETATA: IMPOSSIBILE RINOMINARE %3 IN %4 (%5); "
                                                         "SARÀ RITENTATO AL PROSSIMO AVVIO.")
                                              .arg(operation, owner.host, e.path, e.other, systemText(err));
                }
            }
        }
        const bool markersGone = playBack(journal.entries, path, owner, [](const JournalEntry& e) {
                                     return e.kind == JournalEntry::Marker;
                                 }).isEmpty();
        if (!markersGone)
            return Played::Kept;
        if (!renamesLeft)
            removeJournal(path);
        return Played::Done;
    }
    const auto plays = [&](const JournalEntry& e) { return e.local ? sameHost : !journal.sharedDone; };
    for (const JournalEntry& e : journal.entries) {
        std::string bytes;
        QString error;
        if ((e.kind == JournalEntry::Write || e.kind == JournalEntry::Shift) && plays(e)
            && !oldBytesOf(e, path, bytes, error)) {
            problem(error + QStringLiteral("; IL GIORNALE È CONSERVATO COME .SOSPESO"));
            setAside(path);
            return Played::SetAside;
        }
    }
    // A playback that began before (and was interrupted, or failed) changed the
    // files itself: they are no longer as the unit left them, and no one else
    // wrote them, since the owner's markers stay until the playback ends.
    const QString changed = journal.playing ? QString() : changedSince(journal, path, plays);
    if (!changed.isEmpty()) {
        problem(QStringLiteral("IL FILE %1 È STATO MODIFICATO DOPO L'INTERRUZIONE; IL GIORNALE È CONSERVATO COME "
                               ".SOSPESO")
                    .arg(changed));
        setAside(path);
        return Played::SetAside;
    }
    if (!journal.playing && !markPlaying(path)) {
        problem(QStringLiteral("IMPOSSIBILE SCRIVERE NEL GIORNALE %1; SARÀ RITENTATO AL PROSSIMO AVVIO").arg(path));
        return Played::Kept;
    }
    const QStringList errors = playBack(journal.entries, path, owner, plays);
    if (!errors.isEmpty()) {
        problem(errors.join(QStringLiteral("; ")) + QStringLiteral("; SARÀ RITENTATO AL PROSSIMO AVVIO"));
        return Played::Kept;
    }
    const bool localLeft = !sameHost && std::any_of(journal.entries.begin(), journal.entries.end(), [](const JournalEntry& e) {
                               return e.local && e.kind != JournalEntry::Marker;
                           });
    if (localLeft) {
        appendMark(path, JournalEntry::SharedDone); // its own workstation restores the rest at its next start
        return Played::Done;
    }
    removeJournal(path);
    return Played::Done;
}

// The journals of the folder, grouped by owner token; marker journals last.
std::map<QString, QStringList> journalsByOwner()
{
    std::map<QString, QStringList> out;
    if (g_folder.isEmpty() || !folderExists(g_folder))
        return out;
    QStringList names = QDir(g_folder).entryList({QStringLiteral("*.GIO")}, QDir::Files, QDir::Name);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return !a.endsWith(QStringLiteral("_M.GIO")) && b.endsWith(QStringLiteral("_M.GIO"));
    });
    for (const QString& name : names)
        out[name.section(QLatin1Char('_'), 0, 0)] << joinPath(g_folder, name);
    return out;
}

// Plays back the journals of one owner: first its units, then its markers, which
// go only when its files are back.
struct OwnerOutcome {
    int played = 0;
    bool running = false;
    bool filesKept = false;
};

OwnerOutcome playOwner(const Owner& owner, const QStringList& journals)
{
    OwnerOutcome out;
    for (const QString& path : journals) {
        const bool markers = path.endsWith(QStringLiteral("_M.GIO"));
        if (markers && (out.running || out.filesKept))
            continue;
        switch (playJournal(path, owner)) {
        case Played::Done: out.played += markers ? 0 : 1; break;
        case Played::Running: out.running = true; break;
        case Played::Kept: out.filesKept = out.filesKept || !markers; break;
        case Played::SetAside: break; // the files stay as they are: the user was told
        }
    }
    return out;
}

// The pid a leftover's name ends with: `<file>.~undo<pid>_<n>`, `<file>.~new<pid>`,
// `<file>$.~<pid>`.
qint64 pidInName(const QString& name, const QString& after)
{
    const QString rest = name.section(after, -1);
    return rest.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0).toLongLong();
}

// Clears what units and markers of dead processes left when a removal failed or a
// kill fell between two removals: byte files of journals that are gone, backup
// links and new files that no journal names, the owner files of markers (beside a
// marker, or one a process in the journal folder). Never a
// file a live process (of this workstation or, as far as one can tell, another)
// may still use: the files are listed before the journals are read, and a unit
// names its files in its journal before it makes them. A work file's spare
// (WorkFiles.h) outlives the units that wrote it: it carries its owner's token
// in its name instead, and goes once that owner is known dead.
void removeLeftovers()
{
    const QString root = journalDataRoot();
    if (g_folder.isEmpty())
        return;
    QStringList found;
    QStringList folders;
    if (!root.isEmpty() && folderExists(root))
        folders << root;
    // the temporary folder (its name ends with a separator) and the journal folder, which
    // holds each process's owner file of its markers, when the data folder does not hold them
    for (const QString& own : {workFolder(), g_folder}) {
        if (!own.isEmpty() && folderExists(own) && (root.isEmpty() || !own.startsWith(root + QLatin1Char('/'))))
            folders << own;
    }
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.~undo*"), QStringLiteral("*.~new*"), QStringLiteral("*$.~*")},
                        QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
    }
    const QStringList journals =
        QDir(g_folder).entryList({QStringLiteral("*.GIO"), QStringLiteral("*.SOSPESO")}, QDir::Files, QDir::Name);
    std::set<QString> named;     // kept by a journal, even one set aside
    std::set<qint64> livePids;   // of the journals of owners not known dead
    for (const QString& name : journals) {
        const auto owner = Owner::fromToken(name.section(QLatin1Char('_'), 0, 0));
        if (!owner || liveness(*owner) != Liveness::Dead)
            livePids.insert(owner ? owner->pid : -1);
        const ParsedJournal parsed = readJournal(joinPath(g_folder, name));
        if (parsed.damaged)
            livePids.insert(-1);
        for (const JournalEntry& e : parsed.entries) {
            if (e.kind == JournalEntry::Replaced)
                named.insert(e.other);
            else if (e.kind == JournalEntry::Temporary)
                named.insert(e.path);
        }
    }
    if (livePids.count(-1))
        found.clear(); // a journal that names no owner, or cannot be read whole: nothing can be told apart
    for (const QString& path : found) {
        const QString name = QFileInfo(path).fileName();
        if (name.contains(QStringLiteral("$.~"))) {
            const MarkerInfo info = readMarker(path);
            const bool dead = info.owner ? liveness(*info.owner) == Liveness::Dead : info.ageMs > kStaleMs;
            if (dead)
                ::unlink(nativePath(path).constData());
            continue;
        }
        const QString mark = name.contains(QStringLiteral(".~undo")) ? QStringLiteral(".~undo") : QStringLiteral(".~new");
        if (named.count(path))
            continue;
        if (const auto owner = Owner::fromToken(name.section(mark, -1))) {
            if (liveness(*owner) == Liveness::Dead)
                ::unlink(nativePath(path).constData());
            continue;
        }
        if (!livePids.count(pidInName(name, mark)))
            ::unlink(nativePath(path).constData());
    }
    for (const QString& name : QDir(g_folder).entryList({QStringLiteral("*.BIN")}, QDir::Files)) {
        if (name.endsWith(QStringLiteral(".SOSPESO.BIN")))
            continue;
        const QString journal = joinPath(g_folder, name.chopped(4) + QStringLiteral(".GIO"));
        const auto owner = Owner::fromToken(name.section(QLatin1Char('_'), 0, 0));
        if (owner && liveness(*owner) == Liveness::Dead && ::access(nativePath(journal).constData(), F_OK) != 0)
            ::unlink(nativePath(joinPath(g_folder, name)).constData());
    }
}

} // namespace

UnitOfWork::UnitOfWork()
{
    if (g_journal)
        return;
    // A unit must not read a file that an earlier undo left half restored: the
    // undo is tried again first, and while it fails no new work starts.
    if (!g_failed.empty())
        retryFailedUndo();
    g_journal = new Journal;
    ++g_cacheGeneration;
    m_outermost = true;
}

UnitOfWork::~UnitOfWork()
{
    if (!m_done && !g_journal->rolledBack)
        undoAll(*g_journal);
    if (!m_outermost)
        return;
    std::unique_ptr<Journal> j(g_journal);
    g_journal = nullptr;
    ++g_cacheGeneration;
    if (j->undoFailed) {
        // The files are not back: the locks stay taken until a later try restores them.
        j->cache.clear();
        g_failed.push_back(std::move(j));
        return;
    }
    j->file.close();
    runFinishers(j->finishers);
}

namespace {

// The files this process's units wrote, as each commit left them.
std::map<QString, FileStamp>& writtenHere()
{
    static std::map<QString, FileStamp> stamps;
    return stamps;
}

} // namespace

namespace {

// The changes the units of this process committed, the last few of each file.
std::map<QString, std::vector<FileChange>>& madeHere()
{
    static std::map<QString, std::vector<FileChange>> changes;
    return changes;
}

// The change's tail ends at the file's end; the ranges rewritten that the tail
// holds go, the others in the order of the file.
void keepRewritesBeforeTail(FileChange& change)
{
    change.from = std::min(change.from, change.after.size);
    std::erase_if(change.rewritten, [&](const auto& r) { return r.first >= change.from; });
    std::sort(change.rewritten.begin(), change.rewritten.end());
}

// What the committed unit changed of each file it wrote, from the lines of its
// journal: an S line gives the size the file grew or was cut from, an H line the
// first byte a shift moved, a W line a range written over; a file created or
// replaced whole tells no range. Kept for the readers that hold an index of a
// file (RecordIndex.cpp), here and, through the facts, on other workstations.
void noteChanges(Journal& j, const std::vector<QString>& order)
{
    constexpr std::size_t kKeptPerFile = 8;
    constexpr std::size_t kFilesKept = 512;
    std::map<QString, FileChange> changes;
    std::set<QString> unknown;
    for (const QString& path : order) {
        const auto it = j.cache.find(path);
        if (it == j.cache.end() || !j.written.count(path))
            continue;
        const CachedFile& c = it->second;
        if (!c.existedOnDisk || c.firstStamp.mtimeNs == std::numeric_limits<std::int64_t>::min())
            continue; // the file as the unit found it may have been half written: no base to change from
        FileChange& change = changes[path];
        change.before = c.firstStamp;
        change.after = UnitFiles::stampAfterWrite(path);
        change.from = std::numeric_limits<std::int64_t>::max();
    }
    for (const JournalEntry& e : j.entries) {
        const auto it = changes.find(e.path);
        if (it == changes.end())
            continue;
        FileChange& change = it->second;
        switch (e.kind) {
        case JournalEntry::Size:
            change.from = std::min(change.from, e.number);
            break;
        case JournalEntry::Shift:
            change.from = std::min(change.from, e.number);
            break;
        case JournalEntry::Write:
            change.rewritten.emplace_back(e.number, e.blobOffset >= 0 ? e.blobLength
                                                                       : static_cast<std::int64_t>(e.bytes.size()));
            break;
        default:
            unknown.insert(e.path); // created, replaced whole, renamed
            break;
        }
    }
    // a rename made at the commit changes the file it takes the name of
    for (const auto& [from, to] : j.renames)
        unknown.insert(to);
    for (auto& [path, change] : changes) {
        if (unknown.count(path) || !change.after.exists || change.after == change.before)
            continue;
        keepRewritesBeforeTail(change);
        j.changes[path] = change;
        std::vector<FileChange>& kept = madeHere()[path];
        kept.push_back(change);
        if (kept.size() > kKeptPerFile)
            kept.erase(kept.begin());
    }
    while (madeHere().size() > kFilesKept)
        madeHere().erase(madeHere().begin());
}

} // namespace

const FileChange* committedChange(const QString& path)
{
    if (!g_journal)
        return nullptr;
    const auto it = g_journal->changes.find(path);
    return it == g_journal->changes.end() ? nullptr : &it->second;
}

const std::vector<FileChange>& changesMadeHere(const QString& path)
{
    static const std::vector<FileChange> none;
    const auto it = madeHere().find(path);
    return it == madeHere().end() ? none : it->second;
}

bool changeBetween(const QString& path, const FileStamp& from, const FileStamp& to, FileChange& merged)
{
    constexpr int kMostSteps = 16;
    merged = {};
    merged.before = from;
    merged.after = to;
    merged.from = to.size;
    if (!from.exists || !to.exists)
        return false;
    const std::vector<FileChange>& here = changesMadeHere(path);
    std::vector<FileChange> shared;
    bool sharedRead = false;
    FileStamp at = from;
    for (int step = 0; step < kMostSteps && !(at == to); ++step) {
        const FileChange* next = nullptr;
        for (const FileChange& c : here) {
            if (c.before == at)
                next = &c;
        }
        if (!next) {
            if (!sharedRead) {
                shared = sharedChanges(path, to);
                sharedRead = true;
            }
            for (const FileChange& c : shared) {
                if (c.before == at)
                    next = &c;
            }
        }
        if (!next || next->after == at)
            return false;
        merged.from = std::min(merged.from, next->from);
        merged.rewritten.insert(merged.rewritten.end(), next->rewritten.begin(), next->rewritten.end());
        at = next->after;
    }
    if (!(at == to))
        return false;
    keepRewritesBeforeTail(merged);
    return true;
}

bool UnitFiles::asWrittenHere(const QString& path, const FileStamp& stamp)
{
    const auto it = writtenHere().find(path);
    return it != writtenHere().end() && it->second == stamp;
}

FileStamp UnitFiles::stampAfterWrite(const QString& path)
{
    if (g_journal) {
        if (const auto it = g_journal->stamped.find(path); it != g_journal->stamped.end())
            return it->second;
    }
    return stampOf(path);
}

void UnitFiles::aboutToWrite(const QString& path)
{
    if (g_journal) {
        g_journal->stamped.erase(path);
        g_journal->written.insert(path);
    }
}

void UnitOfWork::commit()
{
    if (m_done)
        return;
    if (g_journal->rolledBack)
        throw WorkAbandoned(abandonedText(*g_journal));
    if (!m_outermost) {
        m_done = true;
        return;
    }
    Journal& j = *g_journal;
    // A rename that cannot be made fails the unit before anything is written: a
    // folder in the place of the name (as spelled: the name the rename makes), or
    // no folder for it.
    for (const auto& rename : j.renames) {
        struct stat st;
        if (::stat(nativePath(rename.second).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            throw FileError::folderInPlaceOfFile(rename.second, QStringLiteral("rename"));
        if (!folderExists(QFileInfo(rename.second).absolutePath()))
            throw FileError(rename.second, QStringLiteral("rename"), ENOENT);
    }
    // Write what changed, file by file; a failure here rolls the journal back.
    const std::vector<QString> order = std::move(j.dirtyOrder);
    j.dirtyOrder.clear();
    // One file and nothing else (no marker, no rename, no line in the journal):
    // a work file replaced whole then needs no journal (WorkFiles.h).
    const bool onlyChange = order.size() == 1 && j.renames.empty() && j.entries.empty() && !j.file.isOpen();
    for (const QString& path : order) {
        const auto it = j.cache.find(path);
        if (it == j.cache.end())
            continue;
        writeBack(path, it->second, onlyChange);
        // changed and changed back: the file stands as the unit found it
        const CachedFile& c = it->second;
        if (!j.written.count(path) && c.existedOnDisk && c.existsNow
            && c.firstStamp.mtimeNs != std::numeric_limits<std::int64_t>::min())
            j.stamped.emplace(path, c.firstStamp);
    }
    // the renames to make once committed, in the journal before the commit point
    for (const auto& [from, to] : j.renames) {
        JournalEntry e;
        e.kind = JournalEntry::Rename;
        e.path = from;
        e.other = to;
        record(std::move(e));
    }
    if (j.file.isOpen()) {
        // The commit point: once the line is there, nothing of the unit is undone.
        writeStep(j.file.path(), "commit");
        JournalEntry c;
        c.kind = JournalEntry::Commit;
        j.file.append(c);
    }
    m_done = true;
    // Still under the unit's locks: the files stand as it wrote them.
    for (const QString& path : order)
        writtenHere()[path] = UnitFiles::stampAfterWrite(path);
    for (const JournalEntry& e : j.entries) {
        if (e.kind == JournalEntry::Replaced) {
            fileSystemCall();
            ::unlink(nativePath(e.other).constData());
        } else if (e.kind == JournalEntry::Temporary && !e.keptAtCommit) {
            fileSystemCall();
            ::unlink(nativePath(e.path).constData());
        }
    }
    std::vector<PendingRename> renames;
    for (const auto& [from, to] : j.renames)
        renames.push_back({from, to, QString()});
    std::vector<PendingRename> owed = makeRenames(renames);
    // should it stay, its commit line tells the recovery that nothing is to undo;
    // a rename that failed is made by a retry (retryPendingRenames) or the next start
    if (owed.empty()) {
        j.file.remove();
    } else {
        g_owedRenames.push_back({j.file.path(), std::move(owed)});
        j.file.close();
    }
    noteChanges(j, order);
    j.entries.clear();
    runFinishers(j.committers);
}

void UnitOfWork::abandon(const QString& reason)
{
    if (!g_journal)
        return;
    if (g_journal->abandonReason.isEmpty())
        g_journal->abandonReason = reason;
    if (!g_journal->rolledBack)
        undoAll(*g_journal);
}

bool UnitOfWork::open()
{
    return g_journal != nullptr;
}

void UnitOfWork::rollback()
{
    if (!g_journal->rolledBack)
        undoAll(*g_journal);
    m_done = true;
}

bool UnitOfWork::active()
{
    return g_journal != nullptr && !g_journal->rolledBack;
}

void UnitOfWork::describe(const QString& description)
{
    if (g_journal && !g_journal->file.isOpen())
        g_journal->description = description;
}

bool UnitOfWork::unchangedSinceOpened(const QStringList& paths)
{
    for (const QString& path : paths) {
        const CachedFile* c = UnitFiles::cachedFile(path);
        if (c && !(stampOf(path) == c->firstStamp))
            return false;
    }
    return true;
}

QString UnitOfWork::undoFailure()
{
    return g_failed.empty() ? QString() : g_undoFailure;
}

void UnitOfWork::retryFailedUndo()
{
    while (!g_failed.empty()) {
        Journal& j = *g_failed.front();
        const QStringList errors = playUnit(j);
        if (!errors.isEmpty()) {
            g_undoFailure = failureText(j, errors);
            throw FileError(j.file.path(), QStringLiteral("undo"), 0, g_undoFailure);
        }
        std::unique_ptr<Journal> done = std::move(g_failed.front());
        g_failed.erase(g_failed.begin());
        runFinishers(done->finishers);
    }
    g_undoFailure.clear();
}

CachedFile* UnitFiles::cachedFile(const QString& path)
{
    if (!g_journal || g_journal->rolledBack)
        return nullptr;
    const auto it = g_journal->cache.find(path);
    return it == g_journal->cache.end() ? nullptr : &it->second;
}

const FolderListing* UnitFiles::folderListing(const QString& folder)
{
    if (!g_journal)
        return nullptr;
    const auto it = g_journal->listings.find(folder);
    return it == g_journal->listings.end() ? nullptr : &it->second;
}

void UnitFiles::keepFolderListing(const QString& folder, FolderListing listing)
{
    if (g_journal)
        g_journal->listings[folder] = std::move(listing);
}

const QString* UnitFiles::resolvedName(const QString& path)
{
    if (!g_journal)
        return nullptr;
    const auto it = g_journal->resolvedNames.find(path);
    return it == g_journal->resolvedNames.end() ? nullptr : &it->second;
}

void UnitFiles::keepResolvedName(const QString& path, const QString& resolved)
{
    if (g_journal)
        g_journal->resolvedNames.insert_or_assign(path, resolved);
}

std::uint64_t UnitFiles::cacheGeneration()
{
    return g_cacheGeneration;
}

CachedFile& UnitFiles::addCachedFile(const QString& path, CachedFile file)
{
    if (!g_journal)
        throw std::logic_error("file cached outside a unit of work");
    return g_journal->cache[path] = std::move(file);
}

namespace {

// Undoes the edits, last first, on `content`, which holds the current content
// from byte `from` on.
void undoEdits(const std::vector<CachedFile::Edit>& edits, WindowBytes& content, std::size_t from)
{
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        if (it->offset < from)
            continue; // a rewrite before the window: it does not shift what follows
        const std::size_t at = it->offset - from;
        switch (it->kind) {
        case EditKind::Overwrite: content.overwrite(at, it->bytes.data(), it->bytes.size()); break;
        case EditKind::Insert: content.erase(at, it->length); break;
        case EditKind::Erase: content.insert(at, it->bytes.data(), it->bytes.size()); break;
        }
    }
}

// Beyond this many bytes moved by playing the moving edits back (times the
// window), a copy of the disk content costs less. The records of one document,
// inserted or erased near each other, move only the few bytes between them.
constexpr std::size_t kMovedWindows = 4;

void keepOriginal(CachedFile& file)
{
    file.original = file.diskContentFrom(file.base);
    file.edits.clear();
    file.movingEdits = 0;
    file.movedBytes = 0;
    file.originalKept = true;
}

} // namespace

WindowBytes CachedFile::diskContentFrom(std::size_t from) const
{
    if (from < base)
        throw std::logic_error("disk content asked for before the unit's window");
    WindowBytes content;
    if (originalKept) {
        content.assign(original.substr(std::min(from - base, original.size())));
        return content;
    }
    const std::string_view now = current.substr(std::min(from - base, current.size()));
    content.reserve(now.size(), 64 * 1024);
    content.assign(now);
    undoEdits(edits, content, from);
    return content;
}

void UnitFiles::markDirty(const QString& path, CachedFile& file, bool appendOnly)
{
    if (g_journal && g_journal->rolledBack)
        throw WorkAbandoned(abandonedText(*g_journal));
    if (!file.dirty) {
        file.dirty = true;
        file.pristineSize = file.size();
        g_journal->dirtyOrder.push_back(path);
    }
    if (!appendOnly && !file.originalKept)
        keepOriginal(file);
}

void UnitFiles::markEdit(const QString& path, CachedFile& file, CachedFile::Edit edit)
{
    markDirty(path, file, true);
    if (file.originalKept)
        return;
    const bool moving = edit.kind == EditKind::Erase
                        || (edit.kind == EditKind::Insert && edit.offset < file.size());
    // what its playback moves: the bytes on the shorter side of it
    const std::size_t at = edit.offset - file.base;
    const std::size_t moves = moving ? std::min(at, file.current.size() - at) : 0;
    if (moves > 0 && file.movedBytes + moves > kMovedWindows * file.current.size()) {
        keepOriginal(file); // the edit is not made yet: the disk content is found without it
        return;
    }
    if (edit.kind == EditKind::Overwrite || edit.kind == EditKind::Erase)
        edit.bytes.assign(file.current.substr(at, edit.length));
    file.movingEdits += moving ? 1 : 0;
    file.movedBytes += moves;
    file.edits.push_back(std::move(edit));
}

void UnitOfWork::onCommit(std::function<void()> action)
{
    if (g_journal)
        g_journal->committers.push_back(std::move(action));
}

void UnitOfWork::renameAtCommit(const QString& from, const QString& to)
{
    if (g_journal) {
        g_journal->renames.emplace_back(from, to);
        return;
    }
    fileSystemCall();
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        throwErrno(from, QStringLiteral("rename"));
}

std::vector<UnitOfWork::PendingRename> UnitOfWork::pendingRenames()
{
    std::vector<PendingRename> all;
    for (const OwedRenames& unit : g_owedRenames)
        all.insert(all.end(), unit.renames.begin(), unit.renames.end());
    return all;
}

std::vector<UnitOfWork::PendingRename> UnitOfWork::retryPendingRenames()
{
    std::vector<OwedRenames> still;
    for (OwedRenames& unit : g_owedRenames) {
        unit.renames = makeRenames(unit.renames);
        if (!unit.renames.empty())
            still.push_back(std::move(unit));
        else if (!unit.journal.isEmpty())
            removeJournal(unit.journal); // all made: nothing left for the next start
    }
    g_owedRenames = std::move(still);
    return pendingRenames();
}

void UnitOfWork::onFinish(std::function<void()> action)
{
    if (g_journal)
        g_journal->finishers.push_back(std::move(action));
    else
        action();
}

void UnitOfWork::setJournalFolder(const QString& folder, const QString& dataRoot)
{
    g_folder = folder;
    setJournalDataRoot(dataRoot.isEmpty() && !folder.isEmpty() ? QFileInfo(folder).absolutePath() : dataRoot);
}

QString UnitOfWork::journalFolder()
{
    return g_folder;
}

int UnitOfWork::recoverInterrupted()
{
    g_recoveryProblems.clear();
    int played = 0;
    for (const auto& [token, journals] : journalsByOwner()) {
        const auto owner = Owner::fromToken(token);
        if (!owner || liveness(*owner) != Liveness::Dead)
            continue; // running, or of another workstation: its owner or a take-over plays it
        played += playOwner(*owner, journals).played;
    }
    removeTicketsOfTheDead();
    removeLeftovers();
    return played;
}

bool UnitOfWork::recoverOwner(const Owner& owner)
{
    g_recoveryProblems.clear();
    const auto all = journalsByOwner();
    const auto it = all.find(owner.token());
    if (it == all.end())
        return true;
    const OwnerOutcome outcome = playOwner(owner, it->second);
    return !outcome.running && !outcome.filesKept;
}

QStringList UnitOfWork::recoveryProblems()
{
    return g_recoveryProblems;
}

void WriteJournal::noteCreate(const QString& path)
{
    if (!g_journal || g_journal->touched.count(path))
        return;
    g_journal->touched.insert(path);
    JournalEntry e;
    e.kind = JournalEntry::Absent;
    e.path = path;
    record(std::move(e));
}

void WriteJournal::noteResize(const QString& path, std::int64_t currentSize)
{
    if (g_journal && g_journal->touched.count(path))
        return;
    JournalEntry e;
    e.kind = JournalEntry::Size;
    e.path = path;
    e.number = currentSize;
    record(std::move(e));
    g_journal->touched.insert(path);
}

void WriteJournal::noteOverwrite(const QString& path, std::int64_t offset, std::string_view oldBytes)
{
    JournalEntry e;
    e.kind = JournalEntry::Write;
    e.path = path;
    e.number = offset;
    record(std::move(e), oldBytes);
}

void WriteJournal::noteOverwrites(const QString& path, const std::vector<std::pair<std::int64_t, std::string_view>>& ranges)
{
    if (ranges.size() == 1) {
        noteOverwrite(path, ranges.front().first, ranges.front().second);
        return;
    }
    std::vector<JournalEntry> entries(ranges.size());
    std::vector<std::string_view> oldBytes;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        entries[i].kind = JournalEntry::Write;
        entries[i].path = path;
        entries[i].number = ranges[i].first;
        oldBytes.push_back(ranges[i].second);
    }
    if (JournalFile* file = journalFile(g_journal)) {
        file->appendWrites(entries, oldBytes);
        refreshHeldMarkers();
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].bytes.assign(oldBytes[i]);
    }
    for (JournalEntry& e : entries)
        g_journal->entries.push_back(std::move(e));
}

void WriteJournal::noteShift(const QString& path, std::int64_t first, std::int64_t shift, std::int64_t oldSize,
                             std::int64_t chunk, std::string&& kept)
{
    JournalEntry e;
    e.kind = JournalEntry::Shift;
    e.path = path;
    e.number = first;
    e.shift = shift;
    e.oldSize = oldSize;
    e.chunk = chunk;
    e.bytes = std::move(kept);
    record(std::move(e));
}

void WriteJournal::stillWriting()
{
    if (g_journal && g_journal->file.isOpen())
        g_journal->file.touch();
}

void WriteJournal::noteReplace(const QString& path)
{
    if (::access(nativePath(path).constData(), F_OK) != 0) {
        noteCreate(path);
        return;
    }
    noteReplaceExisting(path);
}

void WriteJournal::noteReplaceExisting(const QString& path)
{
    JournalEntry e;
    e.kind = JournalEntry::Replaced;
    e.path = path;
    e.other = path + QStringLiteral(".~undo%1_%2").arg(thisProcess().pid).arg(++g_backupCounter);
    const QString backup = e.other;
    record(std::move(e));
    g_journal->touched.insert(path);
    fileSystemCall();
    if (::link(nativePath(path).constData(), nativePath(backup).constData()) != 0) {
        // file systems without hard links: keep a copy instead
        copyFile(path, backup);
    }
}

void WriteJournal::noteTemporary(const QString& tempPath, bool keptAtCommit)
{
    JournalEntry e;
    e.kind = JournalEntry::Temporary;
    e.path = tempPath;
    e.keptAtCommit = keptAtCommit;
    record(std::move(e));
}

void WriteJournal::noteWritten(const QString& path)
{
    if (!g_journal || !g_journal->file.isOpen())
        return;
    noteWritten(path, stampOf(path));
}

void WriteJournal::noteWritten(const QString& path, const FileStamp& stamp)
{
    if (!g_journal || !g_journal->file.isOpen())
        return;
    JournalEntry e;
    e.kind = JournalEntry::Stamp;
    e.path = path;
    e.stamp = stamp;
    g_journal->stamped[path] = e.stamp;
    record(std::move(e));
}

} // namespace files
