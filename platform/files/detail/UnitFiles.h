#pragma once

// Internal to the file layer: included only by its .cpp files.

#include "Journal.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

enum class EditKind : char { Overwrite, Insert, Erase };

// The bytes of a unit's window of a file, with room before and after them. An
// insert or an erase moves the bytes on its shorter side: the records of a
// back-dated document, inserted one by one near the start of a long window, do
// not move its tail each time. The memory comes from a few large blocks kept from
// one unit to the next, already touched, so a long window costs no fresh pages.
class WindowBytes {
public:
    WindowBytes() = default;
    ~WindowBytes();
    WindowBytes(WindowBytes&& other) noexcept;
    WindowBytes& operator=(WindowBytes&& other) noexcept;
    WindowBytes(const WindowBytes&) = delete;
    WindowBytes& operator=(const WindowBytes&) = delete;

    const char* data() const { return m_block.get() + m_lead; }
    char* data() { return m_block.get() + m_lead; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view view() const { return {data(), m_size}; }
    operator std::string_view() const { return view(); }
    std::string_view substr(std::size_t at, std::size_t n = std::string_view::npos) const
    {
        return view().substr(at, n);
    }

    // Room for `n` more bytes before the window, returned for the caller to fill.
    char* growFront(std::size_t n);
    // Sets the size; bytes added at the end are the caller's to fill.
    void resize(std::size_t n);
    // Keeps room for `n` bytes from the start of the window and `slack` more at
    // each side, so that a window read whole does not move again for its first
    // inserts.
    void reserve(std::size_t n, std::size_t slack);
    void assign(std::string_view bytes);
    void clear() { m_size = 0; }
    void insert(std::size_t at, const char* bytes, std::size_t n);
    void erase(std::size_t at, std::size_t n);
    void overwrite(std::size_t at, const char* bytes, std::size_t n);

    // The blocks kept from one unit to the next (for the tests).
    static std::size_t keptBlocks();

private:
    void move(std::size_t lead, std::size_t capacity);
    bool holds(const char* p) const;

    std::unique_ptr<char[]> m_block;
    std::size_t m_capacity = 0;
    std::size_t m_lead = 0; // where the window starts in the block
    std::size_t m_size = 0;
};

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
    WindowBytes current;        // the window as the unit sees it, from `base` to the end
    WindowBytes original;       // the window's content on the disk before the unit, once kept
    bool originalKept = false;  // else the disk content is current with `edits` undone
    std::vector<Edit> edits;    // in the order they were made; offsets in the file
    int movingEdits = 0;        // inserts before the end and erases among the edits
    std::size_t movedBytes = 0; // what playing the moving edits back would move
    std::size_t pristineSize = 0; // size on the disk before the unit (once dirty)
    // Records rewritten in place before the window (a stock lot's quantity), each
    // with its disk bytes and its new ones: a rewrite needs no window.
    struct Patch {
        std::string disk;
        std::string now;
    };
    std::map<std::size_t, Patch> patches;
    // Blocks of records read before the window, by their start, none overlapping
    // another: a bisection reads a block around each probe and ends inside the
    // last one, and no byte is read from the disk twice.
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
    WindowBytes diskContentFrom(std::size_t from) const;
    // The disk bytes [from, to) before the window into `out`: those of the blocks
    // read already copied, the rest read from `fd`.
    void readDisk(int fd, const QString& path, std::size_t from, std::size_t to, char* out) const;
};

// The names of a folder as one listing found them, each under its letters
// case-folded: where a name that does not stand as spelled stands in another case.
struct FolderListing {
    QHash<QString, QString> byFolded; // the first spelling listed of each
};

// The files the open unit of work has read or changed. The unit owns them: the
// record files change their content, and the unit writes what differs at its
// outermost commit.
struct UnitFiles {
    // The open unit's copy of the file; null outside a unit (or one already undone)
    // and for a file the unit has not opened.
    static CachedFile* cachedFile(const QString& path);
    static CachedFile& addCachedFile(const QString& path, CachedFile file);
    // Changes whenever a copy found may be gone: a new unit, an undo. While it
    // stays the same, a copy found once is still the unit's copy of its file.
    static std::uint64_t cacheGeneration();
    // Before a change of a file: keeps its disk content whole, to compare at commit.
    // An append keeps nothing: the disk content stays the start of the current one.
    static void markDirty(const QString& path, CachedFile& file, bool appendOnly = false);
    // Before an edit of the current content that `edit` describes (and can undo).
    static void markEdit(const QString& path, CachedFile& file, CachedFile::Edit edit);
    // Whether the file stands exactly as this process's last committed unit left it:
    // then nothing of another workstation's can be half written in it.
    static bool asWrittenHere(const QString& path, const FileStamp& stamp);
    // The file's stamp as the open unit's last write of it left it, taken when that
    // write was noted in the journal; else as the disk tells now.
    static FileStamp stampAfterWrite(const QString& path);
    // Right before a write of the file: the stamp noted after the last one is old.
    static void aboutToWrite(const QString& path);

    // The open unit's listing of a folder, made at the first name of it that did
    // not stand as spelled: the other names of the folder are looked up in it, not
    // listed again. Null outside a unit and before the folder's first listing.
    static const FolderListing* folderListing(const QString& folder);
    // Keeps the listing for the rest of the open unit; outside a unit, nothing.
    static void keepFolderListing(const QString& folder, FolderListing listing);
    // The path as the open unit found it spelled on the disk, or as it takes it
    // (ownName): null outside a unit and for a path not looked up yet.
    static const QString* resolvedName(const QString& path);
    static void keepResolvedName(const QString& path, const QString& resolved);
};

} // namespace files
