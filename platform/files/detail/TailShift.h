#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace files {

struct CachedFile;
struct JournalEntry;

// A file whose change from its first difference on is one run of records inserted
// or erased has its tail shifted where it stands, chunk by chunk: each byte of the
// tail written once, from the unit's window, and nothing of the old tail kept in
// the journal but a hash of each chunk (and the erased records). False, and
// nothing written, when the change is of another kind or a shift would write no
// less than a rewrite.
bool shiftTail(const QString& path, const CachedFile& file);

// Undoes a shift (a JournalEntry::Shift, `blob` its bytes kept in the journal)
// wherever a kill stopped it, or an undo of it: the hashes tell which chunks
// stand at their new place. Played again it ends the same. Returns what failed.
QString undoShift(const JournalEntry& e, const std::string& blob);

// When the unit's change of the file is one run of records inserted at byte
// `from`: the file's disk content from there on, as it stands in the unit's
// window after the run (no copy of it). None for a change of another kind.
std::optional<std::string_view> oldTailAfterInsert(const CachedFile& file, std::size_t from);

// The hash kept of each chunk of the old tail.
std::uint64_t chunkHash(const char* data, std::size_t size);

} // namespace files
