#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

namespace files {

// One write step: every primitive of the file layer that changes a file counts
// as one, right before it acts. FaultInjection makes a chosen step fail (a
// FileError) or end the process.
void writeStep(const QString& path, const char* operation);

// One call to the file system that changes a file, right before it is made (a
// write step is one too): where FaultInjection can end the process, so that a
// kill can be tried after each call.
void fileSystemCall();

// Whether a write that needs room on the disk (a journal line) is to fail, as
// FaultInjection::fillDiskAtStep asked.
bool diskIsFull();

// Whether the next undo step is to fail, as FaultInjection::failUndoSteps asked.
bool undoStepFails();

// Whether the next rename a committed unit owes is to fail, as
// FaultInjection::failCommittedRenames asked.
bool committedRenameFails();

} // namespace files
