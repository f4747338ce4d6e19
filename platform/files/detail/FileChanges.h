#pragma once

// Internal to the file layer: included only by its .cpp files.

#include "Journal.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace files {

// What one committed unit changed of a file, as its journal told it: every byte
// from `from` on may have changed (appended, moved, erased, cut), and before it
// only the ranges `rewritten` (offset, length) were written over in place. The
// file had the identity `before` when the unit opened it and `after` once it was
// written. A reader that knows the file at `before` learns it at `after` by
// reading those bytes alone.
struct FileChange {
    FileStamp before;
    FileStamp after;
    std::int64_t from = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> rewritten;
};

// The change the committing unit made to the file, known from its journal; null
// when the unit did not change it, or changed it in a way that tells no range
// (created it, wrote a new file in its place). Valid in the unit's onCommit
// actions.
const FileChange* committedChange(const QString& path);

// The last changes this process's units committed to the file, oldest first.
const std::vector<FileChange>& changesMadeHere(const QString& path);

// The last changes the writers that keep facts shared for the file, oldest
// first, the newest ending at the identity the file had after it; empty when
// none are shared. Those ending at `to` are sought first.
std::vector<FileChange> sharedChanges(const QString& path, const FileStamp& to);

// The changes that lead from the file at `from` to the file at `to`, merged into
// one (its `before` is `from`, its `after` `to`); false when no chain of known
// changes leads there.
bool changeBetween(const QString& path, const FileStamp& from, const FileStamp& to, FileChange& merged);

} // namespace files
