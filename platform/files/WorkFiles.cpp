#include "WorkFiles.h"

#include "FileError.h"
#include "Paths.h"
#include "UnitOfWork.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WorkFiles.h"
#include "detail/WriteJournal.h"
#include "detail/WriteSteps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

QString g_workFolder; // with its final separator, so that a sibling's name is no match

} // namespace

void setWorkFolder(const QString& folder)
{
    g_workFolder = folder.isEmpty() ? QString() : joinPath(folder, QString());
}

bool isWorkFile(const QString& path)
{
    return !g_workFolder.isEmpty() && path.startsWith(g_workFolder);
}

void replaceWorkFile(const QString& path, const std::vector<std::string_view>& pieces)
{
    if (!UnitOfWork::open()) {
        // A change of its own: written now, straight from the caller's bytes.
        UnitOfWork unit;
        writeWorkFile(path, pieces);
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
        c->current.clear();
        for (const std::string_view piece : pieces)
            c->current.append(piece);
        c->existsNow = true;
    }
    unit.commit();
}

void writeWorkFile(const QString& path, const std::vector<std::string_view>& pieces)
{
    const QString temp = path + QStringLiteral(".~new%1").arg(::getpid());
    WriteJournal::noteTemporary(temp);
    writeStep(temp, "write");
    const int fd = ::open(nativePath(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throwErrno(temp, QStringLiteral("create"));
    try {
        std::int64_t at = 0;
        for (const std::string_view piece : pieces) {
            writeAllAt(fd, piece.data(), piece.size(), at, temp, QStringLiteral("write"), path);
            at += static_cast<std::int64_t>(piece.size());
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throwErrno(temp, QStringLiteral("close"));
    writeStep(path, "rename");
    if (::rename(nativePath(temp).constData(), nativePath(path).constData()) != 0) {
        if (errno == EISDIR)
            throw FileError::folderInPlaceOfFile(path, QStringLiteral("write"));
        throwErrno(path, QStringLiteral("rename"));
    }
}

std::vector<QString> workFilesLast(std::vector<QString> paths)
{
    std::stable_partition(paths.begin(), paths.end(), [](const QString& p) { return !isWorkFile(p); });
    return paths;
}

} // namespace files
