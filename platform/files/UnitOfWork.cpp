#include "UnitOfWork.h"

#include "FileError.h"
#include "Paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

struct Entry {
    char kind;          // A absent, S size, W overwritten bytes, R replaced (backup), T temporary
    QString path;
    std::int64_t number = 0;
    std::string bytes;
    QString other;      // backup path of R
};

struct Journal {
    std::vector<Entry> entries;
    std::set<QString> touched;
    bool rolledBack = false;
    int fd = -1;
    QString file;
};

Journal* g_journal = nullptr;
QString g_folder;
int g_journalCounter = 0;
int g_backupCounter = 0;

int g_failAt = 0;
int g_steps = 0;

QByteArray native(const QString& p) { return QFile::encodeName(p); }

QByteArray encodePath(const QString& p) { return p.toUtf8().toPercentEncoding("/"); }
QString decodePath(const QByteArray& b) { return QString::fromUtf8(QByteArray::fromPercentEncoding(b)); }

QByteArray serialize(const Entry& e)
{
    QByteArray line(1, e.kind);
    line += ' ';
    line += encodePath(e.path);
    switch (e.kind) {
    case 'S':
        line += ' ' + QByteArray::number(static_cast<qlonglong>(e.number));
        break;
    case 'W':
        line += ' ' + QByteArray::number(static_cast<qlonglong>(e.number)) + ' '
            + QByteArray(e.bytes.data(), static_cast<qsizetype>(e.bytes.size())).toHex();
        break;
    case 'R':
        line += ' ' + encodePath(e.other);
        break;
    default:
        break;
    }
    line += '\n';
    return line;
}

bool parse(const QByteArray& line, Entry& e)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 2 || parts[0].size() != 1)
        return false;
    e.kind = parts[0][0];
    e.path = decodePath(parts[1]);
    bool ok = true;
    switch (e.kind) {
    case 'A':
    case 'T':
        return parts.size() == 2;
    case 'S':
        if (parts.size() != 3)
            return false;
        e.number = parts[2].toLongLong(&ok);
        return ok;
    case 'W': {
        if (parts.size() != 4)
            return false;
        e.number = parts[2].toLongLong(&ok);
        const QByteArray raw = QByteArray::fromHex(parts[3]);
        e.bytes.assign(raw.constData(), static_cast<std::size_t>(raw.size()));
        return ok && raw.size() * 2 == parts[3].size();
    }
    case 'R':
        if (parts.size() != 3)
            return false;
        e.other = decodePath(parts[2]);
        return true;
    default:
        return false;
    }
}

void undo(const Entry& e)
{
    const QByteArray p = native(e.path);
    switch (e.kind) {
    case 'A':
    case 'T':
        ::unlink(p.constData());
        break;
    case 'S':
        if (::truncate(p.constData(), e.number) != 0)
            std::perror("undo truncate");
        break;
    case 'W': {
        const int fd = ::open(p.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::pwrite(fd, e.bytes.data(), e.bytes.size(), e.number) != static_cast<ssize_t>(e.bytes.size()))
            std::perror("undo write");
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case 'R':
        if (::access(native(e.other).constData(), F_OK) == 0) {
            if (::rename(native(e.other).constData(), p.constData()) != 0)
                std::perror("undo replace");
            // renaming a link onto another link of the same file does nothing
            ::unlink(native(e.other).constData());
        }
        break;
    default:
        break;
    }
}

void closeJournalFile(Journal& j)
{
    if (j.fd >= 0) {
        ::close(j.fd);
        j.fd = -1;
    }
    if (!j.file.isEmpty()) {
        ::unlink(native(j.file).constData());
        j.file.clear();
    }
}

void undoAll(Journal& j)
{
    for (auto it = j.entries.rbegin(); it != j.entries.rend(); ++it)
        undo(*it);
    j.entries.clear();
    j.touched.clear();
    closeJournalFile(j);
    j.rolledBack = true;
}

void record(Entry e)
{
    Journal* j = g_journal;
    if (!j)
        throw std::logic_error("file change outside a unit of work");
    if (!g_folder.isEmpty()) {
        if (j->fd < 0) {
            ensureFolderTree(g_folder);
            j->file = joinPath(g_folder, QStringLiteral("JOURNAL_%1_%2.TXT").arg(::getpid()).arg(++g_journalCounter));
            j->fd = ::open(native(j->file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (j->fd < 0) {
                const QString f = j->file;
                j->file.clear();
                throwErrno(f, QStringLiteral("write journal"));
            }
            ::flock(j->fd, LOCK_EX);
        }
        const QByteArray line = serialize(e);
        if (::write(j->fd, line.constData(), static_cast<size_t>(line.size())) != line.size())
            throwErrno(j->file, QStringLiteral("write journal"));
    }
    j->entries.push_back(std::move(e));
}

} // namespace

UnitOfWork::UnitOfWork()
{
    if (!g_journal) {
        g_journal = new Journal;
        m_outermost = true;
    }
}

UnitOfWork::~UnitOfWork()
{
    if (!m_done && !g_journal->rolledBack)
        undoAll(*g_journal);
    if (m_outermost) {
        closeJournalFile(*g_journal);
        delete g_journal;
        g_journal = nullptr;
    }
}

void UnitOfWork::commit()
{
    if (m_done)
        return;
    if (g_journal->rolledBack)
        throw FileError(QString(), QStringLiteral("commit"), 0,
                        QStringLiteral("the work was already undone after a failure"));
    m_done = true;
    if (!m_outermost)
        return;
    Journal& j = *g_journal;
    closeJournalFile(j); // the commit point: from here on nothing is undone
    for (const Entry& e : j.entries) {
        if (e.kind == 'R')
            ::unlink(native(e.other).constData());
        else if (e.kind == 'T')
            ::unlink(native(e.path).constData());
    }
    j.entries.clear();
}

void UnitOfWork::rollback()
{
    if (!g_journal->rolledBack)
        undoAll(*g_journal);
    m_done = true;
}

bool UnitOfWork::active()
{
    return g_journal != nullptr && !g_journal->rolledBack;
}

void UnitOfWork::setJournalFolder(const QString& folder)
{
    g_folder = folder;
}

QString UnitOfWork::journalFolder()
{
    return g_folder;
}

int UnitOfWork::recoverInterrupted()
{
    if (g_folder.isEmpty() || !folderExists(g_folder))
        return 0;
    int recovered = 0;
    const QStringList names = QDir(g_folder).entryList({QStringLiteral("JOURNAL_*.TXT")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = joinPath(g_folder, name);
        const int fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) { // its process is still running
            ::close(fd);
            continue;
        }
        QFile f;
        QByteArray content;
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            content = f.readAll();
        f.close();
        // Only whole lines count: a line cut by the crash was written before its
        // change started, so that change never happened.
        QList<QByteArray> lines = content.split('\n');
        lines.removeLast();
        std::vector<Entry> entries;
        for (const QByteArray& line : lines) {
            Entry e;
            if (parse(line, e))
                entries.push_back(std::move(e));
        }
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            undo(*it);
        ::unlink(native(path).constData());
        ::close(fd);
        ++recovered;
    }
    return recovered;
}

void UnitOfWork::noteCreate(const QString& path)
{
    if (!g_journal || g_journal->touched.count(path))
        return;
    g_journal->touched.insert(path);
    record({'A', path});
}

void UnitOfWork::noteResize(const QString& path, std::int64_t currentSize)
{
    if (g_journal && g_journal->touched.count(path))
        return;
    Entry e{'S', path, currentSize};
    record(std::move(e));
    g_journal->touched.insert(path);
}

void UnitOfWork::noteOverwrite(const QString& path, std::int64_t offset, std::string_view oldBytes)
{
    Entry e{'W', path, offset, std::string(oldBytes)};
    record(std::move(e));
}

void UnitOfWork::noteReplace(const QString& path, const QString& tempPath)
{
    if (::access(native(path).constData(), F_OK) != 0) {
        noteCreate(path);
        return;
    }
    const QString backup = path + QStringLiteral(".~undo%1_%2").arg(::getpid()).arg(++g_backupCounter);
    Entry e{'R', path, 0, {}, backup};
    record(std::move(e));
    g_journal->touched.insert(path);
    if (::link(native(path).constData(), native(backup).constData()) != 0) {
        // file systems without hard links: keep a copy instead
        copyFile(path, backup);
    }
    Q_UNUSED(tempPath);
}

void UnitOfWork::noteTemporary(const QString& tempPath)
{
    record({'T', tempPath});
}

void FaultInjection::failAtStep(int n)
{
    g_failAt = n;
    g_steps = 0;
}

int FaultInjection::stepsSoFar()
{
    return g_steps;
}

void FaultInjection::reset()
{
    g_failAt = 0;
    g_steps = 0;
}

void FaultInjection::step(const QString& path, const char* operation)
{
    ++g_steps;
    if (g_failAt > 0 && g_steps == g_failAt)
        throw FileError(path, QString::fromLatin1(operation), EIO, QStringLiteral("simulated failure"));
}

} // namespace files
