#include "RecordFile.h"

#include "FileError.h"
#include "IoStats.h"
#include "Journal.h"
#include "Paths.h"
#include "UnitOfWork.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QByteArray native(const QString& p) { return QFile::encodeName(p); }

void readAllAt(int fd, char* data, std::size_t size, std::int64_t offset, const QString& path)
{
    ioStats().bytesRead += static_cast<std::int64_t>(size);
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(path, QStringLiteral("read"));
        }
        if (n == 0)
            throw FileError(path, QStringLiteral("read"), 0, QStringLiteral("read beyond end of file"));
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

// An open file descriptor that closes itself.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Writes the whole content `after` to a new file beside the old one and renames
// it over: every byte written once, the old file kept by the journal until commit.
void replaceWhole(const QString& path, std::string_view after)
{
    const QString temp = path + QStringLiteral(".~new%1").arg(::getpid());
    UnitOfWork::noteTemporary(temp);
    FaultInjection::step(temp, "write");
    Fd out;
    out.fd = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out.fd < 0)
        throwErrno(temp, QStringLiteral("create"));
    writeAllAt(out.fd, after.data(), after.size(), 0, temp);
    if (::close(out.fd) != 0) {
        out.fd = -1;
        throwErrno(temp, QStringLiteral("close"));
    }
    out.fd = -1;
    UnitOfWork::noteReplace(path, temp);
    FaultInjection::step(path, "rename");
    if (::rename(native(temp).constData(), native(path).constData()) != 0)
        throwErrno(path, QStringLiteral("rename"));
    UnitOfWork::noteWritten(path);
}

// When records moved, everything from the first difference on changes. Rewriting
// that tail in place writes the old tail into the journal and the new one into
// the file; a new file renamed over writes everything once. Whichever writes less.
bool tailInPlaceWritesLess(std::size_t first, std::size_t beforeSize, std::size_t afterSize)
{
    const std::size_t inPlace = (beforeSize - first) + (afterSize - first);
    return inPlace <= afterSize || afterSize < beforeSize / 2;
}

// Writes `after` over a file whose disk content is `before`, writing as little
// as it can, every write first noted in the journal of the current unit. Both
// views start at byte `base` of the file; `whole` gives the new content whole,
// should the file be better written anew.
void writeDifference(const QString& path, std::size_t rs, std::string_view before, std::string_view after, bool exists,
                     std::size_t base, const std::function<std::string_view()>& whole)
{
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t first = 0;
    if (before.data() == after.data())
        first = common; // only appended to: the start is the very same bytes
    while (first < common && before.compare(first, rs, after.substr(first, rs)) == 0)
        first += rs;
    if (exists && first == common && before.size() == after.size())
        return;

    if (first != before.size() && before.size() != after.size()
        && !tailInPlaceWritesLess(base + first, base + before.size(), base + after.size())) {
        replaceWhole(path, whole());
        return;
    }
    Fd f;
    if (!exists)
        UnitOfWork::noteCreate(path);
    f.fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (f.fd < 0)
        throwErrno(path, QStringLiteral("write")); // opened to write: a failure to write
    if (!exists)
        UnitOfWork::noteWritten(path);
    auto writeAt = [&](std::size_t offset, std::string_view data, const char* operation) {
        FaultInjection::step(path, operation);
        writeAllAt(f.fd, data.data(), data.size(), static_cast<std::int64_t>(base + offset), path);
        UnitOfWork::noteWritten(path);
    };

    if (first == before.size()) {
        // Only new records at the end: an append.
        if (after.size() == before.size())
            return;
        UnitOfWork::noteResize(path, static_cast<std::int64_t>(base + before.size()));
        writeAt(first, after.substr(first), "append");
    } else if (before.size() == after.size()) {
        // Records changed where they are: each run of changed records is rewritten
        // in place, its old bytes first kept in the journal.
        std::size_t i = first;
        while (i < before.size()) {
            if (before.compare(i, rs, after.substr(i, rs)) == 0) {
                i += rs;
                continue;
            }
            std::size_t end = i + rs;
            while (end < before.size() && before.compare(end, rs, after.substr(end, rs)) != 0)
                end += rs;
            UnitOfWork::noteOverwrite(path, static_cast<std::int64_t>(base + i), before.substr(i, end - i));
            writeAt(i, after.substr(i, end - i), "write");
            i = end;
        }
    } else {
        UnitOfWork::noteResize(path, static_cast<std::int64_t>(base + before.size()));
        UnitOfWork::noteOverwrite(path, static_cast<std::int64_t>(base + first), before.substr(first));
        if (after.size() > first)
            writeAt(first, after.substr(first), "write");
        if (after.size() < before.size()) {
            FaultInjection::step(path, "truncate");
            if (::ftruncate(f.fd, static_cast<off_t>(base + after.size())) != 0)
                throwErrno(path, QStringLiteral("truncate"));
            UnitOfWork::noteWritten(path);
        }
    }
}

// Writes the records rewritten in place (no record moved): each range whose bytes
// differ from the disk's, its disk bytes first kept in the journal.
void writeOverwrites(const QString& path, const CachedFile& file)
{
    std::map<std::size_t, std::string_view> disk; // the first overwrite of a range kept the disk bytes
    for (const CachedFile::Edit& e : file.edits) {
        if (e.kind == CachedFile::Edit::Overwrite && e.offset >= file.base && e.offset < file.pristineSize)
            disk.emplace(e.offset, std::string_view(e.bytes).substr(0, file.pristineSize - e.offset));
    }
    Fd f;
    for (const auto& [offset, old] : disk) {
        const std::string_view now = std::string_view(file.current).substr(offset - file.base, old.size());
        if (now == old)
            continue;
        if (f.fd < 0) {
            f.fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
            if (f.fd < 0)
                throwErrno(path, QStringLiteral("write"));
        }
        UnitOfWork::noteOverwrite(path, static_cast<std::int64_t>(offset), old);
        FaultInjection::step(path, "write");
        writeAllAt(f.fd, now.data(), now.size(), static_cast<std::int64_t>(offset), path);
        UnitOfWork::noteWritten(path);
    }
}

// Writes the records rewritten before the window, each after its disk bytes are
// in the journal.
void writePatches(const QString& path, const CachedFile& file)
{
    Fd f;
    for (const auto& [offset, p] : file.patches) {
        if (p.now == p.disk)
            continue;
        if (f.fd < 0) {
            f.fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
            if (f.fd < 0)
                throwErrno(path, QStringLiteral("write"));
        }
        UnitOfWork::noteOverwrite(path, static_cast<std::int64_t>(offset), p.disk);
        FaultInjection::step(path, "write");
        writeAllAt(f.fd, p.now.data(), p.now.size(), static_cast<std::int64_t>(offset), path);
        UnitOfWork::noteWritten(path);
    }
}

// The new content of a file whole: the disk's bytes before the unit's window,
// then the window.
std::string wholeContent(const QString& path, const CachedFile& file)
{
    std::string out(file.base, '\0');
    if (file.base > 0) {
        Fd f;
        f.fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
        if (f.fd < 0)
            throwErrno(path, QStringLiteral("read"));
        readAllAt(f.fd, out.data(), out.size(), 0, path);
    }
    for (const auto& [offset, p] : file.patches)
        out.replace(offset, p.now.size(), p.now);
    out += file.current;
    return out;
}

} // namespace

// Called by the unit of work at commit for each file it changed.
void writeChanges(const QString& path, const CachedFile& file)
{
    if (!file.existsNow) {
        if (file.existedOnDisk && ::access(native(path).constData(), F_OK) == 0) {
            UnitOfWork::noteReplace(path, QString());
            FaultInjection::step(path, "delete");
            if (::unlink(native(path).constData()) != 0)
                throwErrno(path, QStringLiteral("delete"));
            UnitOfWork::noteWritten(path);
        }
        return;
    }
    std::string built;
    const std::function<std::string_view()> whole = [&]() -> std::string_view {
        if (file.base == 0)
            return file.current; // the window is the whole file
        if (built.empty())
            built = wholeContent(path, file);
        return built;
    };
    writePatches(path, file);
    if (file.existedOnDisk && !file.originalKept) {
        if (file.movingEdits == 0) {
            // Records rewritten in place and records appended: just those are written.
            writeOverwrites(path, file);
            const std::string_view start = std::string_view(file.current).substr(0, file.pristineSize - file.base);
            writeDifference(path, file.recordSize, start, file.current, true, file.base, whole);
            return;
        }
        // Records moved: nothing before the first edit changed.
        std::size_t first = file.size();
        for (const CachedFile::Edit& e : file.edits)
            first = std::min(first, e.offset);
        first -= first % file.recordSize;
        if (!tailInPlaceWritesLess(first, file.pristineSize, file.size())) {
            replaceWhole(path, whole());
            return;
        }
        const std::string before = file.diskContentFrom(first);
        writeDifference(path, file.recordSize, before, std::string_view(file.current).substr(first - file.base), true,
                        first, whole);
        return;
    }
    const std::string_view before = file.existedOnDisk ? std::string_view(file.original) : std::string_view();
    writeDifference(path, file.recordSize, before, file.current, file.existedOnDisk, file.base, whole);
}

void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset, const QString& path,
                const QString& operation, const QString& countedAs)
{
    ioStats().bytesWritten += static_cast<std::int64_t>(size);
    ioStats().bytesWrittenPerFile[countedAs.isEmpty() ? path : countedAs] += static_cast<std::int64_t>(size);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(path, operation);
        }
        if (n == 0)
            throw FileError(path, operation, ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

IoStats& ioStats()
{
    static IoStats stats;
    return stats;
}

void resetIoStats()
{
    ioStats() = IoStats{};
}

RecordFileBase::RecordFileBase(const QString& path, std::size_t recordSize, IfMissing ifMissing)
    : m_path(resolveCase(path))
    , m_recordSize(recordSize)
{
    if (const CachedFile* c = UnitOfWork::cachedFile(m_path)) {
        m_count = static_cast<std::int64_t>(c->size() / m_recordSize);
        if (!c->existsNow && ifMissing == IfMissing::Create)
            createInUnit();
        return;
    }
    openFd(ifMissing == IfMissing::Create);
}

RecordFileBase::~RecordFileBase()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordFileBase::checkSize(std::int64_t bytes) const
{
    if (bytes % static_cast<std::int64_t>(m_recordSize) != 0) {
        throw FileError::damaged(m_path, QStringLiteral("open"),
                                 QStringLiteral("IL FILE %1 E` DANNEGGIATO: LA SUA LUNGHEZZA (%2 BYTE) NON E` UN "
                                                "MULTIPLO DEL RECORD DI %3 BYTE")
                                     .arg(m_path)
                                     .arg(static_cast<qlonglong>(bytes))
                                     .arg(m_recordSize));
    }
}

void RecordFileBase::openFd(bool create)
{
    m_fd = ::open(native(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno != ENOENT)
            throwErrno(m_path, QStringLiteral("open"));
        m_count = 0;
        if (create)
            createInUnit();
        return;
    }
    try {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            throwErrno(m_path, QStringLiteral("open"));
        // A folder opens for reading like a file; its size is no record count.
        if (S_ISDIR(st.st_mode))
            throw FileError::folderInPlaceOfFile(m_path, QStringLiteral("open"));
        checkSize(st.st_size);
        m_count = st.st_size / static_cast<off_t>(m_recordSize);
    } catch (...) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    // Inside a unit the file joins it now, with what it is on the disk as it was
    // opened: whatever the unit learns of it afterwards is of that file.
    if (UnitOfWork::active())
        loadIntoUnit(static_cast<std::size_t>(offsetOf(m_count)));
}

void RecordFileBase::createInUnit()
{
    // A missing file opened for writing is created empty, as a change of its own.
    change([](std::string&) {}, true);
}

bool RecordFileBase::exists() const
{
    if (const CachedFile* c = UnitOfWork::cachedFile(m_path))
        return c->existsNow;
    return m_fd >= 0;
}

std::int64_t RecordFileBase::offsetOf(std::int64_t index) const
{
    return index * static_cast<std::int64_t>(m_recordSize);
}

// ---- reading ----

int RecordFileBase::diskFd() const
{
    if (m_fd < 0) {
        m_fd = ::open(native(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throwErrno(m_path, QStringLiteral("read"));
    }
    return m_fd;
}

CachedFile& RecordFileBase::loadIntoUnit(std::size_t from)
{
    from -= from % m_recordSize;
    if (CachedFile* c = UnitOfWork::cachedFile(m_path)) {
        if (c->base > from) {
            // The window grows down: the bytes before it are the disk's, but for the
            // records the unit rewrote there, which become edits of the window.
            std::string before;
            before.reserve(c->base - from + c->current.size() + m_recordSize * 64);
            before.resize(c->base - from);
            // what was read there already is taken from the records kept, the rest read
            std::size_t at = from;
            const auto readTo = [&](std::size_t end) {
                if (end > at)
                    readAllAt(diskFd(), before.data() + (at - from), end - at, static_cast<std::int64_t>(at), m_path);
            };
            for (auto it = c->probes.lower_bound(from); it != c->probes.end() && it->first < c->base; ++it) {
                readTo(it->first);
                before.replace(it->first - from, it->second.size(), it->second);
                at = it->first + it->second.size();
            }
            readTo(c->base);
            if (c->originalKept)
                c->original.insert(0, before);
            for (auto it = c->patches.lower_bound(from); it != c->patches.end();) {
                before.replace(it->first - from, it->second.now.size(), it->second.now);
                if (!c->originalKept)
                    c->edits.push_back({CachedFile::Edit::Overwrite, it->first, it->second.now.size(), it->second.disk});
                it = c->patches.erase(it);
            }
            c->probes.erase(c->probes.lower_bound(from), c->probes.end());
            // one new buffer, with room for a few records more
            before += c->current;
            c->current = std::move(before);
            c->base = from;
            if (from == 0)
                ++ioStats().readsPerFile[m_path];
        }
        return *c;
    }
    CachedFile file;
    file.recordSize = m_recordSize;
    file.existedOnDisk = m_fd >= 0;
    file.existsNow = file.existedOnDisk;
    if (m_fd >= 0) {
        struct stat st;
        if (::fstat(m_fd, &st) == 0)
            file.firstStamp = {true, st.st_size,
                               static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                               static_cast<std::int64_t>(st.st_ino)};
    }
    const auto size = static_cast<std::size_t>(offsetOf(m_count));
    file.base = std::min(from, size);
    // Room for a few records more, so that an insert does not copy the window again.
    file.current.reserve(size - file.base + m_recordSize * 64);
    file.current.resize(size - file.base);
    if (!file.current.empty())
        readAllAt(m_fd, file.current.data(), file.current.size(), static_cast<std::int64_t>(file.base), m_path);
    if (file.base == 0)
        ++ioStats().readsPerFile[m_path];
    return UnitOfWork::addCachedFile(m_path, std::move(file));
}

void RecordFileBase::readRaw(std::int64_t index, void* record) const
{
    if (index < 0 || index >= m_count)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    const auto offset = static_cast<std::size_t>(offsetOf(index));
    CachedFile* c = UnitOfWork::cachedFile(m_path);
    if (!c && UnitOfWork::active()) // a window of nothing, at the end: the records read are kept
        c = &const_cast<RecordFileBase*>(this)->loadIntoUnit(static_cast<std::size_t>(offsetOf(m_count)));
    if (c) {
        if (offset >= c->base) {
            std::memcpy(record, c->current.data() + (offset - c->base), m_recordSize);
            return;
        }
        // before the window the file is as on the disk, but for the records rewritten there
        if (const auto p = c->patches.find(offset); p != c->patches.end()) {
            std::memcpy(record, p->second.now.data(), m_recordSize);
            return;
        }
        std::string& kept = c->probes[offset];
        if (kept.empty()) {
            kept.resize(m_recordSize);
            readAllAt(diskFd(), kept.data(), m_recordSize, static_cast<std::int64_t>(offset), m_path);
        }
        std::memcpy(record, kept.data(), m_recordSize);
        return;
    }
    readAllAt(diskFd(), static_cast<char*>(record), m_recordSize, static_cast<std::int64_t>(offset), m_path);
}

void RecordFileBase::readRangeRaw(std::int64_t from, std::int64_t to, void* dst) const
{
    if (from < 0 || to > m_count || from > to)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("records %1-%2 beyond end of file").arg(from).arg(to));
    const auto offset = static_cast<std::size_t>(offsetOf(from));
    const auto length = static_cast<std::size_t>(offsetOf(to - from));
    if (UnitOfWork::active()) {
        const CachedFile& c = const_cast<RecordFileBase*>(this)->loadIntoUnit(offset);
        std::memcpy(dst, c.current.data() + (offset - c.base), length);
        return;
    }
    readAllAt(diskFd(), static_cast<char*>(dst), length, static_cast<std::int64_t>(offset), m_path);
}

std::vector<char> RecordFileBase::readAllRaw() const
{
    std::vector<char> out(static_cast<std::size_t>(offsetOf(m_count)));
    readAllInto(out.data());
    return out;
}

void RecordFileBase::readAllInto(void* dst) const
{
    if (m_count == 0)
        return;
    if (UnitOfWork::active()) {
        // Within a unit every file is read from the disk once and kept.
        const CachedFile& c = const_cast<RecordFileBase*>(this)->loadIntoUnit(0);
        std::memcpy(dst, c.current.data(), c.current.size());
        return;
    }
    readAllAt(m_fd, static_cast<char*>(dst), static_cast<std::size_t>(offsetOf(m_count)), 0, m_path);
    ++ioStats().readsPerFile[m_path];
}

void RecordFileBase::scanBlocks(const std::function<bool(const char* records, std::size_t count)>& block,
                                bool asTheUnitSeesIt) const
{
    if (asTheUnitSeesIt) {
        if (const CachedFile* c = UnitOfWork::cachedFile(m_path); c && (c->dirty || !c->existsNow)) {
            const std::string_view all = const_cast<RecordFileBase*>(this)->contentInUnit();
            if (!all.empty())
                block(all.data(), all.size() / m_recordSize);
            return;
        }
    }
    const FileStamp stamp = stampOf(m_path);
    if (!stamp.exists)
        return;
    checkSize(stamp.size);
    // One buffer for every scan, no fresh memory to fault in each time; a scan
    // started from inside another takes a buffer of its own.
    static std::vector<char> spare;
    std::vector<char> buffer;
    buffer.swap(spare);
    struct GiveBack {
        std::vector<char>& buffer;
        ~GiveBack()
        {
            if (spare.capacity() < buffer.capacity())
                spare.swap(buffer);
        }
    } giveBack{buffer};
    const std::size_t perBlock = std::max<std::size_t>(1, (1u << 20) / m_recordSize);
    buffer.resize(perBlock * m_recordSize);
    const int fd = diskFd();
    const auto total = static_cast<std::size_t>(stamp.size) / m_recordSize;
    for (std::size_t done = 0; done < total;) {
        const std::size_t n = std::min(perBlock, total - done);
        readAllAt(fd, buffer.data(), n * m_recordSize, static_cast<std::int64_t>(done * m_recordSize), m_path);
        if (!block(buffer.data(), n))
            return;
        done += n;
    }
}

std::string_view RecordFileBase::contentInUnit()
{
    if (!UnitOfWork::active())
        throw std::logic_error("a view of a record file needs a unit of work");
    return loadIntoUnit(0).current;
}

// ---- changing: every change is made to the unit's copy of the file ----

void RecordFileBase::change(const std::function<void(std::string&)>& edit, bool appendOnly)
{
    {
        UnitOfWork unit;
        CachedFile& c = loadIntoUnit(0);
        UnitOfWork::markDirty(m_path, c, appendOnly);
        c.existsNow = true;
        edit(c.current);
        checkSize(static_cast<std::int64_t>(c.current.size()));
        m_count = static_cast<std::int64_t>(c.current.size() / m_recordSize);
        unit.commit();
    }
    if (!UnitOfWork::active())
        reopen();
}

void RecordFileBase::edit(CachedFile::Edit::Kind kind, std::int64_t index, std::int64_t n, const void* records)
{
    {
        UnitOfWork unit;
        const auto offset = static_cast<std::size_t>(offsetOf(index));
        const auto length = m_recordSize * static_cast<std::size_t>(n);
        if (kind == CachedFile::Edit::Overwrite && n == 1 && patchBeforeWindow(offset, records)) {
            unit.commit();
            return; // inside a unit: nothing to reopen
        }
        CachedFile& c = loadIntoUnit(offset);
        UnitOfWork::markEdit(m_path, c, {kind, offset, length, {}});
        c.existsNow = true;
        const std::size_t at = offset - c.base;
        switch (kind) {
        case CachedFile::Edit::Overwrite: c.current.replace(at, length, static_cast<const char*>(records), length); break;
        case CachedFile::Edit::Insert: c.current.insert(at, static_cast<const char*>(records), length); break;
        case CachedFile::Edit::Erase: c.current.erase(at, length); break;
        }
        m_count = static_cast<std::int64_t>(c.size() / m_recordSize);
        unit.commit();
    }
    if (!UnitOfWork::active())
        reopen();
}

bool RecordFileBase::patchBeforeWindow(std::size_t offset, const void* record)
{
    if (!UnitOfWork::active())
        return false; // a change of its own is written at once, whole
    CachedFile* c = UnitOfWork::cachedFile(m_path);
    if (!c) {
        loadIntoUnit(static_cast<std::size_t>(offsetOf(m_count))); // an empty window at the end
        c = UnitOfWork::cachedFile(m_path);
    }
    if (offset + m_recordSize > c->base || c->originalKept)
        return false;
    UnitOfWork::markDirty(m_path, *c, true);
    CachedFile::Patch& p = c->patches[offset];
    if (p.disk.empty()) {
        if (const auto probe = c->probes.find(offset); probe != c->probes.end()) {
            p.disk = probe->second;
            c->probes.erase(probe);
        } else {
            p.disk.resize(m_recordSize);
            readAllAt(diskFd(), p.disk.data(), m_recordSize, static_cast<std::int64_t>(offset), m_path);
        }
    }
    p.now.assign(static_cast<const char*>(record), m_recordSize);
    return true;
}

void RecordFileBase::reopen()
{
    // Written to the disk just now, perhaps as a new file: read it from there.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::open(native(m_path).constData(), O_RDONLY | O_CLOEXEC);
}

void RecordFileBase::writeRaw(std::int64_t index, const void* record)
{
    if (index < 0 || index > m_count)
        throw FileError(m_path, QStringLiteral("write"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    if (index == m_count)
        edit(CachedFile::Edit::Insert, index, 1, record);
    else
        edit(CachedFile::Edit::Overwrite, index, 1, record);
}

void RecordFileBase::appendRaw(const void* records, std::int64_t n)
{
    if (n > 0)
        edit(CachedFile::Edit::Insert, m_count, n, records);
}

void RecordFileBase::truncate(std::int64_t n)
{
    if (n < 0)
        n = 0;
    if (n >= m_count)
        return;
    change([&](std::string& c) { c.resize(static_cast<std::size_t>(offsetOf(n))); });
}

void RecordFileBase::insertRaw(std::int64_t index, const void* record)
{
    edit(CachedFile::Edit::Insert, std::clamp<std::int64_t>(index, 0, m_count), 1, record);
}

void RecordFileBase::removeAt(std::int64_t index)
{
    if (index >= 0 && index < m_count)
        edit(CachedFile::Edit::Erase, index, 1, nullptr);
}

void RecordFileBase::replaceRaw(std::initializer_list<std::string_view> pieces)
{
    replaceRaw(std::vector<std::string_view>(pieces));
}

void RecordFileBase::replaceRaw(const std::vector<std::string_view>& pieces)
{
    change([&](std::string& c) {
        std::string all;
        for (const auto& p : pieces)
            all.append(p);
        c = std::move(all);
    });
}

void removeDataFile(const QString& path)
{
    const QString resolved = resolveCase(path);
    UnitOfWork unit;
    RecordFileBase f(resolved, 1, RecordFileBase::IfMissing::ReadEmpty);
    if (f.exists()) {
        CachedFile& c = f.loadIntoUnit(0);
        UnitOfWork::markDirty(resolved, c);
        c.existsNow = false;
        c.current.clear();
    }
    unit.commit();
}

} // namespace files
