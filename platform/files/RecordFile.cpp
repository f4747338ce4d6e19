#include "RecordFile.h"

#include "FileError.h"
#include "Paths.h"
#include "UnitOfWork.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QByteArray native(const QString& p) { return QFile::encodeName(p); }

void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset, const QString& path)
{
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

void RecordFileBase::readRaw(std::int64_t index, void* record) const
{
    if (index < 0 || index >= m_count || m_fd < 0)
        throw FileError(m_path, QStringLiteral("read"), 0, QStringLiteral("record %1 beyond end of file").arg(index));
    readAllAt(m_fd, static_cast<char*>(record), m_recordSize, offsetOf(index), m_path);
}

std::vector<char> RecordFileBase::readAllRaw() const
{
    std::vector<char> out(static_cast<std::size_t>(offsetOf(m_count)));
    if (!out.empty())
        readAllAt(m_fd, out.data(), out.size(), 0, m_path);
    return out;
}

void RecordFileBase::readAllInto(void* dst) const
{
    if (m_count > 0)
        readAllAt(m_fd, static_cast<char*>(dst), static_cast<std::size_t>(offsetOf(m_count)), 0, m_path);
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
    readAllAt(m_fd, old.data(), m_recordSize, offsetOf(index), m_path);
    UnitOfWork::noteOverwrite(m_path, offsetOf(index), old);
    FaultInjection::step(m_path, "write");
    writeAllAt(m_fd, static_cast<const char*>(record), m_recordSize, offsetOf(index), m_path);
    unit.commit();
}

void RecordFileBase::appendRaw(const void* records, std::int64_t n)
{
    if (n <= 0)
        return;
    UnitOfWork unit;
    ensureOpenForWrite();
    UnitOfWork::noteResize(m_path, offsetOf(m_count));
    FaultInjection::step(m_path, "append");
    writeAllAt(m_fd, static_cast<const char*>(records), m_recordSize * static_cast<std::size_t>(n), offsetOf(m_count),
               m_path);
    m_count += n;
    unit.commit();
}

void RecordFileBase::truncate(std::int64_t n)
{
    if (n < 0)
        n = 0;
    if (n >= m_count)
        return;
    const std::int64_t removed = offsetOf(m_count - n);
    if (removed > (1 << 20)) {
        const std::vector<char> all = readAllRaw();
        replaceRaw({std::string_view(all.data(), static_cast<std::size_t>(offsetOf(n)))});
        return;
    }
    UnitOfWork unit;
    std::string tail(static_cast<std::size_t>(removed), '\0');
    readAllAt(m_fd, tail.data(), tail.size(), offsetOf(n), m_path);
    UnitOfWork::noteResize(m_path, offsetOf(m_count));
    UnitOfWork::noteOverwrite(m_path, offsetOf(n), tail);
    FaultInjection::step(m_path, "truncate");
    if (::ftruncate(m_fd, offsetOf(n)) != 0)
        throwErrno(m_path, QStringLiteral("truncate"));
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
    const std::string_view rec(static_cast<const char*>(record), m_recordSize);
    if (shiftInPlace(all.size(), cut)) {
        UnitOfWork unit;
        UnitOfWork::noteResize(m_path, offsetOf(m_count));
        UnitOfWork::noteOverwrite(m_path, static_cast<std::int64_t>(cut), all.substr(cut));
        FaultInjection::step(m_path, "write");
        writeAllAt(m_fd, rec.data(), rec.size(), static_cast<std::int64_t>(cut), m_path);
        writeAllAt(m_fd, all.data() + cut, all.size() - cut, static_cast<std::int64_t>(cut + m_recordSize), m_path);
        ++m_count;
        unit.commit();
        return;
    }
    replaceRaw({all.substr(0, cut), rec, all.substr(cut)});
}

void RecordFileBase::removeAt(std::int64_t index)
{
    if (index < 0 || index >= m_count)
        return;
    if (index == m_count - 1) {
        truncate(index);
        return;
    }
    const std::vector<char> all = readAllRaw();
    removeAt(std::string_view(all.data(), all.size()), index);
}

void RecordFileBase::removeAt(std::string_view all, std::int64_t index)
{
    if (index < 0 || index >= m_count)
        return;
    if (index == m_count - 1) {
        truncate(index);
        return;
    }
    const std::size_t cut = static_cast<std::size_t>(offsetOf(index));
    if (shiftInPlace(all.size(), cut)) {
        UnitOfWork unit;
        UnitOfWork::noteResize(m_path, offsetOf(m_count));
        UnitOfWork::noteOverwrite(m_path, static_cast<std::int64_t>(cut), all.substr(cut));
        FaultInjection::step(m_path, "write");
        writeAllAt(m_fd, all.data() + cut + m_recordSize, all.size() - cut - m_recordSize,
                   static_cast<std::int64_t>(cut), m_path);
        FaultInjection::step(m_path, "truncate");
        if (::ftruncate(m_fd, offsetOf(m_count - 1)) != 0)
            throwErrno(m_path, QStringLiteral("truncate"));
        --m_count;
        unit.commit();
        return;
    }
    replaceRaw({all.substr(0, cut), all.substr(cut + m_recordSize)});
}

bool RecordFileBase::shiftInPlace(std::size_t total, std::size_t cut)
{
    // Moving the records after the cut in place writes the tail twice (once into
    // the journal, once into the file); writing a new file writes everything once.
    const std::size_t tail = total - cut;
    return 2 * tail <= total;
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
    openFd(false);
    unit.commit();
}

} // namespace files
