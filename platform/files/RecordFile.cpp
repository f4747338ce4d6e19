#include "RecordFile.h"

#include "FileError.h"
#include "IoStats.h"
#include "MarkerLock.h"
#include "Paths.h"
#include "UnitOfWork.h"
#include "WorkFiles.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WorkFiles.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utility>

namespace files {

namespace {

QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QStringLiteral(".");
}

// A record before the window is read alone while the records known around it
// are far apart; once they are this close, the bisection's range fits between
// them and is read whole, and the search ends inside it.
constexpr std::size_t kProbeBlock = 16 * 1024;

// Window blocks from this size on are kept for the next unit (the allocator keeps
// smaller ones itself, and hands larger ones back to the system, fresh pages
// each time); at most this many, and this much memory.
constexpr std::size_t kKeptBlockMin = 1u << 20;
constexpr std::size_t kKeptBlocks = 4;
constexpr std::size_t kKeptBytes = std::size_t(512) << 20;

struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
};

std::vector<Block>& keptBlocks()
{
    static std::vector<Block> kept;
    return kept;
}

// A block of at least `capacity` bytes: the smallest kept one that holds them, or
// a new one. Its bytes are not cleared: the window's are always written first.
Block takeBlock(std::size_t capacity)
{
    auto& kept = keptBlocks();
    auto best = kept.end();
    if (capacity < kKeptBlockMin) // a short window leaves the long ones for the long
        return {std::unique_ptr<char[]>(new char[capacity]), capacity};
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->capacity >= capacity && (best == kept.end() || it->capacity < best->capacity))
            best = it;
    }
    if (best == kept.end())
        return {std::unique_ptr<char[]>(new char[capacity]), capacity};
    Block b = std::move(*best);
    kept.erase(best);
    return b;
}

void giveBack(Block b)
{
    if (!b.bytes || b.capacity < kKeptBlockMin)
        return;
    auto& kept = keptBlocks();
    kept.push_back(std::move(b));
    const auto total = [&] {
        std::size_t bytes = 0;
        for (const Block& k : kept)
            bytes += k.capacity;
        return bytes;
    };
    while (kept.size() > kKeptBlocks || (kept.size() > 1 && total() > kKeptBytes)) {
        kept.erase(std::min_element(kept.begin(), kept.end(),
                                    [](const Block& x, const Block& y) { return x.capacity < y.capacity; }));
    }
}

// Room kept at each side of a window that grows: an eighth of it, at least 64 KB.
std::size_t slackFor(std::size_t size)
{
    return std::max<std::size_t>(size / 8, 64 * 1024);
}

} // namespace

// ---- the window's bytes ----

WindowBytes::~WindowBytes()
{
    giveBack({std::move(m_block), m_capacity});
}

WindowBytes::WindowBytes(WindowBytes&& other) noexcept
    : m_block(std::move(other.m_block))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_lead(std::exchange(other.m_lead, 0))
    , m_size(std::exchange(other.m_size, 0))
{
}

WindowBytes& WindowBytes::operator=(WindowBytes&& other) noexcept
{
    if (this != &other) {
        giveBack({std::move(m_block), m_capacity});
        m_block = std::move(other.m_block);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_lead = std::exchange(other.m_lead, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

std::size_t WindowBytes::keptBlocks()
{
    return files::keptBlocks().size();
}

void WindowBytes::move(std::size_t lead, std::size_t capacity)
{
    Block b = takeBlock(capacity);
    if (m_size > 0)
        std::memcpy(b.bytes.get() + lead, data(), m_size);
    giveBack({std::move(m_block), m_capacity});
    m_block = std::move(b.bytes);
    m_capacity = b.capacity;
    m_lead = lead;
}

void WindowBytes::reserve(std::size_t n, std::size_t slack)
{
    if (m_lead < slack || m_capacity - m_lead < n + slack)
        move(std::max(m_lead, slack), std::max(m_lead, slack) + std::max(n, m_size) + slack);
}

char* WindowBytes::growFront(std::size_t n)
{
    if (m_lead < n) {
        const std::size_t slack = slackFor(m_size + n);
        move(n + slack, n + slack + m_size + (m_capacity - m_lead - m_size));
    }
    m_lead -= n;
    m_size += n;
    return data();
}

void WindowBytes::resize(std::size_t n)
{
    if (n > m_capacity - m_lead)
        move(m_lead, m_lead + n + slackFor(n));
    m_size = n;
}

bool WindowBytes::holds(const char* p) const
{
    return m_block && p >= m_block.get() && p < m_block.get() + m_capacity;
}

void WindowBytes::assign(std::string_view bytes)
{
    if (!bytes.empty() && holds(bytes.data())) { // a part of the window itself
        m_lead = static_cast<std::size_t>(bytes.data() - m_block.get());
        m_size = bytes.size();
        return;
    }
    m_size = 0;
    resize(bytes.size());
    if (!bytes.empty())
        std::memcpy(data(), bytes.data(), bytes.size());
}

void WindowBytes::insert(std::size_t at, const char* bytes, std::size_t n)
{
    if (n > 0 && holds(bytes)) { // bytes of the window itself, which is about to move
        const std::string copy(bytes, n);
        insert(at, copy.data(), n);
        return;
    }
    const bool headShorter = at <= m_size - at;
    const bool roomBefore = m_lead >= n;
    const bool roomAfter = m_capacity - m_lead - m_size >= n;
    if (roomBefore && (headShorter || !roomAfter)) {
        std::memmove(data() - n, data(), at);
        m_lead -= n;
    } else if (roomAfter) {
        std::memmove(data() + at + n, data() + at, m_size - at);
    } else {
        // one copy into a larger block, with the room for the next inserts
        const std::size_t slack = slackFor(m_size + n);
        Block b = takeBlock(slack + m_size + n + slack);
        std::memcpy(b.bytes.get() + slack, data(), at);
        std::memcpy(b.bytes.get() + slack + at + n, data() + at, m_size - at);
        giveBack({std::move(m_block), m_capacity});
        m_block = std::move(b.bytes);
        m_capacity = b.capacity;
        m_lead = slack;
    }
    m_size += n;
    std::memcpy(data() + at, bytes, n);
}

void WindowBytes::erase(std::size_t at, std::size_t n)
{
    if (at < m_size - at - n) {
        std::memmove(data() + n, data(), at);
        m_lead += n;
    } else {
        std::memmove(data() + at, data() + at + n, m_size - at - n);
    }
    m_size -= n;
}

void WindowBytes::overwrite(std::size_t at, const char* bytes, std::size_t n)
{
    std::memcpy(data() + at, bytes, n);
}

void CachedFile::readDisk(int fd, const QString& path, std::size_t from, std::size_t to, char* out) const
{
    std::size_t at = from;
    auto it = probes.upper_bound(from);
    if (it != probes.begin() && std::prev(it)->first + std::prev(it)->second.size() > from)
        --it;
    for (; it != probes.end() && it->first < to; ++it) {
        const std::size_t start = std::max(it->first, from);
        const std::size_t end = std::min(it->first + it->second.size(), to);
        if (start > at)
            readAllAt(fd, out + (at - from), start - at, static_cast<std::int64_t>(at), path);
        std::memcpy(out + (start - from), it->second.data() + (start - it->first), end - start);
        at = end;
    }
    if (to > at)
        readAllAt(fd, out + (at - from), to - at, static_cast<std::int64_t>(at), path);
}

RecordFileBase::RecordFileBase(const QString& path, std::size_t recordSize, IfMissing ifMissing)
    : m_path(path)
    , m_recordSize(recordSize)
{
    // Outside a unit, a file that opens under the name given is the file the
    // look-up of its name's case would find: the look-up is left for a name that
    // does not open (a routine reading a thousand small files saves a stat each).
    // Inside one, a name not met yet is opened as spelled before its case is looked
    // up, and a name that stands nowhere is not opened again.
    if (!UnitOfWork::active()) {
        if (openExisting() || ifMissing == IfMissing::ReadEmptyAsSpelled)
            return;
        m_path = resolveCase(path);
    } else if (const QString* resolved = UnitFiles::resolvedName(path)) {
        m_path = *resolved;
    } else if (!UnitFiles::cachedFile(path)) {
        if (openExisting()) {
            UnitFiles::keepResolvedName(path, path);
            return;
        }
        m_path = resolveMissing(path);
        if (m_path == path) {
            openFd(ifMissing == IfMissing::Create, false);
            return;
        }
    }
    if (const CachedFile* c = UnitFiles::cachedFile(m_path)) {
        m_count = static_cast<std::int64_t>(c->size() / m_recordSize);
        if (!c->existsNow && ifMissing == IfMissing::Create && folderExists(parentFolder(m_path)))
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
        // Another writer that holds the file's marker is half way through a
        // record: the file is busy, and the work waits for it as for a lock.
        const QString marker = m_path + QLatin1Char('$');
        const MarkerInfo info = readMarker(marker);
        if (info.exists && info.owner && !(*info.owner == thisProcess())) {
            const Liveness l = liveness(*info.owner);
            if (l == Liveness::Alive || (l == Liveness::Unknown && info.ageMs <= kStaleMs))
                throw LockConflict(m_path, marker);
        }
        throw FileError::damaged(m_path, QStringLiteral("open"),
                                 QStringLiteral("IL FILE %1 È DANNEGGIATO: LA SUA LUNGHEZZA (%2 BYTE) NON È UN "
                                                "MULTIPLO DEL RECORD DI %3 BYTE")
                                     .arg(m_path)
                                     .arg(static_cast<qlonglong>(bytes))
                                     .arg(m_recordSize));
    }
}

void RecordFileBase::openFd(bool create, bool mayStand)
{
    if (mayStand && openExisting())
        return;
    m_count = 0;
    // A file whose folder is not there yet reads as empty and makes nothing: the
    // folder is made by whoever first saves into it.
    if (create && folderExists(parentFolder(m_path)))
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
        // Inside a unit the file joins it now, with what it is on the disk as it was
        // opened: whatever the unit learns of it afterwards is of that file.
        if (UnitOfWork::active()) {
            const FileStamp opened = stampOf(st);
            loadIntoUnit(static_cast<std::size_t>(offsetOf(m_count)), &opened);
        }
    } catch (...) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    return true;
}

void RecordFileBase::createInUnit()
{
    // A missing file opened for writing is created empty, as a change of its own.
    change([](WindowBytes&) {}, true);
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

CachedFile& RecordFileBase::loadIntoUnit(std::size_t from, const FileStamp* opened)
{
    from -= from % m_recordSize;
    if (CachedFile* c = UnitFiles::cachedFile(m_path)) {
        if (c->base > from) {
            // The window grows down: the bytes before it are the disk's (those read
            // already taken from the blocks kept), but for the records the unit
            // rewrote there, which become edits of the window.
            const std::size_t n = c->base - from;
            char* before = c->current.growFront(n);
            c->readDisk(diskFd(), m_path, from, c->base, before);
            if (c->originalKept)
                std::memcpy(c->original.growFront(n), before, n);
            for (auto it = c->patches.lower_bound(from); it != c->patches.end();) {
                std::memcpy(before + (it->first - from), it->second.now.data(), it->second.now.size());
                if (!c->originalKept)
                    c->edits.push_back({EditKind::Overwrite, it->first, it->second.now.size(), it->second.disk});
                it = c->patches.erase(it);
            }
            // the blocks read there are the window's now
            auto first = c->probes.lower_bound(from);
            if (first != c->probes.begin()) {
                auto straddling = std::prev(first);
                if (straddling->first + straddling->second.size() > from)
                    straddling->second.resize(from - straddling->first);
            }
            c->probes.erase(first, c->probes.end());
            c->base = from;
            if (from == 0)
                countWholeRead(m_path);
        }
        return *c;
    }
    CachedFile file;
    file.recordSize = m_recordSize;
    file.existedOnDisk = m_fd >= 0;
    file.existsNow = file.existedOnDisk;
    if (m_fd >= 0) {
        struct stat st;
        if (opened)
            file.firstStamp = *opened;
        else if (::fstat(m_fd, &st) == 0)
            file.firstStamp = stampOf(st);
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
    // Room for a few records more at each side, so that an insert does not copy the window again.
    file.current.reserve(size - file.base, m_recordSize * 64);
    file.current.resize(size - file.base);
    if (!file.current.empty())
        readAllAt(m_fd, file.current.data(), file.current.size(), static_cast<std::int64_t>(file.base), m_path);
    if (file.base == 0)
        countWholeRead(m_path);
    return UnitFiles::addCachedFile(m_path, std::move(file));
}

const char* RecordFileBase::probe(CachedFile& c, std::size_t offset) const
{
    auto next = c.probes.upper_bound(offset);
    std::size_t start = 0;
    if (next != c.probes.begin()) {
        const auto prev = std::prev(next);
        if (offset < prev->first + prev->second.size())
            return prev->second.data() + (offset - prev->first);
        start = prev->first + prev->second.size();
    }
    std::size_t end = next != c.probes.end() ? next->first : c.base;
    if (end - start > kProbeBlock) {
        start = offset; // far from the records known: this one alone
        end = offset + m_recordSize;
    }
    std::string& block = c.probes[start];
    block.resize(end - start);
    readAllAt(diskFd(), block.data(), block.size(), static_cast<std::int64_t>(start), m_path);
    return block.data() + (offset - start);
}

void RecordFileBase::readRaw(std::int64_t index, void* record) const
{
    if (index < 0 || index >= m_count)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("il record %1 è oltre la fine del file").arg(index));
    const auto offset = static_cast<std::size_t>(offsetOf(index));
    // inside a unit the records read are kept, in a window of nothing at the end at first
    CachedFile* c = UnitOfWork::active() ? &unitCopy() : nullptr;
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
        std::memcpy(record, probe(*c, offset), m_recordSize);
        return;
    }
    readAllAt(diskFd(), static_cast<char*>(record), m_recordSize, static_cast<std::int64_t>(offset), m_path);
}

void RecordFileBase::readAhead(std::int64_t from, std::int64_t to) const
{
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, m_count);
    if (from >= to || !UnitOfWork::active())
        return;
    CachedFile* c = &unitCopy();
    const auto start = static_cast<std::size_t>(offsetOf(from));
    const std::size_t end = std::min(static_cast<std::size_t>(offsetOf(to)), c->base);
    if (start >= end)
        return;
    // no byte read twice: a range that meets a block read already is left to the probes
    const auto next = c->probes.upper_bound(start);
    if (next != c->probes.begin() && std::prev(next)->first + std::prev(next)->second.size() > start)
        return;
    if (next != c->probes.end() && next->first < end)
        return;
    std::string& block = c->probes[start];
    block.resize(end - start);
    readAllAt(diskFd(), block.data(), block.size(), static_cast<std::int64_t>(start), m_path);
}

CachedFile& RecordFileBase::unitCopy() const
{
    // a file read record by record looks its copy up once
    if (m_unitCopy && m_unitCopyOf == UnitFiles::cacheGeneration())
        return *m_unitCopy;
    CachedFile* c = UnitFiles::cachedFile(m_path);
    if (!c) // a window of nothing, at the end, as a first read makes it
        c = &const_cast<RecordFileBase*>(this)->loadIntoUnit(static_cast<std::size_t>(offsetOf(m_count)));
    m_unitCopy = c;
    m_unitCopyOf = UnitFiles::cacheGeneration();
    return *c;
}

void RecordFileBase::readAhead(std::vector<std::pair<std::int64_t, std::int64_t>> ranges) const
{
    if (!UnitOfWork::active())
        return;
    std::sort(ranges.begin(), ranges.end());
    // Records this close are cheaper read with the range than asked for apart.
    const auto near = static_cast<std::int64_t>(kProbeBlock / m_recordSize);
    std::int64_t from = 0, to = 0;
    for (const auto& [f, t] : ranges) {
        const std::int64_t a = std::max<std::int64_t>(f, 0), b = std::min(t, m_count);
        if (a >= b)
            continue;
        if (from < to && a <= to + near) {
            to = std::max(to, b);
            continue;
        }
        readUnread(from, to);
        from = a;
        to = b;
    }
    readUnread(from, to);
}

void RecordFileBase::readUnread(std::int64_t from, std::int64_t to) const
{
    if (from >= to)
        return;
    CachedFile& c = unitCopy();
    auto start = static_cast<std::size_t>(offsetOf(from));
    const std::size_t end = std::min(static_cast<std::size_t>(offsetOf(to)), c.base);
    while (start < end) {
        const auto next = c.probes.upper_bound(start);
        if (next != c.probes.begin()) {
            const auto prev = std::prev(next);
            if (prev->first + prev->second.size() > start) {
                start = prev->first + prev->second.size(); // read already
                continue;
            }
        }
        const std::size_t stop = next != c.probes.end() ? std::min(end, next->first) : end;
        std::string& block = c.probes[start];
        block.resize(stop - start);
        readAllAt(diskFd(), block.data(), block.size(), static_cast<std::int64_t>(start), m_path);
        start = stop;
    }
}

void RecordFileBase::readRangeRaw(std::int64_t from, std::int64_t to, void* dst) const
{
    if (from < 0 || to > m_count || from > to)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("i record %1-%2 sono oltre la fine del file").arg(from).arg(to));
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
    countWholeRead(m_path);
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
    return loadIntoUnit(0).current.view();
}

// ---- changing: every change is made to the unit's copy of the file ----

void RecordFileBase::change(const std::function<void(WindowBytes&)>& edit, bool appendOnly)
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
        case EditKind::Overwrite: c.current.overwrite(at, static_cast<const char*>(records), length); break;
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
    CachedFile* c = &unitCopy();
    if (offset + m_recordSize > c->base || c->originalKept)
        return false;
    UnitFiles::markDirty(m_path, *c, true);
    CachedFile::Patch& p = c->patches[offset];
    if (p.disk.empty())
        p.disk.assign(probe(*c, offset), m_recordSize);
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
        throw FileError(m_path, QStringLiteral("write"), 0, QStringLiteral("il record %1 è oltre la fine del file").arg(index));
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
    change([&](WindowBytes& c) { c.resize(static_cast<std::size_t>(offsetOf(n))); });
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
    change([&](WindowBytes& c) {
        std::size_t total = 0;
        for (const auto& p : pieces)
            total += p.size();
        WindowBytes all; // the pieces may be views of the old content
        all.resize(total);
        std::size_t at = 0;
        for (const auto& p : pieces) {
            if (!p.empty())
                std::memcpy(all.data() + at, p.data(), p.size());
            at += p.size();
        }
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

void replaceDataFile(const QString& path, const std::vector<std::string_view>& pieces, std::size_t recordSize)
{
    if (isWorkFile(resolveCase(path))) {
        replaceWorkFile(resolveCase(path), pieces);
        return;
    }
    std::string all;
    for (const std::string_view piece : pieces)
        all += piece;
    replaceDataFile(path, all, recordSize);
}

void replaceDataFile(const QString& path, std::string_view bytes, std::size_t recordSize)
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
    if (c.recordSize == 1 && c.size() % recordSize == 0 && bytes.size() % recordSize == 0)
        c.recordSize = recordSize; // compared and written back record by record
    UnitFiles::markDirty(resolved, c);
    c.existsNow = true;
    c.current.assign(bytes);
    unit.commit();
}

// The largest file readSmallFile reads.
constexpr std::size_t kSmallFile = 64 * 1024;

SmallRead readSmallFile(const char* nativePath, std::size_t recordSize, std::string_view& bytes)
{
    if (UnitOfWork::active())
        return SmallRead::Elsewise;
    Fd file;
    file.fd = ::open(nativePath, O_RDONLY | O_CLOEXEC);
    if (file.fd < 0)
        return errno == ENOENT ? SmallRead::Missing : SmallRead::Elsewise;
    // one byte more than the largest file read: a read that fills it is of a larger one
    thread_local std::vector<char> buffer(kSmallFile + 1);
    // read to the end the system reports, not to the first short read: a share
    // may hand a file over in pieces
    std::size_t size = 0;
    for (;;) {
        const ssize_t n = ::pread(file.fd, buffer.data() + size, buffer.size() - size, static_cast<off_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SmallRead::Elsewise;
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
        if (size == buffer.size())
            return SmallRead::Elsewise;
    }
    if (size % recordSize != 0)
        return SmallRead::Elsewise;
    ioStats().bytesRead += static_cast<std::int64_t>(size);
    ++ioStats().readCalls;
    if (ioStats().watched)
        countWholeRead(QFile::decodeName(nativePath));
    bytes = std::string_view(buffer.data(), size);
    return SmallRead::Read;
}

SmallRead readSmallFile(const QString& path, std::size_t recordSize, std::string_view& bytes)
{
    if (UnitOfWork::active())
        return SmallRead::Elsewise;
    return readSmallFile(nativePath(path).constData(), recordSize, bytes);
}

bool SmallRecordFiles::readFirst(const QString& folder, std::string_view name, void* record, std::size_t recordSize)
{
    if (!UnitOfWork::active()) {
        if (!m_known || folder != m_folder) {
            m_folder = folder;
            m_path = nativePath(joinPath(folder, QString())).toStdString();
            m_prefix = m_path.size();
            m_known = true;
        }
        m_path.resize(m_prefix);
        m_path.append(name);
        std::string_view bytes;
        if (readSmallFile(m_path.c_str(), recordSize, bytes) == SmallRead::Read) {
            if (bytes.empty())
                return false;
            std::memcpy(record, bytes.data(), recordSize);
            return true;
        }
    }
    // missing as spelled, larger or wrong: found and read as RecordFile does
    const RecordFileBase f(joinPath(folder, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))),
                           recordSize, RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return false;
    f.readRaw(0, record);
    return true;
}

} // namespace files
