#pragma once

// One program per temporary folder: the lock the main window takes at start
// (core/UPRINCIPALE.cpp, the one user and the example).

#include <QString>

namespace files {

// Takes an exclusive lock (flock) on the file, created when missing, and keeps it
// for the rest of this process's life, so that a second program started on the
// same folder can tell that it is not alone. True when this process holds it,
// taken now or by an earlier call (also through another spelling of the path);
// false when another process holds it. Throws FileError when the file cannot be
// opened or locked. Programs this process starts do not inherit it.
bool lockForThisProcess(const QString& lockFile);

} // namespace files
