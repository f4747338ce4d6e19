#include "ProcessLock.h"

#include "FileError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace files {

namespace {

// A lock this process holds: the file it locks and the descriptor that holds it,
// never closed. A flock conflicts with every other open of the file, this
// process's own included, so a file already held is recognised and not locked again.
struct HeldLock {
    dev_t device;
    ino_t inode;
    int fd;
};

std::vector<HeldLock>& heldLocks()
{
    static std::vector<HeldLock> locks;
    return locks;
}

} // namespace

bool lockForThisProcess(const QString& lockFile)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throwErrno(lockFile, QStringLiteral("open"));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw FileError(lockFile, QStringLiteral("open"), err);
    }
    for (const HeldLock& h : heldLocks()) {
        if (h.device == st.st_dev && h.inode == st.st_ino) {
            ::close(fd);
            return true;
        }
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return false;
        throw FileError(lockFile, QStringLiteral("lock"), err);
    }
    heldLocks().push_back({st.st_dev, st.st_ino, fd});
    return true;
}

} // namespace files
