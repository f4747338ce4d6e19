#include "TempFolder.h"

#include "ScriptedDialogs.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UPRINCIPALE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Owner.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"
#include "platform/files/detail/HeldMarkers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>

TempFolder::TempFolder()
    : m_path(m_dir.path())
{
    CARTELLA_BASE = m_path;
    CARTELLA_TEMP = files::joinPath(m_path, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    CARTELLA_ANNO.clear();
    for (const QString& f : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        QDir().mkpath(f);
    files::UnitOfWork::setJournalFolder(files::joinPath(m_path, QStringLiteral("GIORNALE")), m_path);
    files::setFactsFile(files::joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
}

QString TempFolder::file(const QString& relative) const
{
    return files::joinPath(m_path, relative);
}

void TempFolder::startProgram() const
{
    const QString cwd = QDir::currentPath();
    const QByteArray temp = qgetenv("TORVENAL_TEMP");
    const bool tempSet = qEnvironmentVariableIsSet("TORVENAL_TEMP");
    const bool accesso = ACCESSO_OK; // the user logged in stays so: the login is not this step's
    QDir::setCurrent(m_path);
    qputenv("TORVENAL_TEMP", QFile::encodeName(CARTELLA_TEMP));
    {
        TFPRINCIPALE finestra;
        EXPECT_TRUE(finestra.FormCreate()) << "the program did not start on " << m_path.toStdString();
    }
    // the folder by the name the test knows it by, should the start have resolved a link
    CARTELLA_BASE = m_path;
    IMPOSTA_CARTELLE_DATI();
    ACCESSO_OK = accesso;
    QDir::setCurrent(cwd);
    if (tempSet)
        qputenv("TORVENAL_TEMP", temp);
    else
        qunsetenv("TORVENAL_TEMP");
}

QString fixturePath(const QString& relative)
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_FIXTURES"), relative);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QList<QByteArray> csvLines(const QString& path)
{
    QList<QByteArray> lines = readBytes(path).split('\n');
    EXPECT_EQ(lines.takeLast(), QByteArray()) << "every line ends with CR LF";
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        line.chop(1);
    }
    return lines;
}

QList<QByteArray> csvRows(const QString& path, QList<QByteArray>* header)
{
    const QList<QByteArray> lines = csvLines(path);
    if (header)
        *header = lines.mid(0, 2);
    return lines.mid(2);
}

void writeBytesFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

namespace {

// The spare this live process keeps of a work file, the old content its next
// rewrite writes over: the file layer's own, as its journal and facts are.
bool ownSpare(const QString& path)
{
    return path.endsWith(QStringLiteral(".~new") + files::thisProcess().token());
}

} // namespace

std::map<QString, QByteArray> folderSnapshot(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (!p.contains(QStringLiteral("/GIORNALE/")) && !p.endsWith(QStringLiteral("/ARCHIVI.FAT")) && !ownSpare(p))
            out[p] = readBytes(p);
    }
    return out;
}

void makeOld(const QString& path)
{
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

std::map<QString, QByteArray> dataFiles(const QString& folder)
{
    auto files = folderSnapshot(folder);
    std::erase_if(files, [](const auto& f) { return f.first.startsWith(CARTELLA_TEMP); });
    return files;
}

int writeStepsOf(const std::function<void()>& beforeWriting, const std::function<void()>& action)
{
    files::FaultInjection::reset();
    beforeWriting();
    action();
    const int steps = files::FaultInjection::stepsSoFar();
    files::FaultInjection::reset();
    return steps;
}

void expectEveryFailingStepLeavesTheFiles(const std::function<void()>& seed, const WritingOperation& operation,
                                          int minimumSteps)
{
    int steps = 0;
    {
        TempFolder trial;
        seed();
        const auto before = dataFiles(trial.path());
        steps = operation([] {});
        ASSERT_NE(dataFiles(trial.path()), before) << "the operation wrote";
    }
    ASSERT_GE(steps, minimumSteps);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        TempFolder folder;
        seed();
        const auto before = dataFiles(folder.path());
        MessageScript messages;
        messages.answer(ui::Button::Ok);
        operation([step] { files::FaultInjection::failAtStep(step); });
        EXPECT_EQ(messages.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(dataFiles(folder.path()), before);
    }
}

void expectAProcessKilledHalfWayIsUndoneAtTheNextStart(const QString& folder, const std::function<void()>& operation,
                                                       int step)
{
    const auto before = folderSnapshot(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::FaultInjection::crashAtStep(step);
        operation();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the crash happened half way";
    ASSERT_NE(folderSnapshot(folder), before);
    EXPECT_EQ(files::UnitOfWork::recoverInterrupted(), 1);
    EXPECT_EQ(folderSnapshot(folder), before);
}

std::map<QString, QByteArray> dataFilesInside(const QString& folder, WorkFiles workFiles)
{
    std::map<QString, QByteArray> out;
    for (auto& [path, bytes] : workFiles == WorkFiles::Compared ? folderSnapshot(folder) : dataFiles(folder))
        out[path.mid(folder.size())] = std::move(bytes);
    return out;
}

namespace {

// What no unit of work and no marker of a dead process may leave behind once
// the start is over (the journal of this live process's markers stays, so do
// the owner file its markers link, its spares of the work files, and the facts
// the writers share: a cache, whole or ignored).
std::string leftovers(const QString& folder)
{
    QStringList out;
    const QString own = QStringLiteral("/GIORNALE/") + files::thisProcess().token();
    const QString ownerFile = files::markerOwnerFile(QStringLiteral("/GIORNALE"), files::thisProcess());
    const QString facts = QStringLiteral("/GIORNALE/FATTI/");
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const bool journal = p.contains(QStringLiteral("/GIORNALE/")) && !p.contains(own) && !p.contains(facts);
        if (p.endsWith(ownerFile))
            continue;
        if (journal || (p.contains(QStringLiteral(".~")) && !ownSpare(p)) || p.endsWith(QLatin1Char('$')))
            out << p.mid(folder.size());
    }
    return out.join(QStringLiteral(", ")).toStdString();
}

// This process's own journal files (of the markers it took), which it holds
// open under its lock: they stay where they are while the folder is copied back.
bool ownJournal(const std::filesystem::path& path)
{
    return path.parent_path().filename() == "GIORNALE"
        && path.filename().string().starts_with(files::thisProcess().token().toStdString());
}

// The other files under the folder this process holds open, by their path inside it.
std::string openFilesInside(const QString& folder)
{
    QStringList out;
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (it.hasNext()) {
        const QString target = QFile::symLinkTarget(it.next());
        if (target.startsWith(inside) && !ownJournal(QFile::encodeName(target).toStdString()))
            out << target.mid(inside.size());
    }
    return out.join(QStringLiteral(", ")).toStdString();
}

// Whether the file `target` already holds what `source` does, with its times.
bool sameFile(const std::filesystem::path& source, const struct stat& st, const std::filesystem::path& target)
{
    struct stat now;
    if (::lstat(target.c_str(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_nlink != 1 || now.st_size != st.st_size
        || now.st_mtim.tv_sec != st.st_mtim.tv_sec || now.st_mtim.tv_nsec != st.st_mtim.tv_nsec
        || now.st_mode != st.st_mode)
        return false;
    return readBytes(QFile::decodeName(source.c_str())) == readBytes(QFile::decodeName(target.c_str()));
}

// Makes the folder `to` a copy of `from`: every file, link and folder with its
// permissions and times, files linked to each other linked again (`copied`
// maps a source inode to its copy), nothing beside them. A file that is already
// as in `from`, times and all, stays. This process's own journal files are
// neither copied nor removed.
void copyInside(const std::filesystem::path& from, const std::filesystem::path& to,
                std::map<ino_t, std::filesystem::path>& copied)
{
    for (const auto& entry : std::filesystem::directory_iterator(to)) {
        const bool inFrom = std::filesystem::exists(std::filesystem::symlink_status(from / entry.path().filename()));
        if (!inFrom && !ownJournal(entry.path()))
            std::filesystem::remove_all(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path target = to / entry.path().filename();
        struct stat st;
        if (ownJournal(entry.path()) || ::lstat(entry.path().c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (!std::filesystem::is_directory(std::filesystem::symlink_status(target))) {
                std::filesystem::remove_all(target);
                std::filesystem::create_directory(target);
            }
            copyInside(entry.path(), target, copied);
        } else if (st.st_nlink == 1 && sameFile(entry.path(), st, target)) {
            continue;
        } else {
            std::filesystem::remove_all(target);
            if (S_ISLNK(st.st_mode)) {
                std::filesystem::copy_symlink(entry.path(), target);
                continue; // a link's own times are not kept
            }
            if (const auto it = copied.find(st.st_ino); it != copied.end()) {
                std::filesystem::create_hard_link(it->second, target);
                continue;
            }
            std::filesystem::copy_file(entry.path(), target);
            if (st.st_nlink > 1)
                copied[st.st_ino] = target;
        }
        ::chmod(target.c_str(), st.st_mode & 07777);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, target.c_str(), times, 0);
    }
}

// The folder `to` made a copy of `from`, byte for byte, with the times of their
// files and folders (this process's own journal files stay as they are).
void copyFolder(const QString& from, const QString& to)
{
    std::map<ino_t, std::filesystem::path> copied;
    copyInside(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), copied);
}

// Seeds a fresh folder once, in this process: what the seed leaves in memory
// (the globals, the document being edited, the folders' paths) holds for each
// child, which inherits it. Then, for n = 1, 2, ..., runs `operation` in a child
// killed before its n-th file-system call that changes a file, each time in the
// folder as the seed left it, every file dated long ago (the work does not take
// one for a file being written now, and runs the same way at every try), and
// hands `afterEach` what the child left, until a child completes the operation.
// `seeded` sees the folder right after the seed. Returns the n of the complete
// run, or 0 after a failure.
int runKilledAtEveryCall(const std::function<void()>& seed, const std::function<bool()>& operation,
                         const std::function<void(const QString& folder)>& seeded,
                         const std::function<void(const QString& folder, int call, bool completed)>& afterEach)
{
    TempFolder folder;
    seed();
    seeded(folder.path());
    if (const std::string open = openFilesInside(folder.path()); !open.empty()) {
        ADD_FAILURE() << "the seed leaves files open, which a copy of the folder does not replace: " << open;
        return 0;
    }
    const QTemporaryDir copy;
    copyFolder(folder.path(), copy.path());
    QDirIterator it(copy.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        makeOld(it.next());
    for (int call = 1; call < 5000; ++call) {
        copyFolder(copy.path(), folder.path());
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "fork";
            return 0;
        }
        if (child == 0) {
            files::FaultInjection::killAtCall(call);
            const bool ok = operation();
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            ADD_FAILURE() << "the operation failed, killed before call " << call;
            return 0;
        }
        const bool completed = WEXITSTATUS(status) == 0;
        afterEach(folder.path(), call, completed);
        if (completed)
            return call;
    }
    ADD_FAILURE() << "the operation never completed";
    return 0;
}

// The start of the program after a kill: no problem told, nothing left behind.
void expectACleanStart(const QString& folder, int call)
{
    files::UnitOfWork::recoverInterrupted();
    EXPECT_TRUE(files::UnitOfWork::recoveryProblems().isEmpty())
        << "killed before call " << call << ": "
        << files::UnitOfWork::recoveryProblems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(leftovers(folder), "") << "killed before call " << call;
}

// The files of `state` that differ from both others.
QString filesNeitherAs(const std::map<QString, QByteArray>& state, const std::map<QString, QByteArray>& one,
                       const std::map<QString, QByteArray>& other)
{
    std::set<QString> paths;
    using State = const std::map<QString, QByteArray>*;
    for (State s : std::initializer_list<State>{&state, &one, &other})
        for (const auto& entry : *s)
            paths.insert(entry.first);
    const auto content = [](const std::map<QString, QByteArray>& s, const QString& path) {
        const auto it = s.find(path);
        return it == s.end() ? std::optional<QByteArray>() : std::optional<QByteArray>(it->second);
    };
    QStringList differ;
    for (const QString& path : paths) {
        const auto c = content(state, path);
        if (c != content(one, path) && c != content(other, path))
            differ << path;
    }
    return differ.join(QStringLiteral(", "));
}

} // namespace

int expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(const std::function<void()>& seed,
                                                      const std::function<bool()>& operation, WorkFiles workFiles)
{
    std::map<QString, QByteArray> before;
    std::vector<std::map<QString, QByteArray>> recovered; // after each kill and its start
    return runKilledAtEveryCall(
        seed, operation, [&](const QString& folder) { before = dataFilesInside(folder, workFiles); },
        [&](const QString& folder, int call, bool completed) {
            expectACleanStart(folder, call);
            const auto now = dataFilesInside(folder, workFiles);
            if (!completed) {
                recovered.push_back(now);
                return;
            }
            // Completed: the state after it, which every kill either reached or left untouched.
            EXPECT_NE(now, before) << "the operation writes";
            for (std::size_t i = 0; i < recovered.size(); ++i) {
                if (recovered[i] != before && recovered[i] != now)
                    ADD_FAILURE() << "killed before call " << i + 1 << ": neither before nor after, "
                                  << filesNeitherAs(recovered[i], before, now).toStdString();
            }
        });
}

int expectAKillAtEveryCallThenAStartAndARetryEndAsOneRun(const std::function<void()>& seed,
                                                          const std::function<bool()>& operation,
                                                          const std::function<void()>& start)
{
    std::map<QString, QByteArray> before;
    std::vector<std::map<QString, QByteArray>> retried; // after each kill, the start and the retry
    return runKilledAtEveryCall(
        seed, operation, [&](const QString& folder) { before = dataFilesInside(folder); },
        [&](const QString& folder, int call, bool completed) {
            // the next start and the retry, in a process of their own as a new
            // run of the program: this one stays as the seed left it
            const pid_t child = fork();
            if (child == 0) {
                files::UnitOfWork::recoverInterrupted();
                const bool clean = files::UnitOfWork::recoveryProblems().isEmpty();
                start();
                operation();
                _exit(clean ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "killed before call " << call << ": the start told of a problem, or the retry failed";
            expectACleanStart(folder, call);
            const auto now = dataFilesInside(folder);
            if (!completed) {
                retried.push_back(now);
                return;
            }
            EXPECT_NE(now, before) << "the operation writes";
            for (std::size_t i = 0; i < retried.size(); ++i) {
                if (retried[i] != now)
                    ADD_FAILURE() << "killed before call " << i + 1 << ", started and run again: not as one run, "
                                  << filesNeitherAs(retried[i], now, now).toStdString();
            }
        });
}

void expectEveryWorkstationEndsWell(int count, const std::function<int(int)>& work, const char* failure)
{
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork";
        if (child == 0)
            _exit(work(i));
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failure << ": status " << status;
    }
}
