/*
 * Opens documents on the desktop, finds programs, and runs them either to their end or detached.
 * openDocument and startProgram ask a hook held for the whole process first and reach the system
 * only while that hook is empty; runProgram has no hook. The hooks are plain globals without a
 * lock, so setting one while another thread opens or starts something is a data race.
 */
#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace shell {

namespace {
std::function<bool(const QString&)> g_openHook;
StartHook g_startHook;

// An executable file of that name in the folder, whatever the case of the name.
QString programIn(const QString& folder, const QString& name)
{
    // QDir takes an empty path for the current directory, which would then be searched.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Executable);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.absoluteFilePath(entry));
    }
    return {};
}

} // namespace

QUrl documentUrl(const QString& fileOrUrl)
{
    const QUrl url(fileOrUrl);
    // A scheme of one letter is a Windows drive ("C:"), not an address.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    // A plain "listino.pdf" has an empty scheme, of length 0, and lands here like a drive path.
    return QUrl::fromLocalFile(fileOrUrl);
}

bool openDocument(const QString& fileOrUrl)
{
    if (g_openHook)
        return g_openHook(fileOrUrl);
    return QDesktopServices::openUrl(documentUrl(fileOrUrl));
}

std::function<bool(const QString&)> setOpenHook(std::function<bool(const QString&)> hook)
{
    // After the swap the parameter holds the previous hook, which is what the caller gets back.
    std::swap(hook, g_openHook);
    return hook;
}

QString findProgram(const QString& name, const QStringList& alsoIn)
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    folders += alsoIn;
    for (const QString& folder : folders) {
        if (QString found = programIn(folder, name); !found.isEmpty())
            return found;
    }
    return QStandardPaths::findExecutable(name);
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // Nothing to answer: a program that asks a question reads the end of its input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    // With -1 there is no time limit, so false means a failed start; exitCode then keeps its -1.
    if (!process.waitForStarted(-1)) {
        run.outcome = ProgramRun::Outcome::NotStarted;
        run.errorOutput = process.errorString().toLocal8Bit();
        return run;
    }
    // Blocks the calling thread until the program ends. QProcess goes on collecting the error
    // channel meanwhile, so a talkative program does not stall on a full pipe.
    process.waitForFinished(-1);
    run.errorOutput = process.readAllStandardError();
    // The exit code means something only after a normal exit.
    if (process.exitStatus() == QProcess::CrashExit) {
        run.outcome = ProgramRun::Outcome::Crashed;
        return run;
    }
    run.outcome = ProgramRun::Outcome::Finished;
    run.exitCode = process.exitCode();
    return run;
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    // The hook is not told the working folder.
    if (g_startHook)
        return g_startHook(program, arguments);
    return QProcess::startDetached(program, arguments, workingFolder);
}

StartHook setStartHook(StartHook hook)
{
    std::swap(hook, g_startHook);
    return hook;
}

} // namespace shell
