#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>

// A fresh data folder for one test: CARTELLA_BASE, the data folders and the
// temporary folder all point inside it, and the journal folder is set, so a test
// never touches another test's files. Restores nothing: every test gets its own.
class TempFolder {
public:
    TempFolder();
    const QString& path() const { return m_path; }
    QString file(const QString& relative) const;

    // The program started again on this folder, as the office starts it the next
    // morning: its start step (TFPRINCIPALE::FormCreate) run in the folder with
    // the same temporary folder, so that what a start finishes or tells (the
    // work a crashed run left, SERVIZIO_CONSEGNE_INTERROTTE when installed) runs
    // as it does for the user. The working folder, the environment and the
    // login are as they were after it.
    void startProgram() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The project's fixture folder (tests/fixtures).
QString fixturePath(const QString& relative);

// Whole content of a file, or empty when missing.
QByteArray readBytes(const QString& path);
void writeBytesFile(const QString& path, const QByteArray& bytes);

// A CSV file's lines without their line ends; a line that does not end with CR LF
// fails the test.
QList<QByteArray> csvLines(const QString& path);
// Its rows: the lines after its two header lines, which go into `header` when given.
QList<QByteArray> csvRows(const QString& path, QList<QByteArray>* header = nullptr);

// Every file under the folder with its bytes, but for the journal folder and the
// facts the workstation keeps about the files (a cache, rewritten after a scan):
// two snapshots are equal when an operation left every data file as it was.
std::map<QString, QByteArray> folderSnapshot(const QString& folder);
// The same without the work files of the temporary folder: what an operation
// that only reads the data must leave as it was.
std::map<QString, QByteArray> dataFiles(const QString& folder);

// Sets the file's modification time an hour back: a lock marker left long ago.
void makeOld(const QString& path);

// An operation that writes, as a test drives it: `beforeWriting` runs right
// before the action that writes (where a test makes a write step fail); returns
// the write steps the action took (files::FaultInjection::stepsSoFar()).
using WritingOperation = std::function<int(const std::function<void()>& beforeWriting)>;

// The write steps an action takes (files::FaultInjection::stepsSoFar()), counted
// from `beforeWriting` on: the body of a WritingOperation around the click that writes.
int writeStepsOf(const std::function<void()>& beforeWriting, const std::function<void()>& action);

// Runs the operation in a fresh data folder, seeded, to count its write steps (at
// least `minimumSteps`) and see that it writes; then once for each step, in a
// fresh folder, with that step failing: the error box shows once and every file
// outside the temporary folder stays byte for byte as it was.
void expectEveryFailingStepLeavesTheFiles(const std::function<void()>& seed, const WritingOperation& operation,
                                          int minimumSteps = 2);

// Runs the operation in a child process that dies at the write step `step` of
// it, as a crash would, half way through; then the start of the program undoes
// it: the folder is as it was before, byte for byte.
void expectAProcessKilledHalfWayIsUndoneAtTheNextStart(const QString& folder, const std::function<void()>& operation,
                                                       int step);

// Whether the work files of the temporary folder count.
enum class WorkFiles { Ignored, Compared };
// The data files of the folder by their path inside it (the work files too when
// they are compared): two folders where the same operation ran compare equal.
std::map<QString, QByteArray> dataFilesInside(const QString& folder, WorkFiles workFiles = WorkFiles::Ignored);

// Runs `operation` (true when it succeeded) in a child process killed before its
// n-th file-system call that changes a file (files::FaultInjection::killAtCall),
// for n = 1, 2, ... until a child completes it. `seed` fills a fresh folder once,
// in this process: every child inherits what the seed left in memory and starts
// from a byte-for-byte copy of the folder as the seed left it, every file dated
// long ago (a seed that leaves a file of the folder open fails the test). After
// each child, a start of the program (recoverInterrupted) leaves every data file
// byte for byte as before the operation, or every one as a complete run leaves
// it, no journal set aside and no leftover file (journal, backup link, new file,
// marker or its owner file). Returns the kill points tried. With
// WorkFiles::Compared the work files of the temporary folder count too (an
// operation that rewrites the lines of the document being edited).
int expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(const std::function<void()>& seed,
                                                      const std::function<bool()>& operation,
                                                      WorkFiles workFiles = WorkFiles::Ignored);

// Runs `operation` (true when it succeeded) as the function above does, in a
// child killed before its n-th file-system call that changes a file, for n = 1,
// 2, ... until a child completes it. After each child, the next run of the
// program, in a process of its own (recoverInterrupted, then `start`: what the
// program does at start beyond the recovery), tries the operation again, as the
// user would; then every data file stands byte for byte as after the complete
// run tried again (one run's work, done once), no recovery problem is told and
// nothing is left behind. Returns the kill points tried.
int expectAKillAtEveryCallThenAStartAndARetryEndAsOneRun(const std::function<void()>& seed,
                                                          const std::function<bool()>& operation,
                                                          const std::function<void()>& start);

// Runs `work` in `count` processes at the same time, as as many workstations,
// each given its number from 0 and ending with what it returns; expects every
// one to end with 0, and says `failure` of one that does not.
void expectEveryWorkstationEndsWell(int count, const std::function<int(int)>& work, const char* failure);
