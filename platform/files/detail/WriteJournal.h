#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace files {

struct FileStamp;

// The undo journal of the open unit of work, as its write-back fills it: before
// each change of a file what undoes it, and after it what the file then looks
// like, so that a recovery undoes a file only while it is still as the unit left
// it. Kept by the unit (UnitOfWork.cpp).
struct WriteJournal {
    // Before a change of a file:
    static void noteCreate(const QString& path);
    static void noteResize(const QString& path, std::int64_t currentSize);
    static void noteOverwrite(const QString& path, std::int64_t offset, std::string_view oldBytes);
    // Several ranges about to be rewritten, announced together (offset, old bytes).
    static void noteOverwrites(const QString& path, const std::vector<std::pair<std::int64_t, std::string_view>>& ranges);
    // A tail about to be shifted in place by `shift` bytes from `first` on
    // (TailShift.h); `kept`: the erased bytes and the hash of each chunk.
    static void noteShift(const QString& path, std::int64_t first, std::int64_t shift, std::int64_t oldSize,
                          std::int64_t chunk, std::string&& kept);
    // During a long change that one line announced: a recovery takes a file
    // changed soon after its journal's last write for the unit's own change, so
    // the journal's time is brought forward.
    static void stillWriting();
    // Keeps the current file (when it exists) under a backup name until commit.
    static void noteReplace(const QString& path);
    // The same for a file known to exist.
    static void noteReplaceExisting(const QString& path);
    // A file the unit creates or takes over, removed by an undo or a recovery;
    // by the commit too unless `keptAtCommit` (a work file's spare, WorkFiles.h).
    static void noteTemporary(const QString& tempPath, bool keptAtCommit = false);
    // ... and after it changed it: what the file now looks like (its stamp, when
    // the caller knows it).
    static void noteWritten(const QString& path);
    static void noteWritten(const QString& path, const FileStamp& stamp);
};

} // namespace files
