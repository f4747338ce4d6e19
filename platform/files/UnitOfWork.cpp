#include "UnitOfWork.h"

#include "FileError.h"
#include "IoStats.h"
#include "Paths.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace files {

// Writes the difference between a cached file's disk content and its new content
// (RecordFile.cpp).
void writeChanges(const QString& path, const CachedFile& file);

namespace {

struct Entry {
    char kind;          // A absent, S size, W overwritten bytes, R replaced (backup), T temporary, M marker
    QString path;
    std::int64_t number = 0;
    std::string bytes;  // W: the old bytes, kept in memory only without a journal file
    QString other;      // backup path of R
    std::int64_t blobOffset = -1; // W: where the old bytes are in the journal's byte file
    std::int64_t blobLength = 0;
};

// The journal of one unit: its lines (JOURNAL_<pid>_<n>.TXT) and, beside them, the
// old bytes of overwritten ranges (the same name with .BIN), written raw because
// a range can be large (the tail of a file whose records moved).
struct Journal {
    std::map<QString, CachedFile> cache;
    std::vector<QString> dirtyOrder; // files changed, in the order of their first change
    std::vector<std::function<void()>> finishers;
    std::vector<Entry> entries;
    std::set<QString> touched;
    bool rolledBack = false;
    int fd = -1;
    QString file;
    int blobFd = -1;
    QString blobFile;
    std::int64_t blobSize = 0;
};

Journal* g_journal = nullptr;
QString g_folder;
int g_journalCounter = 0;
int g_backupCounter = 0;

int g_failAt = 0;
int g_crashAt = 0;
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
            + QByteArray::number(static_cast<qlonglong>(e.blobOffset)) + ' '
            + QByteArray::number(static_cast<qlonglong>(e.blobLength));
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
    case 'M':
        return parts.size() == 2;
    case 'S':
        if (parts.size() != 3)
            return false;
        e.number = parts[2].toLongLong(&ok);
        return ok;
    case 'W': {
        if (parts.size() != 5)
            return false;
        bool ok2 = true, ok3 = true;
        e.number = parts[2].toLongLong(&ok);
        e.blobOffset = parts[3].toLongLong(&ok2);
        e.blobLength = parts[4].toLongLong(&ok3);
        return ok && ok2 && ok3;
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

std::string readBlob(const QString& blobFile, std::int64_t offset, std::int64_t length)
{
    std::string out(static_cast<std::size_t>(length), '\0');
    const int fd = ::open(native(blobFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::pread(fd, out.data(), out.size(), offset) != static_cast<ssize_t>(out.size())) {
        std::perror("undo read journal");
        out.clear();
    }
    if (fd >= 0)
        ::close(fd);
    return out;
}

void undo(const Entry& e, const QString& blobFile)
{
    const QByteArray p = native(e.path);
    switch (e.kind) {
    case 'A':
    case 'T':
    case 'M':
        ::unlink(p.constData());
        break;
    case 'S':
        if (::truncate(p.constData(), e.number) != 0)
            std::perror("undo truncate");
        break;
    case 'W': {
        const std::string bytes = e.blobOffset >= 0 ? readBlob(blobFile, e.blobOffset, e.blobLength) : e.bytes;
        if (e.blobOffset >= 0 && static_cast<std::int64_t>(bytes.size()) != e.blobLength)
            break; // the byte file is unreadable: leave the range as it is
        const int fd = ::open(p.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), e.number) != static_cast<ssize_t>(bytes.size()))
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
    // The lines go first: without them the byte file means nothing.
    if (j.fd >= 0) {
        ::close(j.fd);
        j.fd = -1;
    }
    if (!j.file.isEmpty()) {
        ::unlink(native(j.file).constData());
        j.file.clear();
    }
    if (j.blobFd >= 0) {
        ::close(j.blobFd);
        j.blobFd = -1;
    }
    if (!j.blobFile.isEmpty()) {
        ::unlink(native(j.blobFile).constData());
        j.blobFile.clear();
    }
    j.blobSize = 0;
}

void undoAll(Journal& j)
{
    j.cache.clear();
    j.dirtyOrder.clear();
    for (auto it = j.entries.rbegin(); it != j.entries.rend(); ++it) {
        // A lock marker of a running program is released by its owner when the
        // unit ends, and only if no one holds it still; only a crash removes it here.
        if (it->kind != 'M')
            undo(*it, j.blobFile);
    }
    j.entries.clear();
    j.touched.clear();
    closeJournalFile(j);
    j.rolledBack = true;
}

QString blobFileOf(const QString& journalFile)
{
    return journalFile.left(journalFile.size() - 4) + QStringLiteral(".BIN");
}

void writeAll(int fd, const char* data, std::size_t size, const QString& path)
{
    ioStats().bytesWritten += static_cast<std::int64_t>(size);
    ioStats().bytesWrittenPerFile[QStringLiteral("(journal)")] += static_cast<std::int64_t>(size);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            throwErrno(path, QStringLiteral("write journal"));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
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
        if (e.kind == 'W') {
            if (j->blobFd < 0) {
                j->blobFile = blobFileOf(j->file);
                j->blobFd = ::open(native(j->blobFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                if (j->blobFd < 0)
                    throwErrno(j->blobFile, QStringLiteral("write journal"));
            }
            writeAll(j->blobFd, e.bytes.data(), e.bytes.size(), j->blobFile);
            e.blobOffset = j->blobSize;
            e.blobLength = static_cast<std::int64_t>(e.bytes.size());
            j->blobSize += e.blobLength;
            std::string().swap(e.bytes); // the byte file keeps them
        }
        const QByteArray line = serialize(e);
        writeAll(j->fd, line.constData(), static_cast<std::size_t>(line.size()), j->file);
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
        std::vector<std::function<void()>> finishers;
        finishers.swap(g_journal->finishers);
        delete g_journal;
        g_journal = nullptr;
        for (auto& f : finishers) {
            try {
                f();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what()); // a destructor must not throw
            }
        }
    }
}

void UnitOfWork::commit()
{
    if (m_done)
        return;
    if (g_journal->rolledBack)
        throw FileError(QString(), QStringLiteral("commit"), 0,
                        QStringLiteral("the work was already undone after a failure"));
    if (!m_outermost) {
        m_done = true;
        return;
    }
    Journal& j = *g_journal;
    // Write what changed, file by file; a failure here rolls the journal back.
    const std::vector<QString> order = std::move(j.dirtyOrder);
    j.dirtyOrder.clear();
    for (const QString& path : order) {
        const auto it = j.cache.find(path);
        if (it != j.cache.end())
            writeChanges(path, it->second);
    }
    m_done = true;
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

CachedFile* UnitOfWork::cachedFile(const QString& path)
{
    if (!g_journal || g_journal->rolledBack)
        return nullptr;
    const auto it = g_journal->cache.find(path);
    return it == g_journal->cache.end() ? nullptr : &it->second;
}

CachedFile& UnitOfWork::addCachedFile(const QString& path, CachedFile file)
{
    if (!g_journal)
        throw std::logic_error("file cached outside a unit of work");
    return g_journal->cache[path] = std::move(file);
}

namespace {

// Undoes the edits, last first, on `content`, which holds the current content
// from byte `from` on.
void undoEdits(const std::vector<CachedFile::Edit>& edits, std::string& content, std::size_t from)
{
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        const std::size_t at = it->offset - from;
        switch (it->kind) {
        case CachedFile::Edit::Overwrite: content.replace(at, it->bytes.size(), it->bytes); break;
        case CachedFile::Edit::Insert: content.erase(at, it->length); break;
        case CachedFile::Edit::Erase: content.insert(at, it->bytes); break;
        }
    }
}

// Beyond this many moving edits a whole copy of the disk content costs less than
// playing them back.
constexpr int kMovingEditsLogged = 4;

void keepOriginal(CachedFile& file)
{
    file.original = file.diskContentFrom(0);
    file.edits.clear();
    file.movingEdits = 0;
    file.originalKept = true;
}

} // namespace

std::string CachedFile::diskContentFrom(std::size_t from) const
{
    if (originalKept)
        return original.substr(std::min(from, original.size()));
    std::string content = current.substr(std::min(from, current.size()));
    undoEdits(edits, content, from);
    return content;
}

void UnitOfWork::markDirty(const QString& path, CachedFile& file, bool appendOnly)
{
    if (g_journal && g_journal->rolledBack)
        throw FileError(path, QStringLiteral("write"), 0, QStringLiteral("the work was already undone after a failure"));
    if (!file.dirty) {
        file.dirty = true;
        file.pristineSize = file.current.size();
        g_journal->dirtyOrder.push_back(path);
    }
    if (!appendOnly && !file.originalKept)
        keepOriginal(file);
}

void UnitOfWork::markEdit(const QString& path, CachedFile& file, CachedFile::Edit edit)
{
    markDirty(path, file, true);
    if (file.originalKept)
        return;
    const bool moving = edit.kind == CachedFile::Edit::Erase
                        || (edit.kind == CachedFile::Edit::Insert && edit.offset < file.current.size());
    if (moving && file.movingEdits == kMovingEditsLogged) {
        keepOriginal(file); // the edit is not made yet: the disk content is found without it
        return;
    }
    if (edit.kind == CachedFile::Edit::Overwrite || edit.kind == CachedFile::Edit::Erase)
        edit.bytes.assign(file.current, edit.offset, edit.length);
    file.movingEdits += moving ? 1 : 0;
    file.edits.push_back(std::move(edit));
}

void UnitOfWork::onFinish(std::function<void()> action)
{
    if (g_journal)
        g_journal->finishers.push_back(std::move(action));
    else
        action();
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
    // Byte files whose lines are gone belong to units that committed.
    for (const QString& name : QDir(g_folder).entryList({QStringLiteral("JOURNAL_*.BIN")}, QDir::Files)) {
        const QString lines = joinPath(g_folder, name.left(name.size() - 4) + QStringLiteral(".TXT"));
        if (::access(native(lines).constData(), F_OK) != 0)
            ::unlink(native(joinPath(g_folder, name)).constData());
    }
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
        const QString blob = blobFileOf(path);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            undo(*it, blob);
        ::unlink(native(path).constData());
        ::unlink(native(blob).constData());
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

void UnitOfWork::noteMarker(const QString& markerPath)
{
    if (g_journal)
        record({'M', markerPath});
}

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
    g_failAt = 0;
    g_crashAt = 0;
    g_steps = 0;
}

void FaultInjection::step(const QString& path, const char* operation)
{
    ++g_steps;
    if (g_crashAt > 0 && g_steps == g_crashAt)
        ::_exit(3);
    if (g_failAt > 0 && g_steps == g_failAt)
        throw FileError(path, QString::fromLatin1(operation), EIO, QStringLiteral("simulated failure"));
}

} // namespace files
