#pragma once

// RecordFile<T>: the data files of fixed-size records, read and written only
// inside a unit of work. Every record routine of core/ stands on it (URECORD.h,
// the UGLOBALI_* units, UKIT_ARCHIVIO.h). Example to copy: the table editor of
// core/UGLOBALI_TABELLE.cpp.

#include "UnitOfWork.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace files {

struct CachedFile;
struct FileStamp;
class WindowBytes;
enum class EditKind : char;

// A file of fixed-size records with no header: record k starts at k x record size.
//
// The file is opened for one operation and closed when the object goes. A size
// that is not a multiple of the record size is reported when the file is opened
// (FileError naming the file) and nothing is read or written.
//
// Every change belongs to the current UnitOfWork (one of its own when none is
// open): it is made to the unit's copy of the file, and the unit writes the
// difference when it commits, so an interruption leaves the old file or the new
// one, never a record lost or doubled. Within a unit each file is read from the
// disk once.
class RecordFileBase {
public:
    enum class IfMissing {
        Create,    // a missing file is created empty
        ReadEmpty, // a missing file reads as empty and is not created
        // Outside a unit, a file that does not open under the name given reads as
        // empty, with no look-up of its name in another letter case: for a caller
        // that looks up the folder's names itself when exists() says it is not there.
        ReadEmptyAsSpelled,
    };

    RecordFileBase(const QString& path, std::size_t recordSize, IfMissing ifMissing);
    ~RecordFileBase();
    RecordFileBase(const RecordFileBase&) = delete;
    RecordFileBase& operator=(const RecordFileBase&) = delete;

    const QString& path() const { return m_path; }
    std::size_t recordSize() const { return m_recordSize; }
    bool exists() const;
    std::int64_t count() const { return m_count; }

    void readRaw(std::int64_t index, void* record) const;
    // Records [from, to) into dst, in one read; inside a unit the unit's window
    // grows down to `from` and keeps them.
    void readRangeRaw(std::int64_t from, std::int64_t to, void* dst) const;
    // Inside a unit, records [from, to) (clipped to the file) before the unit's
    // window read in one read where none of their bytes was read yet, and kept
    // with the records the unit probed: the reads of them that follow ask the
    // disk nothing. For a search that knows where to look.
    void readAhead(std::int64_t from, std::int64_t to) const;
    // The same for several ranges [from, to) at once: those that lie close
    // together are read in one read, and of each only the records not read yet.
    // For a routine that knows beforehand the places it will look at.
    void readAhead(std::vector<std::pair<std::int64_t, std::int64_t>> ranges) const;
    // The whole file in one read.
    std::vector<char> readAllRaw() const;
    // The whole file in one read into dst, which holds count() x recordSize() bytes.
    void readAllInto(void* dst) const;
    // The unit's copy of the file, read from the disk the first time (a unit must
    // be open); valid until the next change of the file.
    std::string_view contentInUnit();
    // The file block by block through one buffer that is kept for the next scan:
    // `block` gets each run of whole records and returns false to stop. The file
    // as it is on the disk; with `asTheUnitSeesIt`, as the open unit sees it once
    // it changed it.
    void scanBlocks(const std::function<bool(const char* records, std::size_t count)>& block,
                    bool asTheUnitSeesIt = false) const;

    // The first record whose 32-bit integer at byte `offset` holds `value` (an id
    // at 0), as the open unit (if any) sees the file: its index, and its bytes
    // in `record`; none when no record holds it. What a scan of the file learns
    // is kept for the process as an index of value to records, valid while the
    // file keeps its size, modification time and inode: a look-up then reads the
    // record alone, and a file another workstation changed is indexed again.
    std::optional<std::int64_t> findFirstWith(std::size_t offset, std::int32_t value, void* record);
    // Every record that holds it, in file order: their indexes, and their bytes
    // one after the other in `records`.
    std::vector<std::int64_t> findAllWith(std::size_t offset, std::int32_t value, std::vector<char>& records);
    // The same by a text field (a ShortString<capacity> at byte `offset`, an
    // article's code): every record whose text, trimmed of blanks and controls
    // (code 32 or lower, and 0xA0) at both ends, is `text` so trimmed.
    std::vector<std::int64_t> findAllWithText(std::size_t offset, std::size_t capacity, std::string_view text,
                                              std::vector<char>& records);

    void writeRaw(std::int64_t index, const void* record);
    void appendRaw(const void* records, std::int64_t n = 1);
    void truncate(std::int64_t n);
    void insertRaw(std::int64_t index, const void* record);
    void removeAt(std::int64_t index);

    // Replaces the whole content with the pieces, written one after the other.
    // The pieces must be a whole number of records together.
    void replaceRaw(std::initializer_list<std::string_view> pieces);
    void replaceRaw(const std::vector<std::string_view>& pieces);

private:
    friend void removeDataFile(const QString& path);
    friend void replaceDataFile(const QString& path, std::string_view bytes, std::size_t recordSize);
    // The file on the disk as this object holds it open, for the index of its records (RecordIndex.cpp).
    friend int diskFdOf(const RecordFileBase& f);
    void openFd(bool create, bool mayStand = true);
    // Opens m_path as it exists on the disk; false when there is no such file.
    bool openExisting();
    void createInUnit();
    void reopen();
    void checkSize(std::int64_t bytes) const;
    // The unit's window of the file, grown down to byte `from` when it starts later;
    // `opened`: the file's stamp as it was opened, when known.
    CachedFile& loadIntoUnit(std::size_t from, const FileStamp* opened = nullptr);
    // The file on the disk, for the records before the unit's window.
    int diskFd() const;
    // The disk bytes of the record at `offset`, before the window: from the block
    // around it, read with its first probe.
    const char* probe(CachedFile& c, std::size_t offset) const;
    // The unit's copy of the file, a window of nothing at its end when it has none yet.
    CachedFile& unitCopy() const;
    // Records [from, to) before the unit's window: each run of them not read yet, in one read.
    void readUnread(std::int64_t from, std::int64_t to) const;
    // Rewrites one record before the unit's window without growing it; false
    // when the record lies in the window (or no unit is open).
    bool patchBeforeWindow(std::size_t offset, const void* record);
    void change(const std::function<void(WindowBytes&)>& edit, bool appendOnly = false);
    void edit(EditKind kind, std::int64_t index, std::int64_t n, const void* records);
    std::int64_t offsetOf(std::int64_t index) const;

    QString m_path;
    std::size_t m_recordSize;
    mutable int m_fd = -1;
    std::int64_t m_count = 0;
    // the unit's copy found last, while the unit's copies stay where they are
    mutable CachedFile* m_unitCopy = nullptr;
    mutable std::uint64_t m_unitCopyOf = 0;
};

// The records of a unit's copy of a file, read where they stand: no copy of the file.
template <class R>
class RecordsView {
public:
    explicit RecordsView(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    std::size_t size() const { return m_bytes.size() / sizeof(R); }
    bool empty() const { return m_bytes.empty(); }
    R operator[](std::size_t i) const
    {
        R r;
        std::memcpy(&r, m_bytes.data() + i * sizeof(R), sizeof(R));
        return r;
    }
    R back() const { return (*this)[size() - 1]; }

private:
    std::string_view m_bytes;
};

// Typed view of a record file; R is a record struct whose bytes are its disk image.
template <class R>
class RecordFile : public RecordFileBase {
    static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>);

public:
    explicit RecordFile(const QString& path, IfMissing ifMissing = IfMissing::Create)
        : RecordFileBase(path, sizeof(R), ifMissing)
    {
    }

    // The first record whose id (its first integer) is `id`, with its index.
    std::optional<std::pair<std::int64_t, R>> findById(std::int32_t id) { return findFirst(0, id); }

    // The first record whose integer at byte `offset` holds `value`, with its index.
    std::optional<std::pair<std::int64_t, R>> findFirst(std::size_t offset, std::int32_t value)
    {
        R r;
        const auto index = findFirstWith(offset, value, &r);
        if (!index)
            return std::nullopt;
        return std::make_pair(*index, r);
    }

    // Every record whose integer at byte `offset` holds `value`, in file order.
    std::vector<R> findAll(std::size_t offset, std::int32_t value)
    {
        std::vector<char> bytes;
        return recordsOf(findAllWith(offset, value, bytes).size(), bytes);
    }

    // Every record whose text field at byte `offset` (a ShortString<capacity>)
    // holds `text`, both trimmed of blanks and controls, in file order.
    std::vector<R> findAllByText(std::size_t offset, std::size_t capacity, std::string_view text)
    {
        std::vector<char> bytes;
        return recordsOf(findAllWithText(offset, capacity, text, bytes).size(), bytes);
    }

    // The n records whose bytes stand one after the other in `bytes`.
    static std::vector<R> recordsOf(std::size_t n, const std::vector<char>& bytes)
    {
        std::vector<R> out(n);
        if (!out.empty())
            std::memcpy(static_cast<void*>(out.data()), bytes.data(), n * sizeof(R));
        return out;
    }

    R read(std::int64_t index) const
    {
        R r;
        readRaw(index, &r);
        return r;
    }

    std::vector<R> readRange(std::int64_t from, std::int64_t to) const
    {
        std::vector<R> out(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from)));
        if (!out.empty())
            readRangeRaw(from, to, out.data());
        return out;
    }

    // The records as the current unit sees them, without copying the file; valid
    // until the next change of the file.
    RecordsView<R> view() { return RecordsView<R>(contentInUnit()); }

    // Each record of the file as it is on the disk, without keeping the file.
    template <class F>
    void forEachOnDisk(F each) const
    {
        scanBlocks([&](const char* records, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                each(recordAt(records, i));
            return true;
        });
    }

    // The records from the first as the open unit (if any) sees them, until `each`
    // returns false; without keeping the file unless the unit changed it.
    template <class F>
    void scan(F each) const
    {
        scanBlocks(
            [&](const char* records, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i) {
                    if (!each(recordAt(records, i)))
                        return false;
                }
                return true;
            },
            true);
    }

    // A record of a scanned block, where it stands: the block's storage comes from
    // the allocator and R is trivially copyable, so its bytes are an R (C++20).
    static const R& recordAt(const char* records, std::size_t i)
    {
        return *std::launder(reinterpret_cast<const R*>(records + i * sizeof(R)));
    }

    std::vector<R> readAll() const
    {
        std::vector<R> out(static_cast<std::size_t>(count()));
        if (!out.empty())
            readAllInto(out.data());
        return out;
    }

    void write(std::int64_t index, const R& r) { writeRaw(index, &r); }
    void append(const R& r) { appendRaw(&r, 1); }
    void insert(std::int64_t index, const R& r) { insertRaw(index, &r); }

    void replaceAll(const std::vector<R>& records)
    {
        replaceRaw({std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R))});
    }
};

// Deletes a data file as a change of the current unit of work (undone with it).
void removeDataFile(const QString& path);

// Reads a whole record file; a missing file is empty.
template <class R>
std::vector<R> readRecords(const QString& path)
{
    return RecordFile<R>(path, RecordFileBase::IfMissing::ReadEmpty).readAll();
}

// How readSmallFile found a file.
enum class SmallRead {
    Read,     // its bytes read whole
    Missing,  // nothing stands under the name as spelled
    Elsewise, // to be read through RecordFile, which says what is wrong with it
};

// Outside a unit of work, a file of up to 64 KB read whole as spelled, with no
// stat: opened and read until a read returns nothing (on a local disk, one read
// of its bytes and one of none): its bytes in `bytes`, valid until the
// thread's next call, a whole number of `recordSize` records. Elsewise inside
// a unit, for a larger file, a folder, a size that is no whole number of
// records or a failure. For a routine that reads thousands of small files.
SmallRead readSmallFile(const char* nativePath, std::size_t recordSize, std::string_view& bytes);
SmallRead readSmallFile(const QString& path, std::size_t recordSize, std::string_view& bytes);

// The same into `records`, whose memory serves the next file.
template <class R>
SmallRead readSmallRecords(const QString& path, std::vector<R>& records)
{
    static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>);
    std::string_view bytes;
    const SmallRead read = readSmallFile(path, sizeof(R), bytes);
    if (read == SmallRead::Read) {
        records.resize(bytes.size() / sizeof(R));
        if (!bytes.empty())
            std::memcpy(static_cast<void*>(records.data()), bytes.data(), bytes.size());
    }
    return read;
}

// The first record of each of many small files of one folder, read one file
// after another (the default line of every article, "12DSC.CDF" of DATI_GEN):
// the folder's path is made once while the folder stays the same, and a file
// is read by readSmallFile where it can be, else as RecordFile reads it.
class SmallRecordFiles {
public:
    // The first record of the file `name` (ASCII) of `folder` into `record`, of
    // `recordSize` bytes, as RecordFile(joinPath(folder, name),
    // IfMissing::ReadEmpty) reads it; false when the file is missing or empty.
    bool readFirst(const QString& folder, std::string_view name, void* record, std::size_t recordSize);

    template <class R>
    std::optional<R> first(const QString& folder, std::string_view name)
    {
        static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>);
        R r;
        if (!readFirst(folder, name, &r, sizeof(R)))
            return std::nullopt;
        return r;
    }

private:
    QString m_folder;
    bool m_known = false;
    std::string m_path; // the folder's path as the system takes it, with its separator, then the name
    std::size_t m_prefix = 0;
};

// Rewrites a whole data file with the bytes, as a change of the current unit of
// work (undone with it), whatever the file held before: a work file that another
// form left with records of another size is replaced, not refused. Where the old
// and the new content are records of `recordSize` bytes, each run of records that
// changed is written in one write, not each changed byte by a write of its own.
void replaceDataFile(const QString& path, std::string_view bytes, std::size_t recordSize = 1);

// The same with the pieces written one after the other.
void replaceDataFile(const QString& path, const std::vector<std::string_view>& pieces, std::size_t recordSize = 1);

// Rewrites a whole record file with the records (atomically).
template <class R>
void writeRecords(const QString& path, const std::vector<R>& records)
{
    replaceDataFile(path, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R)),
                    sizeof(R));
}

// The same with records written from where they stand, in the order of
// `elements`: each element itself (a deque of records) or the record `record`
// picks of it (a member of a row); no copy of them all is made.
template <class Elements, class Record = std::identity>
void writeRecordsOf(const QString& path, const Elements& elements, Record record = {})
{
    std::vector<std::string_view> pieces; // each run of records that stand together one piece
    for (const auto& e : elements) {
        const auto& r = std::invoke(record, e);
        const char* at = reinterpret_cast<const char*>(&r);
        if (!pieces.empty() && pieces.back().data() + pieces.back().size() == at)
            pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + sizeof r);
        else
            pieces.emplace_back(at, sizeof r);
    }
    replaceDataFile(path, pieces, sizeof(std::invoke(record, *std::begin(elements))));
}

// Records gathered one by one into runs of a megabyte or more: a list of tens of
// thousands of large records grows without moving those it holds nor making
// room for each, and is written whole run by run (writeRecordRuns), not copied
// into one block first.
template <class R>
class RecordRuns {
    static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>);

public:
    static constexpr std::size_t kPerRun = ((std::size_t(1) << 20) + sizeof(R) - 1) / sizeof(R);

    // Room for one record more, at the end; its bytes are the caller's to fill.
    R& append()
    {
        if (m_size == m_runs.size() * kPerRun)
            m_runs.push_back(std::make_unique_for_overwrite<R[]>(kPerRun));
        R& r = m_runs[m_size / kPerRun][m_size % kPerRun];
        ++m_size;
        return r;
    }
    // Gives back the last record.
    void dropLast() { --m_size; }

    std::size_t size() const { return m_size; }
    const R& operator[](std::size_t i) const { return m_runs[i / kPerRun][i % kPerRun]; }
    R& operator[](std::size_t i) { return m_runs[i / kPerRun][i % kPerRun]; }
    // The records from `from` to the end in the opposite order.
    void reverseFrom(std::size_t from)
    {
        for (std::size_t i = from, j = m_size; i + 1 < j; ++i, --j)
            std::swap((*this)[i], (*this)[j - 1]);
    }

    // The records' bytes, a piece for each run.
    std::vector<std::string_view> pieces() const
    {
        std::vector<std::string_view> out;
        for (std::size_t at = 0; at < m_size; at += kPerRun)
            out.emplace_back(reinterpret_cast<const char*>(m_runs[at / kPerRun].get()),
                             std::min(kPerRun, m_size - at) * sizeof(R));
        return out;
    }

private:
    std::vector<std::unique_ptr<R[]>> m_runs;
    std::size_t m_size = 0;
};

// Rewrites a whole record file with the records (atomically).
template <class R>
void writeRecordRuns(const QString& path, const RecordRuns<R>& records)
{
    replaceDataFile(path, records.pieces(), sizeof(R));
}

} // namespace files
