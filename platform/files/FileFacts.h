#pragma once

// What a process knows of a record file without reading it (highest id, last
// date, whether the keys are in order), kept beside the data and shared between
// workstations. Used by the record routines (core/URECORD.h) and the numbering.
// Example to copy: core/UGLOBALI_NUMERAZIONE.cpp.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace files {

// Facts about a record file that otherwise take a scan of the whole file: its
// highest id, its last date, and whether its records keep their key order
// (`inOrder`, and `inSecondOrder` for a file with a second key: a register's
// numbers and dates). The record routines bisect a file only while it is known
// to be in order.
//
// A writer keeps them, under the file's marker, right after the unit that wrote
// the file committed, with the identity the file then has (size, modification
// time, inode): for itself in a file of its temporary folder, and for every
// other workstation in the folder FATTI of the journal folder, one small file a
// data file. A reader uses its own while the data file keeps their identity, else
// the shared ones when the file has theirs; only when neither matches (the file
// was written by a program that keeps no facts, or the facts were lost) does it
// scan the file. Both are caches, written without fdatasync: one damaged, cut
// short or of another file is ignored, and costs a scan.
struct FileFacts {
    std::int32_t maxId = 0;
    double lastDate = 0;
    bool inOrder = true;
    bool inSecondOrder = true;
};

// Where this workstation's facts are kept (empty: in memory only); the facts
// learnt and not yet saved go to the file set before.
void setFactsFile(const QString& path);

// The facts of the data file, computed by `scan` when the kept ones are unknown or
// stale, and then kept. `scan(false)` scans the file on the disk; `scan(true)` the
// file as the current unit sees it, asked for when the unit changed the file
// without noting its facts. Inside a unit, the facts the unit noted come first.
FileFacts factsOf(const QString& path, const std::function<FileFacts(bool inUnit)>& scan);

// The facts kept for the file as it is (as the current unit sees it), with no
// scan: none when only a scan would tell them.
std::optional<FileFacts> knownFacts(const QString& path);

// The facts of the file as the current unit leaves it; kept and shared with the
// file's identity once the unit has committed (forgotten if it is undone). This
// workstation's file of facts is saved after the unit's markers are released.
void noteFacts(const QString& path, const FileFacts& facts);

} // namespace files
