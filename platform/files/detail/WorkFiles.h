#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

#include <string_view>
#include <vector>

namespace files {

// The temporary folder as files::setWorkFolder gave it, with its final
// separator; empty when none was given.
const QString& workFolder();

// Replaces a work file whole with the pieces, one after the other. Alone, it is
// written at once; inside a unit of work it becomes the unit's content of the
// file, written at the unit's commit. Either way without reading the old file.
void replaceWorkFile(const QString& path, const std::vector<std::string_view>& pieces);

// Writes the pieces to the work file's spare (created when missing) and puts it
// in the old one's place (the names swapped where the file system can, else a
// rename): the old file becomes the spare of the next write. The journal notes
// the spare, so that a crash or an undo removes it, and the old file kept as a
// hard link, none of its bytes; when the file is the only change of its unit
// (`onlyChange`), nothing is noted: the swap is the unit's commit point.
void writeWorkFile(const QString& path, const std::vector<std::string_view>& pieces, bool onlyChange);

// The spare of a work file: `.<name>.~new<owner token>` beside it, the file its
// next write is written over, hidden from a user who picks an export up in the
// temporary folder. A start removes the spares of a process that is gone.
QString spareOf(const QString& path);

} // namespace files
