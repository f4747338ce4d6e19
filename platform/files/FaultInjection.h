#pragma once

// Test seam of the file layer: a write step or a system call that fails, fills
// the disk or ends the process, so that a test proves a unit of work leaves every
// file whole. Used only by tests. Example to copy:
// tests/platform/UnitOfWorkTest.cpp.

namespace files {

// Test seam: makes the n-th write step from now fail with a FileError (0 = never).
// Every primitive that changes a file counts as one step.
struct FaultInjection {
    static void failAtStep(int n);
    // The n-th write step ends the process at once, as a crash would.
    static void crashAtStep(int n);
    static int stepsSoFar();
    static void reset();
    // The next n undo steps fail as a lost disk would make them fail.
    static void failUndoSteps(int n);
    // The n-th write step fails as a full disk makes it fail, and from then on so
    // does every write that needs room: the lines of the journals too.
    static void fillDiskAtStep(int n);
    // The n-th file-system call from now that changes a file (a create, a write, a
    // journal line, a link, a rename, a truncate, a removal, each a call of its
    // own) ends the process at once, before it is made.
    static void killAtCall(int n);
    static int callsSoFar();
    // The next n renames a committed unit owes (at its commit, at a retry, at a
    // recovery) fail as an I/O error makes them fail.
    static void failCommittedRenames(int n);
};

} // namespace files
