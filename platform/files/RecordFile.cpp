#include "RecordFile.h"

#include "FileError.h"
#include "IoStats.h"
#include "Paths.h"
#include "UnitOfWork.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QByteArray native(const QString& p) { return QFile::encodeName(p); }

void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset, const QString& path)
{
    ioStats().bytesWritten += static_cast<std::int64_t>(size);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(path, QStringLiteral("write"));
        }
        if (n == 0)
            throw FileError(path, QStringLiteral("write"), ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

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

} // namespace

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
    openFd(ifMissing == IfMissing::Create);
}

RecordFileBase::~RecordFileBase()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordFileBase::openFd(bool create)
{
    m_fd = ::open(native(m_path).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0 && (errno == EACCES || errno == EROFS))
        m_fd = ::open(native(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno != ENOENT)
            throwErrno(m_path, QStringLiteral("open"));
        if (!create) {
            m_count = 0;
            return;
        }
        UnitOfWork::noteCreate(m_path);
        m_fd = ::open(native(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            throwErrno(m_path, QStringLiteral("create"));
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throwErrno(m_path, QStringLiteral("open"));
    if (st.st_size % static_cast<off_t>(m_recordSize) != 0) {
        ::close(m_fd);
        m_fd = -1;
        throw FileError(m_path, QStringLiteral("open"), 0,
                        QStringLiteral("IL FILE %1 E` DANNEGGIATO: LA SUA LUNGHEZZA (%2 BYTE) NON E` UN MULTIPLO "
                                       "DEL RECORD DI %3 BYTE")
                            .arg(m_path)
                            .arg(static_cast<qlonglong>(st.st_size))
                            .arg(m_recordSize));
    }
    m_count = st.st_size / static_cast<off_t>(m_recordSize);
}

void RecordFileBase::ensureOpenForWrite()
{
    if (m_fd < 0) {
        UnitOfWork::noteCreate(m_path);
        openFd(true);
    }
}

std::int64_t RecordFileBase::offsetOf(std::int64_t index) const
{
    return index * static_cast<std::int64_t>(m_recordSize);
}

// ---- reading: once from the disk per unit of work ----

const std::string* RecordFileBase::content() const
{
    if (std::string* c = UnitOfWork::cached(m_path)) {
        if (static_cast<std::int64_t>(c->size()) == offsetOf(m_count))
            return c;
        UnitOfWork::dropCached(m_path); // changed behind the layer's back
    }
    if (!UnitOfWork::active())
        return nullptr;
    std::string all(static_cast<std::size_t>(offsetOf(m_count)), '\0');
    if (!all.empty())
        readAllAt(m_fd, all.data(), all.size(), 0, m_path);
    ++ioStats().readsPerFile[m_path];
    UnitOfWork::cache(m_path, std::move(all));
    return UnitOfWork::cached(m_path);
}

void RecordFileBase::readRaw(std::int64_t index, void* record) const
{
    if (index < 0 || index >= m_count || m_fd < 0)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    if (const std::string* c = UnitOfWork::cached(m_path); c && static_cast<std::int64_t>(c->size()) == offsetOf(m_count)) {
        std::memcpy(record, c->data() + offsetOf(index), m_recordSize);
        return;
    }
    readAllAt(m_fd, static_cast<char*>(record), m_recordSize, offsetOf(index), m_path);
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
    if (const std::string* c = content()) {
        std::memcpy(dst, c->data(), c->size());
        return;
    }
    readAllAt(m_fd, static_cast<char*>(dst), static_cast<std::size_t>(offsetOf(m_count)), 0, m_path);
    ++ioStats().readsPerFile[m_path];
}

// ---- the primitives every change is made of; each keeps the cached content true ----

void RecordFileBase::writeAt(std::int64_t offset, std::string_view data, const char* operation)
{
    FaultInjection::step(m_path, operation);
    writeAllAt(m_fd, data.data(), data.size(), offset, m_path);
    if (std::string* c = UnitOfWork::cached(m_path)) {
        if (static_cast<std::int64_t>(c->size()) < offset + static_cast<std::int64_t>(data.size()))
            c->resize(static_cast<std::size_t>(offset) + data.size());
        std::memcpy(c->data() + offset, data.data(), data.size());
    }
}

void RecordFileBase::resizeTo(std::int64_t bytes)
{
    FaultInjection::step(m_path, "truncate");
    if (::ftruncate(m_fd, bytes) != 0)
        throwErrno(m_path, QStringLiteral("truncate"));
    if (std::string* c = UnitOfWork::cached(m_path))
        c->resize(static_cast<std::size_t>(bytes));
}

void RecordFileBase::writeRaw(std::int64_t index, const void* record)
{
    if (index == m_count) {
        appendRaw(record, 1);
        return;
    }
    if (index < 0 || index > m_count)
        throw FileError(m_path, QStringLiteral("write"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    UnitOfWork unit;
    std::string old(m_recordSize, '\0');
    readRaw(index, old.data());
    UnitOfWork::noteOverwrite(m_path, offsetOf(index), old);
    writeAt(offsetOf(index), std::string_view(static_cast<const char*>(record), m_recordSize), "write");
    unit.commit();
}

void RecordFileBase::appendRaw(const void* records, std::int64_t n)
{
    if (n <= 0)
        return;
    UnitOfWork unit;
    ensureOpenForWrite();
    UnitOfWork::noteResize(m_path, offsetOf(m_count));
    writeAt(offsetOf(m_count), std::string_view(static_cast<const char*>(records), m_recordSize * static_cast<std::size_t>(n)),
            "append");
    m_count += n;
    unit.commit();
}

void RecordFileBase::truncate(std::int64_t n)
{
    if (n < 0)
        n = 0;
    if (n >= m_count)
        return;
    UnitOfWork unit;
    std::string tail(static_cast<std::size_t>(offsetOf(m_count - n)), '\0');
    if (const std::string* c = UnitOfWork::cached(m_path); c && static_cast<std::int64_t>(c->size()) == offsetOf(m_count))
        tail.assign(*c, static_cast<std::size_t>(offsetOf(n)));
    else
        readAllAt(m_fd, tail.data(), tail.size(), offsetOf(n), m_path);
    UnitOfWork::noteResize(m_path, offsetOf(m_count));
    UnitOfWork::noteOverwrite(m_path, offsetOf(n), tail);
    resizeTo(offsetOf(n));
    m_count = n;
    unit.commit();
}

void RecordFileBase::insertRaw(std::int64_t index, const void* record)
{
    if (index >= m_count) {
        appendRaw(record, 1);
        return;
    }
    const std::vector<char> all = readAllRaw();
    insertRaw(std::string_view(all.data(), all.size()), index, record);
}

void RecordFileBase::insertRaw(std::string_view all, std::int64_t index, const void* record)
{
    if (index >= m_count) {
        appendRaw(record, 1);
        return;
    }
    const std::size_t cut = static_cast<std::size_t>(offsetOf(index));
    std::string after;
    after.reserve(all.size() + m_recordSize);
    after.append(all.substr(0, cut)).append(static_cast<const char*>(record), m_recordSize).append(all.substr(cut));
    update(all, after);
}

void RecordFileBase::removeAt(std::int64_t index)
{
    if (index < 0 || index >= m_count)
        return;
    const std::vector<char> all = readAllRaw();
    removeAt(std::string_view(all.data(), all.size()), index);
}

void RecordFileBase::removeAt(std::string_view all, std::int64_t index)
{
    if (index < 0 || index >= m_count)
        return;
    const std::size_t cut = static_cast<std::size_t>(offsetOf(index));
    std::string after;
    after.reserve(all.size());
    after.append(all.substr(0, cut)).append(all.substr(cut + m_recordSize));
    update(all, after);
}

void RecordFileBase::update(std::string_view before, std::string_view after)
{
    if (after.size() % m_recordSize != 0 || static_cast<std::int64_t>(before.size()) != offsetOf(m_count))
        throw FileError(m_path, QStringLiteral("write"), 0, QStringLiteral("partial record"));
    const std::size_t rs = m_recordSize;
    const std::size_t common = std::min(before.size(), after.size());

    // The first record that differs.
    std::size_t first = 0;
    while (first < common && before.compare(first, rs, after.substr(first, rs)) == 0)
        first += rs;
    if (first == common && before.size() == after.size())
        return;

    UnitOfWork unit;
    ensureOpenForWrite();
    if (first == before.size()) {
        // Only new records at the end: an append.
        UnitOfWork::noteResize(m_path, static_cast<std::int64_t>(before.size()));
        writeAt(static_cast<std::int64_t>(first), after.substr(first), "append");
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
            UnitOfWork::noteOverwrite(m_path, static_cast<std::int64_t>(i), before.substr(i, end - i));
            writeAt(static_cast<std::int64_t>(i), after.substr(i, end - i), "write");
            i = end;
        }
    } else {
        // Records moved: everything from the first difference on changes. Moving
        // them in place writes the old tail into the journal and the new one into
        // the file; a new file written beside and renamed over writes everything
        // once. Whichever writes less.
        const std::size_t inPlace = (before.size() - first) + (after.size() - first);
        if (inPlace <= after.size()) {
            UnitOfWork::noteResize(m_path, static_cast<std::int64_t>(before.size()));
            UnitOfWork::noteOverwrite(m_path, static_cast<std::int64_t>(first), before.substr(first));
            writeAt(static_cast<std::int64_t>(first), after.substr(first), "write");
            if (after.size() < before.size())
                resizeTo(static_cast<std::int64_t>(after.size()));
        } else {
            replaceRaw({after});
            unit.commit();
            return;
        }
    }
    m_count = static_cast<std::int64_t>(after.size() / rs);
    unit.commit();
}

void RecordFileBase::replaceRaw(std::initializer_list<std::string_view> pieces)
{
    replaceRaw(std::vector<std::string_view>(pieces));
}

void RecordFileBase::replaceRaw(const std::vector<std::string_view>& pieces)
{
    std::size_t total = 0;
    for (const auto& p : pieces)
        total += p.size();
    if (total % m_recordSize != 0)
        throw FileError(m_path, QStringLiteral("write"), 0, QStringLiteral("partial record"));

    UnitOfWork unit;
    const QString temp = m_path + QStringLiteral(".~new%1").arg(::getpid());
    UnitOfWork::noteTemporary(temp);
    FaultInjection::step(temp, "write");
    const int out = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        throwErrno(temp, QStringLiteral("create"));
    try {
        std::int64_t offset = 0;
        for (const auto& p : pieces) {
            writeAllAt(out, p.data(), p.size(), offset, temp);
            offset += static_cast<std::int64_t>(p.size());
        }
    } catch (...) {
        ::close(out);
        throw;
    }
    if (::close(out) != 0)
        throwErrno(temp, QStringLiteral("close"));

    UnitOfWork::noteReplace(m_path, temp);
    FaultInjection::step(m_path, "rename");
    if (::rename(native(temp).constData(), native(m_path).constData()) != 0)
        throwErrno(m_path, QStringLiteral("rename"));
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (UnitOfWork::cached(m_path)) {
        std::string all;
        all.reserve(total);
        for (const auto& p : pieces)
            all.append(p);
        UnitOfWork::cache(m_path, std::move(all));
    }
    openFd(false);
    unit.commit();
}

} // namespace files
