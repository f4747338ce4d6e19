#pragma once

// The reference the benchmarks weigh the record routines against: reading a
// file from start to end through one reused block of a megabyte, as a plain
// copy reads it. No fresh memory is touched, so it is the cost of the bytes
// themselves.

#include "support/Misure.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace bench {

inline constexpr std::size_t kStreamBlock = 1 << 20;

// Reads the file whole through `block` and returns the bytes read.
inline std::int64_t streamFile(const QString& path, std::vector<char>& block)
{
    if (block.size() < kStreamBlock)
        block.resize(kStreamBlock);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;)
        total += n;
    ::close(fd);
    return total;
}

// The files of `paths` that stand sent to the disk, untimed, as a work file
// written seconds before stands in use: a floor that replaces them then frees
// blocks on the disk, as the program replacing its own does.
inline void writeBack(const QStringList& paths)
{
    for (const QString& path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
    }
}

// A floor's seconds: the quickest of three runs of `work`, each with the files
// `onDisk` (those it replaces) written back first, untimed.
inline double floorSeconds(const QStringList& onDisk, const std::function<void()>& work)
{
    double quickest = 0;
    for (int run = 0; run < 3; ++run) {
        writeBack(onDisk);
        const double s = seconds(work);
        quickest = run == 0 ? s : std::min(quickest, s);
    }
    return quickest;
}

// The bytes written as a new file beside `name`; its name.
inline QByteArray writeBeside(const QByteArray& name, const char* data, std::size_t size)
{
    const QByteArray fresh = name + ".~floor";
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();
    ::close(fd);
    return fresh;
}

// Writes the bytes as a new file renamed over `path`, as a work file is written.
inline void writeRenamed(const QString& path, const char* data, std::size_t size)
{
    const QByteArray name = QFile::encodeName(path);
    if (::rename(writeBeside(name, data, size).constData(), name.constData()) != 0)
        std::abort();
}

// Each record of a record file, decoded from one reused block of whole
// records: a floor's reading of the records a report must look at. A missing
// file holds none.
template <class R, class F>
void forEachRecord(const QString& path, std::vector<char>& block, F each)
{
    const std::size_t perBlock = kStreamBlock / sizeof(R);
    block.resize(perBlock * sizeof(R));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::size_t filled = 0;
    for (ssize_t n; (n = ::read(fd, block.data() + filled, block.size() - filled)) > 0;) {
        filled += static_cast<std::size_t>(n);
        const std::size_t whole = filled / sizeof(R);
        for (std::size_t i = 0; i < whole; ++i) {
            R r;
            std::memcpy(static_cast<void*>(&r), block.data() + i * sizeof(R), sizeof(R));
            each(r);
        }
        filled -= whole * sizeof(R);
        std::memmove(block.data(), block.data() + whole * sizeof(R), filled);
    }
    ::close(fd);
}

// Writes the bytes as a new file that takes the place of `path` as the program
// puts a work file in place: the two names swapped in one step (no flush of the
// new file, as a rename over an existing one makes ext4 start), the old file
// then removed.
inline void writeSwapped(const QString& path, const char* data, std::size_t size)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray fresh = writeBeside(name, data, size);
    if (::renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) == 0)
        ::unlink(fresh.constData());
    else if (::rename(fresh.constData(), name.constData()) != 0)
        std::abort();
}

template <class R>
void writeSwapped(const QString& path, const std::vector<R>& records)
{
    writeSwapped(path, reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R));
}

// The records as a work file (writeRenamed).
template <class R>
void writeRenamed(const QString& path, const std::vector<R>& records)
{
    writeRenamed(path, reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R));
}

} // namespace bench
