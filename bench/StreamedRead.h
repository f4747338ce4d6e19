#pragma once

// The reference the benchmarks weigh the record routines against: reading a
// file from start to end through one reused block of a megabyte, as a plain
// copy reads it. No fresh memory is touched, so it is the cost of the bytes
// themselves.

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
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

} // namespace bench
