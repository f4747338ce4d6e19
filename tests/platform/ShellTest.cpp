/*
 * Runs real programs through the shell functions and checks what comes back. The scripts leave
 * their traces in temporary folders, which the tests read afterwards, so the arguments, the
 * working folder and the exit status are judged by what the child process saw. The searches by
 * name use folders filled for the purpose and a replaced search path, and the last test looks only
 * at the scheme of the address built for a document.
 */
#include "platform/shell/Shell.h"

#include "tests/support/Programs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString SH = QStringLiteral("/bin/sh");



} // namespace

TEST(Shell, RunProgramPassesEveryArgumentAsItIs)
{
    QTemporaryDir folder;
    // Each value breaks in its own way if a shell gets to parse it: the blank splits, the star
    // expands, the command substitution runs, the empty one vanishes. The accented one shows that
    // the encoding survives.
    const QStringList tricky{QStringLiteral("a b"), QStringLiteral("*"), QStringLiteral("$(touch bad); \"q\" 'x'"),
                             QString(), QStringLiteral("città")};

    // After `-c` and its script, sh takes the next argument as $0, so the extra "sh" fills that
    // place and "$@" holds exactly the tricky values, printed one a line.
    const shell::ProgramRun run = shell::runProgram(
        SH, QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$@\" > args.txt"), QStringLiteral("sh")} + tricky,
        folder.path());

    ASSERT_EQ(run.outcome, shell::ProgramRun::Outcome::Finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(readBytes(folder.filePath(QStringLiteral("args.txt")))), tricky.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Had the substitution been run, touch would have left this file in the working folder.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("bad"))));
}

TEST(Shell, RunProgramWaitsForTheEndAndReportsTheExitStatus)
{
    QTemporaryDir folder;

    const shell::ProgramRun run = shell::runProgram(
        SH, {QStringLiteral("-c"), QStringLiteral("pwd > where.txt; echo out; echo trouble >&2; exit 3")}, folder.path());

    ASSERT_EQ(run.outcome, shell::ProgramRun::Outcome::Finished);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errorOutput, "trouble\n");
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which pwd can show resolved or not.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(readBytes(folder.filePath(QStringLiteral("where.txt")))).trimmed()).canonicalPath(),
              QDir(folder.path()).canonicalPath());
}

TEST(Shell, RunProgramTellsAMissingProgramAndACrashFromAnExit)
{
    QTemporaryDir folder;

    EXPECT_EQ(shell::runProgram(folder.filePath(QStringLiteral("missing")), {}, folder.path()).outcome,
              shell::ProgramRun::Outcome::NotStarted);
    // $$ is the shell's own process id, and a KILL signal cannot be caught, so the shell ends by a
    // signal and has no exit code to give.
    EXPECT_EQ(shell::runProgram(SH, {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")}, folder.path()).outcome,
              shell::ProgramRun::Outcome::Crashed);
}

TEST(Shell, FindProgramMatchesTheNameWhateverItsCaseAndSkipsFilesThatCannotRun)
{
    QTemporaryDir first;
    QTemporaryDir second;
    writeScript(first.filePath(QStringLiteral("TOOL.EXE")), "exit 0", false);
    writeScript(second.filePath(QStringLiteral("Tool.exe")), "exit 0");
    const PathOverride path(first.path());

    // The first folder is given first and is on the path too, so its TOOL.EXE must be passed over
    // in both places.
    EXPECT_EQ(shell::findProgram(QStringLiteral("tool.EXE"), {first.path(), second.path()}),
              QDir::cleanPath(second.filePath(QStringLiteral("Tool.exe"))));
}

TEST(Shell, FindProgramLooksOnThePathLastAndGivesNothingWhenItIsNowhere)
{
    QTemporaryDir folder;
    QTemporaryDir onPath;
    writeScript(onPath.filePath(QStringLiteral("archiver")), "exit 0");
    const PathOverride path(onPath.path());

    EXPECT_EQ(QDir::cleanPath(shell::findProgram(QStringLiteral("archiver"), {folder.path()})),
              QDir::cleanPath(onPath.filePath(QStringLiteral("archiver"))));
    EXPECT_TRUE(shell::findProgram(QStringLiteral("nowhere-to-be-found"), {folder.path()}).isEmpty());
}

TEST(Shell, StartProgramTellsWhetherTheProgramStarted)
{
    QTemporaryDir folder;
    writeScript(folder.filePath(QStringLiteral("cannot-run")), "exit 0", false);

    EXPECT_TRUE(shell::startProgram(QStringLiteral("/bin/true")));
    EXPECT_FALSE(shell::startProgram(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(shell::startProgram(folder.filePath(QStringLiteral("cannot-run"))));
}

TEST(Shell, DocumentsWithASchemeOpenAsAddressesAndTheRestAsFiles)
{
    struct Case {
        const char* given;
        const char* scheme;
    };
    // A drive letter looks like a scheme: parsed as a plain address, "C:/..." would get the scheme
    // "c", so the expected "file" shows that it is told apart.
    const Case cases[] = {
        {"https://www.example.org/manuale/1.pdf", "https"},
        {"mailto:info@example.org?subject=Richiesta Informazioni&body=x ", "mailto"},
        {"/tmp/TEMP_TORVENAL/RIC_DITTE.CSV", "file"},
        {"C:/TEMP_TORVENAL/RIC_DITTE.CSV", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(shell::documentUrl(QString::fromUtf8(c.given)).scheme(), QLatin1String(c.scheme));
    }
}
