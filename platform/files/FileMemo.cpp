#include "FileMemo.h"

#include "UnitOfWork.h"
#include "detail/Journal.h"
#include "detail/UnitFiles.h"

namespace files {

std::optional<FileIdentity> memoIdentity(const QString& path)
{
    if (UnitOfWork::active()) {
        if (const CachedFile* c = UnitFiles::cachedFile(path); c && (c->dirty || !c->existsNow))
            return std::nullopt;
    }
    const FileStamp s = stampOf(path);
    if (!s.exists)
        return std::nullopt;
    return FileIdentity{s.size, s.mtimeNs, s.inode};
}

bool readWhileStill(const QString& path, const FileIdentity& identity)
{
    // A file written in these very moments may be written again within the same
    // tick of its clock, leaving the same identity: not even this process's
    // own write is kept until its time has passed.
    const FileStamp s = stampOf(path);
    return s.exists && FileIdentity{s.size, s.mtimeNs, s.inode} == identity && !writtenJustNow(s.mtimeNs);
}

} // namespace files
