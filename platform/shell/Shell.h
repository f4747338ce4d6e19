#pragma once

// Other programs: opening a file or an address on the desktop, finding and
// running a program and reading its output. Used by the CSV export
// (core/UCSV.cpp), the backup (core/USALVADATI.cpp) and the e-invoice tools.
// Example to copy: core/USALVADATI.cpp.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace shell {

// Opens a file or an address with the desktop's default program; the outcome is not waited for.
bool openDocument(const QString& fileOrUrl);

// What openDocument hands the desktop: an address with a scheme ("https://...",
// "mailto:...") as it is, anything else as a local file.
QUrl documentUrl(const QString& fileOrUrl);

// Test seam: receives every document opened instead of the desktop. Returns the previous hook.
std::function<bool(const QString&)> setOpenHook(std::function<bool(const QString&)> hook);

// A program by its bare name: in the folder of this executable, else in each of
// `alsoIn` in turn, else on the PATH. In the folders the name is matched whatever
// its case. Empty when it is found nowhere.
QString findProgram(const QString& name, const QStringList& alsoIn = {});

// How a program run by runProgram ended.
struct ProgramRun {
    enum class Outcome {
        Finished,   // it ended by itself: exitCode holds its status
        NotStarted, // it could not be started (missing, not executable)
        Crashed,    // it was killed or crashed
    };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = -1;
    QByteArray errorOutput; // what it wrote on its error channel
};

// Runs a program with its arguments, each passed as it is (no shell in between),
// in the given folder, and waits until it ends. Its input is empty and its
// ordinary output is discarded.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingFolder);

// Starts a program with its arguments and does not wait for it; false when it
// could not be started.
bool startProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

// Test seam: receives every startProgram instead of the system. Returns the previous hook.
using StartHook = std::function<bool(const QString& program, const QStringList& arguments)>;
StartHook setStartHook(StartHook hook);

} // namespace shell
