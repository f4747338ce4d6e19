#include "RecordFile.h"

#include "FileError.h"
#include "IoStats.h"
#include "Paths.h"
#include "UnitOfWork.h"
#include "WorkFiles.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WorkFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace files {

namespace {

// Within this much of the clock a file's stamp may not yet show a write that is
// still going on (a later time counts too: a share's clock may run ahead).
constexpr std::int64_t kWriteInProgressNs = 50'000'000;

bool writtenJustNow(std::int64_t mtimeNs)
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - mtimeNs < kWriteInProgressNs;
}

} // namespace

RecordFileBase::RecordFileBase(const QString& path, std::size_t recordSize, IfMissing ifMissing)
    : m_path(path)
    , m_recordSize(recordSize)
{
    // Outside a unit, a file that opens under the name given is the file the
    // look-up of its name's case would find: the look-up is left for a name that
    // does not open (a routine reading a thousand small files saves a stat each).
    if (!UnitOfWork::active() && openExisting())
        return;
    m_path = resolveCase(path);
    if (const CachedFile* c = UnitFiles::cachedFile(m_path)) {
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
    if (openExisting())
        return;
    m_count = 0;
    if (create)
        createInUnit();
}

bool RecordFileBase::openExisting()
{
    m_fd = ::open(nativePath(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno != ENOENT)
            throwErrno(m_path, QStringLiteral("open"));
        return false;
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
    return true;
}

void RecordFileBase::createInUnit()
{
    // A missing file opened for writing is created empty, as a change of its own.
    change([](std::string&) {}, true);
}

bool RecordFileBase::exists() const
{
    if (const CachedFile* c = UnitFiles::cachedFile(m_path))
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
        m_fd = ::open(nativePath(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throwErrno(m_path, QStringLiteral("read"));
    }
    return m_fd;
}

CachedFile& RecordFileBase::loadIntoUnit(std::size_t from)
{
    from -= from % m_recordSize;
    if (CachedFile* c = UnitFiles::cachedFile(m_path)) {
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
                    c->edits.push_back({EditKind::Overwrite, it->first, it->second.now.size(), it->second.disk});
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
        // A file written in these very moments, and not as this process left it,
        // may be in the middle of another workstation's write, which ends within
        // the same tick of the file clock and so leaves the same stamp: what was
        // read of it is no proof, and a unit that checks it finds it changed and
        // runs again under its locks.
        if (writtenJustNow(file.firstStamp.mtimeNs) && !UnitFiles::asWrittenHere(m_path, file.firstStamp))
            file.firstStamp.mtimeNs = std::numeric_limits<std::int64_t>::min();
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
    return UnitFiles::addCachedFile(m_path, std::move(file));
}

void RecordFileBase::readRaw(std::int64_t index, void* record) const
{
    if (index < 0 || index >= m_count)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    const auto offset = static_cast<std::size_t>(offsetOf(index));
    CachedFile* c = UnitFiles::cachedFile(m_path);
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
        if (const CachedFile* c = UnitFiles::cachedFile(m_path); c && (c->dirty || !c->existsNow)) {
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
        UnitFiles::markDirty(m_path, c, appendOnly);
        c.existsNow = true;
        edit(c.current);
        checkSize(static_cast<std::int64_t>(c.current.size()));
        m_count = static_cast<std::int64_t>(c.current.size() / m_recordSize);
        unit.commit();
    }
    if (!UnitOfWork::active())
        reopen();
}

void RecordFileBase::edit(EditKind kind, std::int64_t index, std::int64_t n, const void* records)
{
    {
        UnitOfWork unit;
        const auto offset = static_cast<std::size_t>(offsetOf(index));
        const auto length = m_recordSize * static_cast<std::size_t>(n);
        if (kind == EditKind::Overwrite && n == 1 && patchBeforeWindow(offset, records)) {
            unit.commit();
            return; // inside a unit: nothing to reopen
        }
        CachedFile& c = loadIntoUnit(offset);
        UnitFiles::markEdit(m_path, c, {kind, offset, length, {}});
        c.existsNow = true;
        const std::size_t at = offset - c.base;
        switch (kind) {
        case EditKind::Overwrite: c.current.replace(at, length, static_cast<const char*>(records), length); break;
        case EditKind::Insert: c.current.insert(at, static_cast<const char*>(records), length); break;
        case EditKind::Erase: c.current.erase(at, length); break;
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
    CachedFile* c = UnitFiles::cachedFile(m_path);
    if (!c) {
        loadIntoUnit(static_cast<std::size_t>(offsetOf(m_count))); // an empty window at the end
        c = UnitFiles::cachedFile(m_path);
    }
    if (offset + m_recordSize > c->base || c->originalKept)
        return false;
    UnitFiles::markDirty(m_path, *c, true);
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
    m_fd = ::open(nativePath(m_path).constData(), O_RDONLY | O_CLOEXEC);
}

void RecordFileBase::writeRaw(std::int64_t index, const void* record)
{
    if (index < 0 || index > m_count)
        throw FileError(m_path, QStringLiteral("write"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    if (index == m_count)
        edit(EditKind::Insert, index, 1, record);
    else
        edit(EditKind::Overwrite, index, 1, record);
}

void RecordFileBase::appendRaw(const void* records, std::int64_t n)
{
    if (n > 0)
        edit(EditKind::Insert, m_count, n, records);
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
    edit(EditKind::Insert, std::clamp<std::int64_t>(index, 0, m_count), 1, record);
}

void RecordFileBase::removeAt(std::int64_t index)
{
    if (index >= 0 && index < m_count)
        edit(EditKind::Erase, index, 1, nullptr);
}

void RecordFileBase::replaceRaw(std::initializer_list<std::string_view> pieces)
{
    replaceRaw(std::vector<std::string_view>(pieces));
}

void RecordFileBase::replaceRaw(const std::vector<std::string_view>& pieces)
{
    if (isWorkFile(m_path)) {
        std::size_t size = 0;
        for (const auto& p : pieces)
            size += p.size();
        checkSize(static_cast<std::int64_t>(size));
        replaceWorkFile(m_path, pieces);
        m_count = static_cast<std::int64_t>(size / m_recordSize);
        if (!UnitOfWork::active())
            reopen();
        return;
    }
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
        UnitFiles::markDirty(resolved, c);
        c.existsNow = false;
        c.current.clear();
    }
    unit.commit();
}

void replaceDataFile(const QString& path, std::string_view bytes)
{
    const QString resolved = resolveCase(path);
    if (isWorkFile(resolved)) {
        replaceWorkFile(resolved, {bytes}); // the old content is neither read nor kept
        return;
    }
    UnitOfWork unit;
    // Read as bytes: what the file held is replaced whole, whatever its length.
    RecordFileBase f(resolved, 1, RecordFileBase::IfMissing::ReadEmpty);
    CachedFile& c = f.loadIntoUnit(0);
    UnitFiles::markDirty(resolved, c);
    c.existsNow = true;
    c.current.assign(bytes.data(), bytes.size());
    unit.commit();
}

} // namespace files
