#pragma once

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
};

} // namespace files
