#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QString>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// What a file looked like after a write: recovery undoes a file only while it is
// still as the interrupted unit left it.
struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const QString& path);
FileStamp stampOf(const struct stat& st); // of what a stat or fstat told
// Whether a file of that modification time may still be in the middle of a
// write that its stamp does not show yet: one written in these very moments.
bool writtenJustNow(std::int64_t mtimeNs);

// One line of an undo journal.
struct JournalEntry {
    enum Kind : char {
        Absent = 'A',      // the file did not exist: undone by deleting it
        Size = 'S',        // the file's size before it grew or shrank
        Write = 'W',       // bytes about to be overwritten, kept in the byte file
        Replaced = 'R',    // the file about to be replaced, kept as a hard link `other`
        Temporary = 'T',   // a file the unit creates and always deletes
        Marker = 'M',      // a lock marker about to be created
        Stamp = 'F',       // the file as a completed write left it
        Commit = 'C',      // the commit point: nothing of the journal is undone any more
        Undone = 'U',      // every change was undone: nothing is left to do
        SharedDone = 'D',  // another workstation undid the changes of the shared data
        Playing = 'P',     // playback began: the files may already be partly restored
        Shift = 'H',       // a tail about to be shifted in place (TailShift.h)
        Rename = 'N',      // a file the unit wrote, renamed to `other` once the unit is committed
    };
    char kind = Absent;
    QString path;
    bool local = false;             // outside the data folder: a file of the owner's workstation
    std::int64_t number = 0;        // S: size; W: offset; H: the first byte that moves or is erased
    std::int64_t shift = 0;         // H: bytes inserted (> 0) or erased (< 0) there
    std::int64_t oldSize = 0;       // H: the size before
    std::int64_t chunk = 0;         // H: the bytes moved by one write
    std::int64_t blobOffset = -1;   // W, H: where the old bytes are in the byte file (H: the erased
                                    // bytes, then a hash of each chunk of the old tail)
    std::int64_t blobLength = 0;
    std::uint64_t blobHash = 0;
    std::string bytes;              // W: the old bytes while they are kept in memory
    QString other;                  // R: the backup link; N: the name the file takes
    bool keptAtCommit = false;      // T: not removed by the commit (never written to the disk)
    FileStamp stamp;                // F
};

std::uint64_t journalHash(const char* data, std::size_t size);

// The journal of one unit (or of the markers of one process) on the disk: a text
// file of checksummed lines, and beside it a byte file with the old bytes of the
// overwritten ranges. Paths inside the data folder are written relative to it, so
// that any workstation can play the journal back wherever it mounts the folder.
class JournalFile {
public:
    JournalFile() = default;
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Creates <folder>/<name>.GIO exclusively, locked with flock, with its header.
    void create(const QString& folder, const QString& name, const QString& description);
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // Notes that the playback of the journal begins, by rewriting its header in
    // place (no room needed on a full disk); false when it could not.
    bool markPlaying();

    // Writes the line (and, for W, the old bytes); throws FileError when it fails.
    void append(JournalEntry& entry);
    // A line that may wait for the next one (a file's stamp after its write): both
    // go in one write. A crash before it leaves the journal as a crash right
    // after the write it follows.
    void appendLater(const JournalEntry& entry);
    // The same with the old bytes of a W entry given where they stand, not in the entry.
    void append(JournalEntry& entry, std::string_view oldBytes);
    // Entries without old bytes, their lines in one write.
    void appendAll(const std::vector<JournalEntry>& entries);
    // W entries, each with its old bytes: the bytes in one write of the byte file,
    // the lines in one write of the journal.
    void appendWrites(std::vector<JournalEntry>& entries, const std::vector<std::string_view>& oldBytes);
    // Sets the journal's modification time to now, its content untouched.
    void touch();
    // Empties the journal but for its header (a marker journal that holds nothing).
    void clear();
    // Deletes the journal (closed or not); false when it could not. It is closed
    // either way.
    bool remove();
    // Closes it and leaves it on the disk.
    void close();

    static QString blobPathOf(const QString& journalPath);

private:
    void writeLine(const QByteArray& content);
    // Lines already checksummed, one after the other, in one write.
    void writeLines(const QByteArray& lines);
    // Bytes at the end of the byte file (created at the first); where they start.
    std::int64_t keep(std::string_view bytes);

    QString m_path;
    QString m_description;
    int m_fd = -1;
    int m_blobFd = -1;
    std::int64_t m_size = 0;
    QByteArray m_later; // lines checksummed, written before the next line
    std::int64_t m_headerSize = 0;
    bool m_tailCut = false; // a failed write may have left part of a line past m_size
    std::int64_t m_blobSize = 0;
    bool m_hasBlob = false; // its byte file was created, whether still open or not
};

// A journal read back for recovery. A damaged journal (a whole line that fails its
// checksum, a byte file that does not match) is never played.
struct ParsedJournal {
    bool damaged = false;
    QString damage;           // what is wrong with it
    QString description;      // the operation, as the unit named it
    std::vector<JournalEntry> entries;
    bool committed = false;
    bool undone = false;
    bool sharedDone = false;
    bool playing = false;
};
ParsedJournal readJournal(const QString& path);

// Adds a line of one of the kinds without a path (C, U, D, P) to a journal that
// is read back, not written by its unit; false when it could not.
bool appendMark(const QString& path, char kind);

// Notes that the playback of a journal read back begins: its header rewritten in
// place when it has the state of the playback, else a P line; false when it could
// not.
bool markPlaying(const QString& path);

// The data folder that journal paths are relative to.
void setJournalDataRoot(const QString& root);
const QString& journalDataRoot();

// Reads the old bytes of a W or H entry from the byte file (or memory); false when
// they cannot be read or do not match their checksum.
bool oldBytesOf(const JournalEntry& e, const QString& journalPath, std::string& out, QString& error);

} // namespace files
