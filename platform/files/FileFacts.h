#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace files {

// Facts about a record file that otherwise take a scan of the whole file: its
// highest id, its last date, and whether its records keep their key order
// (`inOrder`, and `inSecondOrder` for a file with a second key: a register's
// numbers and dates). The record routines bisect a file only while it is known
// to be in order.
//
// They are kept per workstation in a file of the temporary folder, each with the
// identity of the data file they were computed on (size, modification time,
// inode), and used only while the data file still has that identity: another
// workstation may have written it since. A stale or unknown entry costs one scan.
struct FileFacts {
    std::int32_t maxId = 0;
    double lastDate = 0;
    bool inOrder = true;
    bool inSecondOrder = true;
};

// Where the facts are kept (empty: in memory only).
void setFactsFile(const QString& path);

// The facts of the data file, computed by `scan` when the kept ones are unknown or
// stale, and then kept. `scan(false)` scans the file on the disk; `scan(true)` the
// file as the current unit sees it, asked for when the unit changed the file
// without noting its facts. Inside a unit, the facts the unit noted come first.
FileFacts factsOf(const QString& path, const std::function<FileFacts(bool inUnit)>& scan);

// The facts of the file as the current unit leaves it; kept with the file's
// identity once the unit has committed (forgotten if it is undone).
void noteFacts(const QString& path, const FileFacts& facts);

} // namespace files
