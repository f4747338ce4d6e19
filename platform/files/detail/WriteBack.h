#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

namespace files {

struct CachedFile;

// Writes the difference between a file's disk content and the content the unit
// gave it, as little as it can, each step first noted in the unit's journal.
// Called by the unit of work at its outermost commit for each file it changed;
// `onlyChange`: the file is all the unit changed (nothing in its journal yet).
void writeBack(const QString& path, const CachedFile& file, bool onlyChange = false);

} // namespace files
