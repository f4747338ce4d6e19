/*
 * Positional reads and writes that transfer the full size asked for or throw, with running counts
 * of the bytes moved. Both loops add to one process-wide set of counters before touching the disk,
 * so a transfer that fails is still counted in full. The counts per file and per folder grow only
 * while `watched` is set, which resetIoStats does.
 */
#include "detail/RawIo.h"

#include "FileError.h"
#include "IoStats.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace files {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

void readAllAt(int fd, char* data, std::size_t size, std::int64_t offset, const QString& path)
{
    ioStats().bytesRead += static_cast<std::int64_t>(size);
    ++ioStats().readCalls;
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(path, QStringLiteral("read"));
        }
        if (n == 0)
            throw FileError(path, QStringLiteral("read"), 0, QStringLiteral("lettura oltre la fine del file"));
        // A short read goes on where it stopped: 100 bytes asked at offset 40, with 60 returned,
        // leave 40 to read at offset 100.
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

Fd::~Fd()
{
    if (fd >= 0)
        ::close(fd);
}

void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset, const QString& path,
                const QString& operation, const QString& countedAs)
{
    countWritten(countedAs.isEmpty() ? path : countedAs, static_cast<std::int64_t>(size));
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(path, operation);
        }
        // A write that takes nothing would repeat this loop for ever, so it ends as a full disk.
        if (n == 0)
            throw FileError(path, operation, ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

IoStats& ioStats()
{
    // never destroyed: what is cleaned up at the process's exit (a lock
    // holder's journal) still counts its reads
    static IoStats* stats = new IoStats;
    return *stats;
}

void resetIoStats()
{
    // The flag is set after this assignment, which replaces every field.
    ioStats() = IoStats{};
    ioStats().watched = true;
}

void countWholeRead(const QString& path)
{
    if (ioStats().watched)
        ++ioStats().readsPerFile[path];
}

void countWritten(const QString& path, std::int64_t bytes)
{
    ioStats().bytesWritten += bytes;
    if (ioStats().watched)
        ioStats().bytesWrittenPerFile[path] += bytes;
}

void countListing(const QString& folder)
{
    if (ioStats().watched)
        ++ioStats().listingsPerFolder[folder];
}

} // namespace files
