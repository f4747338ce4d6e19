#include "WorkFiles.h"

#include "FileError.h"
#include "Owner.h"
#include "Paths.h"
#include "UnitOfWork.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WorkFiles.h"
#include "detail/WriteJournal.h"
#include "detail/WriteSteps.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString g_workFolder; // with its final separator, so that a sibling's name is no match

// A work file up to this size that already holds the new bytes is left as it is
// (a list of a few lines written again as it was): comparing costs less than a
// new file, and a large work file is never read.
constexpr std::size_t kComparedSize = 64 * 1024;
constexpr std::size_t kGathered = 1024 * 1024;

// What this process last wrote to each small work file, with the file's stamp
// right after: while the file keeps that stamp, new bytes that differ from these
// are written without a read of the disk (a trace rewritten for every document).
// That they are the same is trusted only of a file not written in these very
// moments, whose stamp could hide a write of the same size.
struct Written {
    std::int64_t mtimeNs = 0;
    std::int64_t inode = 0;
    std::string bytes;
};
std::map<QString, Written>& lastWritten()
{
    static std::map<QString, Written> written;
    return written;
}

bool sameBytes(std::string_view bytes, const std::vector<std::string_view>& pieces)
{
    std::size_t at = 0;
    for (const std::string_view piece : pieces) {
        if (bytes.compare(at, piece.size(), piece) != 0)
            return false;
        at += piece.size();
    }
    return true;
}

std::int64_t stampTime(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void remember(const QString& path, const struct stat& st, const std::vector<std::string_view>& pieces)
{
    Written& w = lastWritten()[path];
    w.mtimeNs = stampTime(st);
    w.inode = static_cast<std::int64_t>(st.st_ino);
    w.bytes.clear();
    for (const std::string_view piece : pieces)
        w.bytes += piece;
}

// Whether the work file (of that stat, the size of the pieces) holds the pieces'
// bytes already: read from the disk, unless what this process wrote to it last
// tells (above).
bool holdsAlready(const QString& path, const struct stat& st, const std::vector<std::string_view>& pieces,
                  std::size_t size)
{
    const std::int64_t mtimeNs = stampTime(st);
    const auto known = lastWritten().find(path);
    if (known != lastWritten().end() && known->second.bytes.size() == size
        && known->second.inode == static_cast<std::int64_t>(st.st_ino) && known->second.mtimeNs == mtimeNs) {
        if (!sameBytes(known->second.bytes, pieces))
            return false;
        if (!writtenJustNow(mtimeNs))
            return true;
    }
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string disk(size, '\0');
    bool same = true;
    try {
        readAllAt(fd, disk.data(), size, 0, path);
    } catch (const FileError&) {
        same = false;
    }
    ::close(fd);
    same = same && sameBytes(disk, pieces);
    if (same)
        remember(path, st, pieces);
    return same;
}

// The new file takes the work file's name. Renamed over an existing file, ext4
// would allocate the new file's blocks and send them to the disk at once (its
// guard for programs that replace a file without flushing it), and the old
// file's blocks, freed at the commit, would then wait for the disk (a discard,
// where the disk is mounted so): a trace or a list rewritten many times in a row
// would wait on the disk every time. A work file is built anew from the data and
// read by this workstation only, so its bytes may wait for the ordinary
// write-back: the two names are swapped in one step, as atomic as a rename (at
// any moment the old file or the new one stands whole), and the old file, now
// under the temporary name, is the spare of the next write (below). Where the
// file system cannot swap, a plain rename.
void putInPlace(const QString& temp, const QString& path, bool exists)
{
    const QByteArray from = nativePath(temp);
    const QByteArray to = nativePath(path);
    if (exists && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return;
    if (::rename(from.constData(), to.constData()) != 0)
        throwErrno(path, QStringLiteral("rename"));
}

} // namespace

void setWorkFolder(const QString& folder)
{
    g_workFolder = folder.isEmpty() ? QString() : joinPath(folder, QString());
}

const QString& workFolder()
{
    return g_workFolder;
}

bool isWorkFile(const QString& path)
{
    return !g_workFolder.isEmpty() && path.startsWith(g_workFolder);
}

QString spareOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/')) + 1;
    return path.left(slash) + QLatin1Char('.') + path.mid(slash) + QStringLiteral(".~new") + thisProcess().token();
}

void replaceWorkFile(const QString& path, const std::vector<std::string_view>& pieces)
{
    if (!UnitOfWork::open()) {
        // A change of its own: written now, straight from the caller's bytes.
        UnitOfWork unit;
        writeWorkFile(path, pieces, true);
        unit.commit();
        return;
    }
    UnitOfWork unit; // joins the open one; its commit throws when the work was given up
    if (UnitOfWork::active()) {
        CachedFile* c = UnitFiles::cachedFile(path);
        if (!c) {
            CachedFile file;
            file.firstStamp = stampOf(path);
            file.existedOnDisk = file.firstStamp.exists;
            c = &UnitFiles::addCachedFile(path, std::move(file));
        }
        // What the unit knew of the old content is of no use any more.
        c->originalKept = true;
        c->original.clear();
        c->edits.clear();
        c->movingEdits = 0;
        c->patches.clear();
        c->probes.clear();
        c->writtenAnew = true;
        UnitFiles::markDirty(path, *c, true);
        c->base = 0;
        std::size_t size = 0;
        for (const std::string_view piece : pieces)
            size += piece.size();
        WindowBytes content; // the pieces may be views of the old content
        content.resize(size);
        std::size_t at = 0;
        for (const std::string_view piece : pieces) {
            if (!piece.empty())
                std::memcpy(content.data() + at, piece.data(), piece.size());
            at += piece.size();
        }
        c->current = std::move(content);
        c->existsNow = true;
    }
    unit.commit();
}

namespace {

// Writes the pieces to `fd` (the new file `temp`), short pieces (records kept
// apart) gathered into one write a block.
void writePieces(int fd, const QString& temp, const QString& path, const std::vector<std::string_view>& pieces)
{
    std::int64_t at = 0;
    std::string gathered;
    const auto write = [&](std::string_view bytes) {
        writeAllAt(fd, bytes.data(), bytes.size(), at, temp, QStringLiteral("write"), path);
        at += static_cast<std::int64_t>(bytes.size());
    };
    for (const std::string_view piece : pieces) {
        if (gathered.size() + piece.size() > kGathered && !gathered.empty()) {
            write(gathered);
            gathered.clear();
        }
        if (piece.size() >= kGathered) {
            write(piece);
            continue;
        }
        if (gathered.capacity() < kGathered)
            gathered.reserve(kGathered);
        gathered += piece;
    }
    if (!gathered.empty())
        write(gathered);
}

// Removes the new file of a write that did not take place.
struct TemporaryGuard {
    const QString& temp;
    bool armed = true;
    ~TemporaryGuard()
    {
        if (armed)
            ::unlink(nativePath(temp).constData());
    }
};

} // namespace

void writeWorkFile(const QString& path, const std::vector<std::string_view>& pieces, bool onlyChange)
{
    struct stat st;
    const bool exists = ::stat(nativePath(path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw FileError::folderInPlaceOfFile(path, QStringLiteral("write"));
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    if (exists && static_cast<std::size_t>(st.st_size) == size && size <= kComparedSize
        && holdsAlready(path, st, pieces, size))
        return;
    // The new content is written over the spare: the old file of the last write,
    // which the swap left under the temporary name. Its pages and blocks are
    // there already, and writing over them costs a quarter of a new file's
    // (8 MB: 0.3 against 1.3 ms). The only change of its unit: the swap of the
    // names is its commit point (before it the old file stands, after it the
    // new one), so nothing is noted in a journal, and no link keeps the old file.
    // A failure removes the spare; a crash leaves it to a start once its owner,
    // named in it, is dead (UnitOfWork::recoverInterrupted). In a unit, the
    // journal notes the spare, which a crash or an undo removes and the commit
    // keeps.
    const QString temp = spareOf(path);
    if (!onlyChange)
        WriteJournal::noteTemporary(temp, true);
    TemporaryGuard guard{temp, onlyChange};
    writeStep(temp, "create");
    const int fd = ::open(nativePath(temp).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throwErrno(temp, QStringLiteral("create"));
    struct stat written {};
    try {
        struct stat spare {};
        if (::fstat(fd, &spare) != 0)
            throwErrno(temp, QStringLiteral("create"));
        writeStep(temp, "write");
        writePieces(fd, temp, path, pieces);
        // the spare's older, longer content cut to the new size
        if (static_cast<std::size_t>(spare.st_size) > size && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
            throwErrno(temp, QStringLiteral("write"));
    } catch (...) {
        ::close(fd);
        throw;
    }
    // the stamp it keeps under the work file's name: for the journal, and a small
    // one's bytes remembered with it
    const bool stamped = (size <= kComparedSize || !onlyChange) && ::fstat(fd, &written) == 0;
    const bool remembered = stamped && size <= kComparedSize;
    lastWritten().erase(path);
    if (::close(fd) != 0)
        throwErrno(temp, QStringLiteral("close"));
    if (onlyChange) {
        writeStep(path, "rename");
        putInPlace(temp, path, exists);
        guard.armed = false;
        if (remembered)
            remember(path, written, pieces);
        return;
    }
    // The old file stays as a hard link until the commit point: a unit that fails
    // puts it back whole, and not a byte of it is read or copied.
    if (exists)
        WriteJournal::noteReplaceExisting(path);
    else
        WriteJournal::noteCreate(path);
    writeStep(path, "rename");
    putInPlace(temp, path, exists);
    if (remembered)
        remember(path, written, pieces); // undone, the old file has another inode
    if (stamped)
        WriteJournal::noteWritten(path, {true, written.st_size, stampTime(written),
                                         static_cast<std::int64_t>(written.st_ino)});
    else
        WriteJournal::noteWritten(path);
}

} // namespace files
