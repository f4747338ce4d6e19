#pragma once

// The unit of work: every file a save changes is written in one unit that
// completes or leaves every file as it was, whatever fails and whoever else
// writes. Every writer of core/ and of the subsystems opens one. Example to copy:
// core/UGLOBALI_ARTICOLI.cpp.

#include <QString>
#include <QStringList>

#include "Owner.h"

#include <functional>
#include <vector>

namespace files {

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
    // Throws WorkAbandoned when the work was already undone (a part of it failed,
    // or gave it up), FileError when the changes could not all be written (they
    // are then undone).
    void commit();

    // Undoes every change of the whole work now.
    void rollback();

    // Gives the whole work up: every change of it is undone now, and its commit
    // throws WorkAbandoned with `reason` (the first one given), whatever the
    // callers in between do. A part of a larger work calls it when it fails, so
    // that no caller can commit what that part had already changed.
    static void abandon(const QString& reason);

    // Whether a unit is open whose work goes on (not undone).
    static bool active();
    // Whether a unit is open at all, even one whose work was undone: a routine
    // that runs as a part of a larger work when this is true.
    static bool open();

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

    // Renames the file `from`, which the unit writes, to `to` (replacing it) once
    // the outermost unit has committed: no reader meets it under its name before
    // the work it belongs to is final. The rename is in the journal before the
    // commit point and the journal stays until it is made, so a process that
    // dies in between has it made at the next start (or by whoever plays its
    // journal back); an undone unit makes none. A rename that cannot be made (a
    // folder in the place of `to`, or no folder for it) fails the commit before
    // anything is written. Outside a unit: at once.
    static void renameAtCommit(const QString& from, const QString& to);

    // A rename a committed unit of this process still owes: made right after the
    // commit point, it failed (an I/O error, a full disk, no access), so the
    // file stands under its first name. Its journal stays, so the next start
    // makes it should this process not.
    struct PendingRename {
        QString from;
        QString to;
        QString error; // why it failed, Italian
    };
    // Every rename the committed units of this process still owe, in their order.
    static std::vector<PendingRename> pendingRenames();
    // Makes them again now; the journal of a unit whose renames are all made is
    // removed. Returns those still owed, each with its new reason.
    static std::vector<PendingRename> retryPendingRenames();

    // The journal folder, beside the data folder it belongs to: journal paths
    // inside the data folder are written relative to it.
    static void setJournalFolder(const QString& folder, const QString& dataRoot = QString());
    static QString journalFolder();

    // Plays back every journal left in the journal folder by a process of this
    // workstation that no longer runs, and removes the lock markers it held; then
    // clears what dead processes left beside the data, in the temporary folder
    // (files::setWorkFolder) and beside the journals (owner files of markers,
    // backup links, new files, byte files of journals gone).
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

private:
    bool m_done = false;
    bool m_outermost = false;
};

} // namespace files
