#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

namespace files {

// One write step: every primitive of the file layer that changes a file counts
// as one, right before it acts. FaultInjection makes a chosen step fail (a
// FileError) or end the process.
void writeStep(const QString& path, const char* operation);

// Whether the next undo step is to fail, as FaultInjection::failUndoSteps asked.
bool undoStepFails();

} // namespace files
