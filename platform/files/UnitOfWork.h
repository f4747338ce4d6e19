#pragma once

#include <QString>
#include <QStringList>

#include "Journal.h"
#include "Owner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// What a unit of work knows of one file it read or changed.
//
// The unit holds only a window of the file: from `base` to the end, as far down
// as its reads and changes reached (an append needs nothing of the file, an
// insert the records from its place on). Before `base` the file is the disk's,
// untouched by the unit, and read from the disk when asked for.
//
// The disk content is not copied when a unit changes a file: the edits made so
// far are logged instead, each with what undoes it, so that the disk content is
// the current one with the edits played backwards. Only a change of another kind
// (or too many records moved) keeps a copy of the disk content of the window.
struct CachedFile {
    struct Edit {
        enum Kind : char { Overwrite, Insert, Erase } kind;
        std::size_t offset;
        std::size_t length;
        std::string bytes; // the bytes an overwrite replaced or an erase took away
    };

    std::size_t recordSize = 1;
    std::size_t base = 0;       // where the window starts in the file (a record boundary)
    std::string current;        // the window as the unit sees it, from `base` to the end
    std::string original;       // the window's content on the disk before the unit, once kept
    bool originalKept = false;  // else the disk content is current with `edits` undone
    std::vector<Edit> edits;    // in the order they were made; offsets in the file
    int movingEdits = 0;        // inserts before the end and erases among the edits
    std::size_t pristineSize = 0; // size on the disk before the unit (once dirty)
    // Records rewritten in place before the window (a stock lot's quantity), each
    // with its disk bytes and its new ones: a rewrite needs no window.
    struct Patch {
        std::string disk;
        std::string now;
    };
    std::map<std::size_t, Patch> patches;
    // Records read before the window, kept so that none is read from the disk twice.
    std::map<std::size_t, std::string> probes;
    bool existedOnDisk = false;
    bool existsNow = false;
    bool dirty = false;
    FileStamp firstStamp;       // the file on the disk when the unit first opened it

    std::size_t size() const { return base + current.size(); }
    // The disk content from byte `from` on (at or after `base`; no edit may lie before it).
    std::string diskContentFrom(std::size_t from) const;
};

// One unit of work over any number of files: either every change made through
// the file layer while it is open completes, or no file changes at all.
//
// While the unit is open, changes are made to the content of the files in memory
// (each file read from the disk once). The outermost commit writes, file by file,
// only what differs from the disk; before each write the journal takes what undoes
// it (the size of a file before it grows, the bytes a write replaces, a hard link
// to the old file before a new one is renamed over it) and after it what the file
// then looks like. A commit line in the journal is the commit point. A failure
// before it plays the journal backwards.
//
// The journal lives in the journal folder beside the shared data, named after its
// owner (workstation and process), so that whoever finds the owner dead can play
// it back: the owner's workstation at its next start (recoverInterrupted()), or
// another workstation before it takes over a lock marker the dead owner left
// (recoverOwner()). A file is undone only while it is still as the unit left it.
//
// An undo that fails is never silent: the unit's journal stays, its lock markers
// stay taken, undoFailure() tells what could not be restored, and the undo is
// tried again when the next unit opens (which throws FileError while it cannot).
//
// Units nest: an inner unit joins the outermost one, and only the outermost commit
// makes the changes final. A change made outside any unit runs in a unit of its own.
class UnitOfWork {
public:
    UnitOfWork();
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Makes the changes final (the outermost unit) or hands them to the outer unit.
    // Throws FileError when an inner unit of the same work was already rolled back,
    // or when the changes could not all be written (they are then undone).
    void commit();

    // Undoes every change of the whole work now.
    void rollback();

    static bool active();

    // Names the operation of the current work, for the messages of a recovery.
    static void describe(const QString& description);

    // Runs `action` when the outermost unit ends, after its commit or its
    // rollback; at once when no unit is open. Locks taken during a unit are
    // released this way, so that no other workstation sees a file that the
    // unit may still put back. After an undo that failed, the actions wait until
    // a later try restores the files.
    static void onFinish(std::function<void()> action);
    // Runs `action` right after the outermost unit committed (before the onFinish
    // actions, while its locks are still held); never when it is undone.
    static void onCommit(std::function<void()> action);

    // The journal folder, beside the data folder it belongs to: journal paths
    // inside the data folder are written relative to it.
    static void setJournalFolder(const QString& folder, const QString& dataRoot = QString());
    static QString journalFolder();

    // Plays back every journal left in the journal folder by a process of this
    // workstation that no longer runs, and removes the lock markers it held.
    // Returns the number of journals played back or cleared.
    static int recoverInterrupted();
    // Plays back the journals of an owner that is dead (or that the user declared
    // dead) and removes its lock markers; false when its files could not all be
    // put back (a journal still held by a running process, an undo step that
    // failed): its markers then stay.
    static bool recoverOwner(const Owner& owner);
    // What the last recovery could not restore, one Italian text each; emptied by
    // the next recovery.
    static QStringList recoveryProblems();

    // Whether each of the files is on the disk as it was when the unit first
    // opened it (a file the unit never opened counts as unchanged).
    static bool unchangedSinceOpened(const QStringList& paths);

    // Empty, or what an undo that failed left unrestored (Italian).
    static QString undoFailure();
    // Tries again the undo that failed; throws FileError while it still fails.
    static void retryFailedUndo();

    // --- the files the unit has read or changed (the file layer's business) ---
    static CachedFile* cachedFile(const QString& path);
    static CachedFile& addCachedFile(const QString& path, CachedFile file);
    // Before a change of a file: keeps its disk content whole, to compare at commit.
    // An append keeps nothing: the disk content stays the start of the current one.
    static void markDirty(const QString& path, CachedFile& file, bool appendOnly = false);
    // Before an edit of the current content that `edit` describes (and can undo).
    static void markEdit(const QString& path, CachedFile& file, CachedFile::Edit edit);

    // --- called by the file layer before it changes a file ---
    static void noteCreate(const QString& path);
    static void noteResize(const QString& path, std::int64_t currentSize);
    static void noteOverwrite(const QString& path, std::int64_t offset, std::string_view oldBytes);
    // Keeps the current file (when it exists) under a backup name until commit.
    static void noteReplace(const QString& path, const QString& tempPath);
    static void noteTemporary(const QString& tempPath);
    // ... and after it changed it: what the file now looks like.
    static void noteWritten(const QString& path);

private:
    bool m_done = false;
    bool m_outermost = false;
};

// Test seam: makes the n-th write step from now fail with a FileError (0 = never).
// Every primitive that changes a file counts as one step.
struct FaultInjection {
    static void failAtStep(int n);
    // The n-th write step ends the process at once, as a crash would.
    static void crashAtStep(int n);
    static int stepsSoFar();
    static void reset();
    static void step(const QString& path, const char* operation);  // used by the file layer
    // The next n undo steps fail as a lost disk would make them fail.
    static void failUndoSteps(int n);
    static bool undoStepFails();  // used by the unit of work
};

} // namespace files
