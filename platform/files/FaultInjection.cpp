/*
 * Holds the plan of simulated failures and its counters in variables shared by the whole process.
 * The FaultInjection setters arm a fault, and the free functions below them advance the counts and
 * make it strike: by an exception, a true result or the end of the process. A count of 0 leaves a
 * fault unarmed.
 */
#include "FaultInjection.h"

#include "FileError.h"
#include "detail/UnitFiles.h"
#include "detail/WriteSteps.h"

#include <cerrno>
#include <unistd.h>

namespace files {

namespace {

int g_failAt = 0;
int g_crashAt = 0;
int g_steps = 0;
int g_failUndo = 0;
int g_fullAt = 0;
bool g_full = false;
int g_killAt = 0;
int g_calls = 0;
int g_failRenames = 0;

} // namespace

void FaultInjection::failAtStep(int n)
{
    g_failAt = n;
    g_crashAt = 0;
    g_steps = 0;
}

void FaultInjection::crashAtStep(int n)
{
    g_crashAt = n;
    g_failAt = 0;
    g_steps = 0;
}

int FaultInjection::stepsSoFar()
{
    return g_steps;
}

void FaultInjection::reset()
{
    g_failUndo = 0;
    g_fullAt = 0;
    g_full = false;
    g_killAt = 0;
    g_calls = 0;
    g_failRenames = 0;
    g_failAt = 0;
    g_crashAt = 0;
    g_steps = 0;
}

void FaultInjection::failUndoSteps(int n)
{
    g_failUndo = n;
}

void FaultInjection::fillDiskAtStep(int n)
{
    // Restarts the step count, so n counts from here, and disarms a pending failure or crash.
    failAtStep(0);
    g_fullAt = n;
    g_full = false;
}

void FaultInjection::killAtCall(int n)
{
    g_killAt = n;
    g_calls = 0;
}

int FaultInjection::callsSoFar()
{
    return g_calls;
}

void FaultInjection::failCommittedRenames(int n)
{
    g_failRenames = n;
}

void fileSystemCall()
{
    ++g_calls;
    if (g_killAt > 0 && g_calls == g_killAt)
        ::_exit(3);
}

void writeStep(const QString& path, const char* operation)
{
    UnitFiles::aboutToWrite(path);
    // A write step is also a call, so a kill due at this call comes before the step is counted.
    fileSystemCall();
    ++g_steps;
    if (g_crashAt > 0 && g_steps == g_crashAt)
        ::_exit(3);
    if (g_fullAt > 0 && g_steps == g_fullAt)
        g_full = true;
    // The flag stays set: after fillDiskAtStep(3), step 3 and those after it throw until a reset
    // or a new arming.
    if (g_full)
        throw FileError(path, QString::fromLatin1(operation), ENOSPC, QStringLiteral("disco pieno simulato"));
    if (g_failAt > 0 && g_steps == g_failAt)
        throw FileError(path, QString::fromLatin1(operation), EIO, QStringLiteral("guasto simulato"));
}

bool diskIsFull()
{
    return g_full;
}

bool committedRenameFails()
{
    if (g_failRenames <= 0)
        return false;
    --g_failRenames;
    return true;
}

bool undoStepFails()
{
    if (g_failUndo <= 0)
        return false;
    --g_failUndo;
    return true;
}

} // namespace files
