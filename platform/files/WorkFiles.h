#pragma once

// The work files of this workstation's temporary folder (lists, their CSV, the
// lines being edited), written without the journal's copy of their old content.
// Set once at start by core/UGLOBALI_CARTELLE.cpp, the example.

#include <QString>

namespace files {

// The work files of this workstation's temporary folder (a list's rows, its CSV,
// the lines of the document being edited) are built anew from the data each
// time, and no other workstation reads them. A work file rewritten whole is
// written once, to a new file that takes the old one's name in one step (the
// two names swapped, so that ext4 does not send the new file to the disk at
// once, as it does for a rename over an existing file): its old content is
// neither read into the unit nor copied into the journal, which keeps the old
// file as a hard link until the commit point. A unit that fails leaves the old
// work file whole. The old file then stays under the new file's name, a spare
// that the next write of the work file writes over in place. A work file that
// is all its unit changes (a list saved on its own) needs no journal: the swap
// is the unit's commit point, the new file is removed should the write fail, and
// a crash before the swap leaves the old file whole and the new one for the
// next start to remove.

// The temporary folder of this workstation (empty: no file is a work file).
void setWorkFolder(const QString& folder);
// Whether the path names a file inside the temporary folder.
bool isWorkFile(const QString& path);

} // namespace files
