#pragma once

// Internal to the file layer: included only by its .cpp files.

#include "Journal.h"

#include <QString>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace files {

enum class EditKind : char { Overwrite, Insert, Erase };

// What a unit of work knows of one file it read or changed.
//
// The unit holds only a window of the file: from `base` to the end, as far down
// as its reads and changes reached (an append needs nothing of the file, an
// insert the records from its place on). Before `base` the file is the disk's,
// untouched by the unit, and read from the disk when asked for.
//
// The disk content is not copied when a unit changes a file: the edits made so
// far are logged instead, each with what undoes it, so that the disk content is
// the current one with the edits played backwards. Only a change of another kind
// (or too many records moved) keeps a copy of the disk content of the window.
struct CachedFile {
    struct Edit {
        EditKind kind;
        std::size_t offset;
        std::size_t length;
        std::string bytes; // the bytes an overwrite replaced or an erase took away
    };

    std::size_t recordSize = 1;
    std::size_t base = 0;       // where the window starts in the file (a record boundary)
    std::string current;        // the window as the unit sees it, from `base` to the end
    std::string original;       // the window's content on the disk before the unit, once kept
    bool originalKept = false;  // else the disk content is current with `edits` undone
    std::vector<Edit> edits;    // in the order they were made; offsets in the file
    int movingEdits = 0;        // inserts before the end and erases among the edits
    std::size_t pristineSize = 0; // size on the disk before the unit (once dirty)
    // Records rewritten in place before the window (a stock lot's quantity), each
    // with its disk bytes and its new ones: a rewrite needs no window.
    struct Patch {
        std::string disk;
        std::string now;
    };
    std::map<std::size_t, Patch> patches;
    // Records read before the window, kept so that none is read from the disk twice.
    std::map<std::size_t, std::string> probes;
    bool existedOnDisk = false;
    bool existsNow = false;
    bool dirty = false;
    FileStamp firstStamp;       // the file on the disk when the unit first opened it
    // A work file replaced whole (WorkFiles.h): written anew at the commit, the old
    // file kept by a link, so nothing of its disk content is needed (`originalKept`,
    // and no copy).
    bool writtenAnew = false;

    std::size_t size() const { return base + current.size(); }
    // The disk content from byte `from` on (at or after `base`; no edit may lie before it).
    std::string diskContentFrom(std::size_t from) const;
};

// The files the open unit of work has read or changed. The unit owns them: the
// record files change their content, and the unit writes what differs at its
// outermost commit.
struct UnitFiles {
    // The open unit's copy of the file; null outside a unit (or one already undone)
    // and for a file the unit has not opened.
    static CachedFile* cachedFile(const QString& path);
    static CachedFile& addCachedFile(const QString& path, CachedFile file);
    // Before a change of a file: keeps its disk content whole, to compare at commit.
    // An append keeps nothing: the disk content stays the start of the current one.
    static void markDirty(const QString& path, CachedFile& file, bool appendOnly = false);
    // Before an edit of the current content that `edit` describes (and can undo).
    static void markEdit(const QString& path, CachedFile& file, CachedFile::Edit edit);
    // Whether the file stands exactly as this process's last committed unit left it:
    // then nothing of another workstation's can be half written in it.
    static bool asWrittenHere(const QString& path, const FileStamp& stamp);
};

} // namespace files
