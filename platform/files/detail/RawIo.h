#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace files {

// An open file descriptor that closes itself.
struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
};

// A path as the system calls take it.
QByteArray nativePath(const QString& path);

// Reads the whole range at `offset`; throws FileError naming `path` when it fails
// or the file ends before it.
void readAllAt(int fd, char* data, std::size_t size, std::int64_t offset, const QString& path);

// Writes the whole range at `offset` (counted in the statistics under `countedAs`,
// the path when empty); throws FileError naming `path` and `operation` when it fails.
void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset, const QString& path,
                const QString& operation = QStringLiteral("write"), const QString& countedAs = QString());

} // namespace files
