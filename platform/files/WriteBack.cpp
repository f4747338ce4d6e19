#include "detail/WriteBack.h"

#include "FileError.h"
#include "Owner.h"
#include "detail/RawIo.h"
#include "detail/TailShift.h"
#include "detail/UnitFiles.h"
#include "detail/WorkFiles.h"
#include "detail/WriteJournal.h"
#include "detail/WriteSteps.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

// Writes the file's new content whole to `fd` (the file `temp`): the disk's bytes
// before the unit's window, streamed through one reused buffer (those read by the
// unit already taken from it), with the records the unit rewrote there; then the
// window. No copy of the file in memory.
void writeWhole(const QString& path, const CachedFile& file, int fd, const QString& temp)
{
    if (file.base > 0) {
        Fd in;
        in.fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
        if (in.fd < 0)
            throwErrno(path, QStringLiteral("read"));
        static std::vector<char> buffer; // kept for the next file
        constexpr std::size_t kBlock = 1u << 20;
        buffer.resize(kBlock);
        for (std::size_t at = 0; at < file.base; at += kBlock) {
            const std::size_t end = std::min(file.base, at + kBlock);
            file.readDisk(in.fd, path, at, end, buffer.data());
            // a record rewritten before the window may straddle two blocks
            auto p = file.patches.lower_bound(at);
            if (p != file.patches.begin())
                --p;
            for (; p != file.patches.end() && p->first < end; ++p) {
                const std::size_t from = std::max(p->first, at);
                const std::size_t to = std::min(p->first + p->second.now.size(), end);
                if (from < to)
                    std::memcpy(buffer.data() + (from - at), p->second.now.data() + (from - p->first), to - from);
            }
            writeAllAt(fd, buffer.data(), end - at, static_cast<std::int64_t>(at), temp);
        }
    }
    writeAllAt(fd, file.current.data(), file.current.size(), static_cast<std::int64_t>(file.base), temp);
}

// Writes the new content whole to a new file beside the old one and renames it
// over: every byte written once, the old file kept by the journal (a hard link,
// no copy) until commit.
void replaceWhole(const QString& path, const CachedFile& file)
{
    const QString temp = path + QStringLiteral(".~new%1").arg(thisProcess().pid);
    WriteJournal::noteTemporary(temp);
    writeStep(temp, "write");
    Fd out;
    out.fd = ::open(nativePath(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out.fd < 0)
        throwErrno(temp, QStringLiteral("create"));
    fileSystemCall();
    writeWhole(path, file, out.fd, temp);
    if (::close(out.fd) != 0) {
        out.fd = -1;
        throwErrno(temp, QStringLiteral("close"));
    }
    out.fd = -1;
    WriteJournal::noteReplace(path);
    writeStep(path, "rename");
    if (::rename(nativePath(temp).constData(), nativePath(path).constData()) != 0)
        throwErrno(path, QStringLiteral("rename"));
    WriteJournal::noteWritten(path);
}

// When records moved, everything from the first difference on changes. Rewriting
// that tail in place writes the old tail into the journal and the new one into
// the file; a new file renamed over writes everything once. Whichever writes less.
bool tailInPlaceWritesLess(std::size_t first, std::size_t beforeSize, std::size_t afterSize)
{
    const std::size_t inPlace = (beforeSize - first) + (afterSize - first);
    return inPlace <= afterSize || afterSize < beforeSize / 2;
}

// The first byte of [at, end) that differs between the two, which differ
// somewhere there: eight bytes compared at a time.
std::size_t firstDifferentByte(const char* before, const char* after, std::size_t at, std::size_t end)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= end; at += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, before + at, 8);
            std::memcpy(&b, after + at, 8);
            if (a != b)
                return at + std::size_t(std::countr_zero(a ^ b) / 8);
        }
    }
    while (before[at] == after[at])
        ++at;
    return at;
}

// The start of the first record from `from` on that differs between the two
// views, or `common` (a whole number of records) when none does before it. Whole
// blocks are compared at once: a text file's records are single bytes.
std::size_t firstDifferentRecord(std::string_view before, std::string_view after, std::size_t from,
                                 std::size_t common, std::size_t rs)
{
    constexpr std::size_t kBlock = 4096;
    std::size_t at = from;
    while (at < common) {
        const std::size_t n = std::min(kBlock, common - at);
        if (before.compare(at, n, after.substr(at, n)) != 0) {
            at = firstDifferentByte(before.data(), after.data(), at, at + n);
            return at - (at - from) % rs;
        }
        at += n;
    }
    return common;
}

// The runs of bytes in [from, to) that differ between the two views, runs fewer
// bytes apart than a journal line takes as one.
std::vector<std::pair<std::size_t, std::size_t>> changedBytes(std::string_view before, std::string_view after,
                                                              std::size_t from, std::size_t to)
{
    constexpr std::size_t kJoined = 64;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t at = from; at < to;) {
        at = firstDifferentRecord(before, after, at, to, 1);
        if (at == to)
            break;
        std::size_t end = at + 1;
        while (end < to && before[end] != after[end])
            ++end;
        if (!runs.empty() && at - runs.back().second < kJoined)
            runs.back().second = end;
        else
            runs.emplace_back(at, end);
        at = end;
    }
    return runs;
}

// Rewrites in place the ranges of the file (offset, old bytes) with what `now`
// gives for each: every range first announced in the journal, all of them in one
// line each written together, then each written, and the file's stamp noted once
// after the last. A recovery after a kill between two writes meets a write line
// last, as after a kill during one write, and undoes every range announced, those
// not yet written getting back the bytes they still have.
template <class Now>
void writeInPlace(const QString& path, const std::vector<std::pair<std::int64_t, std::string_view>>& ranges, Now now)
{
    if (ranges.empty())
        return;
    Fd f;
    f.fd = ::open(nativePath(path).constData(), O_RDWR | O_CLOEXEC);
    if (f.fd < 0)
        throwErrno(path, QStringLiteral("write"));
    WriteJournal::noteOverwrites(path, ranges);
    for (const auto& [offset, old] : ranges) {
        const std::string_view bytes = now(offset, old.size());
        writeStep(path, "write");
        writeAllAt(f.fd, bytes.data(), bytes.size(), offset, path);
    }
    WriteJournal::noteWritten(path);
}

// Writes `after` over a file whose disk content is `before`, writing as little
// as it can, every write first noted in the journal of the current unit. Both
// views start at byte `base` of the file; should the file be better written anew,
// `file` is written whole.
void writeDifference(const QString& path, const CachedFile& file, std::string_view before, std::string_view after,
                     bool exists, std::size_t base)
{
    const std::size_t rs = file.recordSize;
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t first = 0;
    if (before.data() == after.data())
        first = common; // only appended to: the start is the very same bytes
    first = firstDifferentRecord(before, after, first, common, rs);
    if (exists && first == common && before.size() == after.size())
        return;

    if (first != before.size() && before.size() != after.size()
        && !tailInPlaceWritesLess(base + first, base + before.size(), base + after.size())) {
        replaceWhole(path, file);
        return;
    }
    // Every change is announced by a line of its own before it is made, and no
    // stamp stands between that line and the change: a recovery after a kill at
    // any call then finds its own change, not someone else's.
    Fd f;
    if (!exists) {
        // the created file's line ('A') announces its first write too
        WriteJournal::noteCreate(path);
        fileSystemCall();
    }
    f.fd = ::open(nativePath(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (f.fd < 0)
        throwErrno(path, QStringLiteral("write")); // opened to write: a failure to write
    if (!exists && after.empty())
        WriteJournal::noteWritten(path);
    auto writeAt = [&](std::size_t offset, std::string_view data, const char* operation, bool stamp = true) {
        writeStep(path, operation);
        writeAllAt(f.fd, data.data(), data.size(), static_cast<std::int64_t>(base + offset), path);
        if (stamp)
            WriteJournal::noteWritten(path);
    };

    if (first == before.size()) {
        // Only new records at the end: an append.
        if (after.size() == before.size())
            return;
        WriteJournal::noteResize(path, static_cast<std::int64_t>(base + before.size()));
        writeAt(first, after.substr(first), "append");
    } else if (before.size() == after.size()) {
        // Records changed where they are: each run of changed records is rewritten
        // in one write, from its first changed byte to its last. Only the bytes
        // that changed are first kept in the journal: the others are written back
        // as they stand, and an undo has nothing of them to give back.
        const auto differs = [&](std::size_t at) {
            return rs == 1 ? before[at] != after[at] : before.compare(at, rs, after.substr(at, rs)) != 0;
        };
        std::vector<std::pair<std::int64_t, std::string_view>> kept;
        std::vector<std::pair<std::size_t, std::size_t>> writes;
        for (std::size_t i = first; i < before.size();) {
            i = firstDifferentRecord(before, after, i, before.size(), rs); // the same blocks skipped at once
            if (i == before.size())
                break;
            std::size_t end = i + rs;
            while (end < before.size() && differs(end))
                end += rs;
            end = std::min(end, before.size()); // a last record cut short
            const std::vector<std::pair<std::size_t, std::size_t>> bytes = changedBytes(before, after, i, end);
            for (const auto& [from, to] : bytes)
                kept.emplace_back(static_cast<std::int64_t>(base + from), before.substr(from, to - from));
            if (!bytes.empty())
                writes.emplace_back(bytes.front().first, bytes.back().second);
            i = end;
        }
        WriteJournal::noteOverwrites(path, kept);
        for (const auto& [from, to] : writes)
            writeAt(from, after.substr(from, to - from), "write", false);
        WriteJournal::noteWritten(path);
    } else {
        WriteJournal::noteResize(path, static_cast<std::int64_t>(base + before.size()));
        WriteJournal::noteOverwrite(path, static_cast<std::int64_t>(base + first), before.substr(first));
        // the truncate that follows is announced by the same lines as the write
        const bool truncates = after.size() < before.size();
        if (after.size() > first)
            writeAt(first, after.substr(first), "write", !truncates);
        if (truncates) {
            writeStep(path, "truncate");
            if (::ftruncate(f.fd, static_cast<off_t>(base + after.size())) != 0)
                throwErrno(path, QStringLiteral("truncate"));
            WriteJournal::noteWritten(path);
        }
    }
}

// Writes the records rewritten in place (no record moved): each range whose bytes
// differ from the disk's, its disk bytes first kept in the journal.
void writeOverwrites(const QString& path, const CachedFile& file)
{
    std::map<std::size_t, std::string_view> disk; // the first overwrite of a range kept the disk bytes
    for (const CachedFile::Edit& e : file.edits) {
        if (e.kind == EditKind::Overwrite && e.offset >= file.base && e.offset < file.pristineSize)
            disk.emplace(e.offset, std::string_view(e.bytes).substr(0, file.pristineSize - e.offset));
    }
    std::vector<std::pair<std::int64_t, std::string_view>> changed;
    for (const auto& [offset, old] : disk) {
        if (std::string_view(file.current).substr(offset - file.base, old.size()) != old)
            changed.emplace_back(static_cast<std::int64_t>(offset), old);
    }
    writeInPlace(path, changed, [&](std::int64_t offset, std::size_t size) {
        return std::string_view(file.current).substr(static_cast<std::size_t>(offset) - file.base, size);
    });
}

// Writes the records rewritten before the window, each after its disk bytes are
// in the journal.
void writePatches(const QString& path, const CachedFile& file)
{
    std::vector<std::pair<std::int64_t, std::string_view>> changed;
    for (const auto& [offset, p] : file.patches) {
        if (p.now != p.disk)
            changed.emplace_back(static_cast<std::int64_t>(offset), p.disk);
    }
    writeInPlace(path, changed, [&](std::int64_t offset, std::size_t) {
        return std::string_view(file.patches.at(static_cast<std::size_t>(offset)).now);
    });
}

} // namespace

void writeBack(const QString& path, const CachedFile& file, bool onlyChange)
{
    if (!file.existsNow) {
        if (file.existedOnDisk && ::access(nativePath(path).constData(), F_OK) == 0) {
            WriteJournal::noteReplace(path);
            writeStep(path, "delete");
            if (::unlink(nativePath(path).constData()) != 0)
                throwErrno(path, QStringLiteral("delete"));
            WriteJournal::noteWritten(path);
        }
        return;
    }
    if (file.writtenAnew) {
        writeWorkFile(path, {file.current.view()}, onlyChange);
        return;
    }
    writePatches(path, file);
    if (file.existedOnDisk && !file.originalKept) {
        if (file.movingEdits == 0) {
            // Records rewritten in place and records appended: just those are written.
            writeOverwrites(path, file);
            const std::string_view start = file.current.substr(0, file.pristineSize - file.base);
            writeDifference(path, file, start, file.current, true, file.base);
            return;
        }
        // Records moved: one run inserted or erased shifts the tail where it stands.
        if (shiftTail(path, file))
            return;
        // Else nothing before the first edit changed.
        std::size_t first = file.size();
        for (const CachedFile::Edit& e : file.edits)
            first = std::min(first, e.offset);
        first -= first % file.recordSize;
        if (!tailInPlaceWritesLess(first, file.pristineSize, file.size())) {
            replaceWhole(path, file);
            return;
        }
        // The tail rewritten in place, its old bytes first kept in the journal:
        // after a run of inserted records they stand in the window as they are.
        WindowBytes undone;
        std::optional<std::string_view> before = oldTailAfterInsert(file, first);
        if (!before) {
            undone = file.diskContentFrom(first);
            before = undone.view();
        }
        writeDifference(path, file, *before, file.current.substr(first - file.base), true, first);
        return;
    }
    const std::string_view before = file.existedOnDisk ? file.original.view() : std::string_view();
    writeDifference(path, file, before, file.current, file.existedOnDisk, file.base);
}

} // namespace files
