#pragma once

// The bytes the file layer read and wrote, counted for the benchmarks and the
// tests that check an operation reads a file once. Example to copy:
// tests/core/RecordRoutinesTest.cpp.

#include <QString>

#include <cstdint>
#include <map>

namespace files {

// What the file layer read from and wrote to the disk since the last reset,
// journals included: the benchmarks weigh operations with it.
struct IoStats {
    std::int64_t bytesRead = 0;
    std::int64_t readCalls = 0; // ranges read, each in as few system calls as the system allows
    std::int64_t bytesWritten = 0;
    std::map<QString, int> readsPerFile; // whole-file reads
    std::map<QString, std::int64_t> bytesWrittenPerFile;
    std::map<QString, int> listingsPerFolder; // folders read whole for their names
    // The counts by name are kept only once a watcher has reset the stats: a
    // session nobody watches grows no map with every file it reads.
    bool watched = false;
};

IoStats& ioStats();
// Starts the counts again, by name too.
void resetIoStats();

// The counts by name, where a watcher asked for them.
void countWholeRead(const QString& path);
void countWritten(const QString& path, std::int64_t bytes);
void countListing(const QString& folder);

} // namespace files
