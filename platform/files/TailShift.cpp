#include "detail/TailShift.h"

#include "FileError.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WriteJournal.h"
#include "detail/WriteSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

// A chunk is the bytes one write moves: at most the run inserted or erased, so
// that it never lands on its own source, and at most this.
constexpr std::size_t kMostChunk = std::size_t(1) << 20;
// Each chunk of an insert is a system call of its own, which costs as much as
// copying many kilobytes: chunks under a few pages (a record or two inserted
// before a long tail) are taken only when they are few, else the tail is
// rewritten. An erase writes many chunks at once.
constexpr std::size_t kLeastChunk = 4096;
constexpr std::size_t kFewChunks = 256;
constexpr std::size_t kMostChunks = std::size_t(1) << 16;
// The chunks of a shift are one write step every so many bytes moved, and an
// erase moves them so many at once.
constexpr std::size_t kStepBytes = std::size_t(1) << 20;

// The unit's change of a file from its first edit on, when it is one run of
// records inserted (`shift` > 0) or erased (< 0) at `at`, and nothing else.
struct Run {
    std::size_t at = 0;
    std::int64_t shift = 0;
    std::string erased;
};

std::optional<Run> oneRun(const CachedFile& file)
{
    Run run;
    std::size_t length = 0;
    bool inserting = false;
    bool any = false;
    std::size_t size = file.pristineSize;
    for (const CachedFile::Edit& e : file.edits) {
        switch (e.kind) {
        case EditKind::Insert:
            if (e.offset >= size)
                return {}; // an append: the tail does not just move
            if (!any) {
                run.at = e.offset;
                inserting = true;
            } else if (!inserting || e.offset < run.at || e.offset > run.at + length) {
                return {};
            }
            length += e.length;
            size += e.length;
            break;
        case EditKind::Erase:
            size -= e.length;
            if (inserting && e.offset >= run.at && e.offset + e.length <= run.at + length) {
                length -= e.length; // taken back out of the run
                break;
            }
            if (!any) {
                run.at = e.offset;
                run.erased = e.bytes;
            } else if (!inserting && e.offset == run.at) {
                run.erased += e.bytes;
            } else if (!inserting && e.offset + e.length == run.at) {
                run.erased.insert(0, e.bytes);
                run.at = e.offset;
            } else {
                return {};
            }
            length += e.length;
            break;
        case EditKind::Overwrite:
            // only the records of the run itself, which are new anyway
            if (!inserting || e.offset < run.at || e.offset + e.length > run.at + length)
                return {};
            break;
        }
        any = true;
    }
    if (!any || length == 0 || size != file.size() || (!inserting && run.erased.size() != length))
        return {};
    run.shift = inserting ? static_cast<std::int64_t>(length) : -static_cast<std::int64_t>(length);
    return run;
}

// Four lanes of the journal's mixing side by side: a chunk's hash costs a fraction
// of the copy the shift makes of it.
std::uint64_t laneMix(std::uint64_t h, std::uint64_t w)
{
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    h = (h ^ w) * k;
    return h ^ (h >> 29);
}

std::uint64_t hashAt(const std::string& kept, std::size_t at)
{
    std::uint64_t h;
    std::memcpy(&h, kept.data() + at, sizeof h);
    return h;
}

} // namespace

std::uint64_t chunkHash(const char* data, std::size_t size)
{
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t lanes[4];
    for (std::uint64_t j = 0; j < 4; ++j)
        lanes[j] = 0xCBF29CE484222325ull ^ ((size + j) * k);
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (std::size_t j = 0; j < 4; ++j) {
            std::uint64_t w;
            std::memcpy(&w, data + i + 8 * j, sizeof w);
            lanes[j] = laneMix(lanes[j], w);
        }
    }
    std::uint64_t h = journalHash(data + i, size - i);
    for (const std::uint64_t lane : lanes)
        h = laneMix(h, lane);
    return h ^ (h >> 32);
}

std::optional<std::string_view> oldTailAfterInsert(const CachedFile& file, std::size_t from)
{
    if (!file.existedOnDisk || file.originalKept || from < file.base)
        return std::nullopt;
    const std::optional<Run> run = oneRun(file);
    if (!run || run->shift <= 0 || run->at != from)
        return std::nullopt;
    return file.current.substr(from + static_cast<std::size_t>(run->shift) - file.base);
}

bool shiftTail(const QString& path, const CachedFile& file)
{
    if (!file.existedOnDisk || file.originalKept)
        return false;
    const std::optional<Run> run = oneRun(file);
    if (!run)
        return false;
    const std::size_t rs = file.recordSize;
    const bool inserting = run->shift > 0;
    const std::size_t k = static_cast<std::size_t>(inserting ? run->shift : -run->shift);
    const std::size_t a = run->at;
    const std::size_t oldSize = file.pristineSize;
    const std::size_t from = inserting ? a : a + k; // the old tail that moves
    if (a < file.base || a % rs != 0 || k % rs != 0 || from >= oldSize)
        return false;
    const std::size_t tail = oldSize - from;
    const std::size_t chunk = k <= kMostChunk ? k : std::max(rs, kMostChunk / rs * rs);
    const std::size_t chunks = (tail + chunk - 1) / chunk;
    if (chunks > kMostChunks || (inserting && chunk < kLeastChunk && chunks > kFewChunks))
        return false;
    // The tail, the run (written, or erased bytes kept) and the hashes, against the
    // tail rewritten in place with the old one kept, or the file written anew.
    const std::size_t newSize = file.size();
    const std::size_t rewrite = std::min((oldSize - a) + (newSize - a), newSize);
    if (tail + k + chunks * sizeof(std::uint64_t) >= rewrite)
        return false;

    // The old tail stands in the unit's window, k bytes away from its old place.
    const char* moved = file.current.data() + (inserting ? from + k : from - k) - file.base;
    std::string kept;
    kept.reserve((inserting ? 0 : k) + chunks * sizeof(std::uint64_t));
    if (!inserting)
        kept = run->erased;
    for (std::size_t i = 0; i < chunks; ++i) {
        const std::uint64_t h = chunkHash(moved + i * chunk, std::min(chunk, tail - i * chunk));
        kept.append(reinterpret_cast<const char*>(&h), sizeof h);
    }

    Fd f;
    f.fd = ::open(nativePath(path).constData(), O_RDWR | O_CLOEXEC);
    if (f.fd < 0)
        throwErrno(path, QStringLiteral("write"));
    WriteJournal::noteShift(path, static_cast<std::int64_t>(a), run->shift, static_cast<std::int64_t>(oldSize),
                            static_cast<std::int64_t>(chunk), std::move(kept));
    // No stamp until the shift is done: the line announces every write of it.
    std::size_t sinceStep = kStepBytes;
    // Chunks [i, end) in one write: a write cut short by a kill has written a
    // start of its bytes, never its end.
    auto move = [&](std::size_t i, std::size_t end) {
        const std::size_t at = i * chunk;
        const std::size_t n = std::min(end * chunk, tail) - at;
        if (sinceStep >= kStepBytes) {
            WriteJournal::stillWriting();
            writeStep(path, "write");
            sinceStep = 0;
        } else {
            fileSystemCall();
        }
        sinceStep += n;
        writeAllAt(f.fd, moved + at, n, static_cast<std::int64_t>(inserting ? from + at + k : from + at - k), path);
    };
    if (inserting) {
        // From the end down, a chunk a write: it lands only on sources already moved.
        for (std::size_t i = chunks; i-- > 0;)
            move(i, i + 1);
        writeStep(path, "write");
        writeAllAt(f.fd, file.current.data() + (a - file.base), k, static_cast<std::int64_t>(a), path);
    } else {
        // From the start up: a write lands on its own sources only where they are
        // already written lower, so many chunks go at once.
        const std::size_t perWrite = std::max<std::size_t>(1, kStepBytes / chunk);
        for (std::size_t i = 0; i < chunks; i += perWrite)
            move(i, std::min(chunks, i + perWrite));
        writeStep(path, "truncate");
        if (::ftruncate(f.fd, static_cast<off_t>(oldSize - k)) != 0)
            throwErrno(path, QStringLiteral("truncate"));
    }
    WriteJournal::noteWritten(path);
    return true;
}

// A chunk of the old tail stands at its new place when what is there has its
// hash. The chunks moved form one run from the end (an insert) or the start (an
// erase), moved back chunk by chunk towards the other end: a chunk whose new
// place an undo has since written over is back at its old place already, so the
// first chunk from that end that does not stand at its new place tells where
// the shift, or its undo, stopped.
QString undoShift(const JournalEntry& e, const std::string& kept)
{
    const bool inserting = e.shift > 0;
    const std::size_t k = static_cast<std::size_t>(inserting ? e.shift : -e.shift);
    const std::size_t a = static_cast<std::size_t>(e.number);
    const std::size_t oldSize = static_cast<std::size_t>(e.oldSize);
    const std::size_t chunk = static_cast<std::size_t>(e.chunk);
    const std::size_t from = inserting ? a : a + k;
    const std::size_t erased = inserting ? 0 : k;
    const std::size_t chunks = from < oldSize ? (oldSize - from + chunk - 1) / chunk : 0;
    if (chunk > k || chunk > kMostChunk || from > oldSize || kept.size() != erased + chunks * sizeof(std::uint64_t))
        return QStringLiteral("RIPRISTINO DI %1: IL GIORNALE È DANNEGGIATO").arg(e.path);
    try {
        Fd f;
        f.fd = ::open(nativePath(e.path).constData(), O_RDWR | O_CLOEXEC);
        if (f.fd < 0)
            throwErrno(e.path, QStringLiteral("open"));
        struct stat st;
        if (::fstat(f.fd, &st) != 0)
            throwErrno(e.path, QStringLiteral("stat"));
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        std::vector<char> buffer(chunk);
        auto length = [&](std::size_t i) { return std::min(chunk, oldSize - from - i * chunk); };
        auto oldPlace = [&](std::size_t i) { return from + i * chunk; };
        auto newPlace = [&](std::size_t i) { return inserting ? oldPlace(i) + k : oldPlace(i) - k; };
        auto standsMoved = [&](std::size_t i) {
            const std::size_t n = length(i);
            if (newPlace(i) + n > size)
                return false;
            readAllAt(f.fd, buffer.data(), n, static_cast<std::int64_t>(newPlace(i)), e.path);
            return chunkHash(buffer.data(), n) == hashAt(kept, erased + i * sizeof(std::uint64_t));
        };
        auto moveBack = [&](std::size_t i) {
            const std::size_t n = length(i);
            readAllAt(f.fd, buffer.data(), n, static_cast<std::int64_t>(newPlace(i)), e.path);
            fileSystemCall();
            writeAllAt(f.fd, buffer.data(), n, static_cast<std::int64_t>(oldPlace(i)), e.path);
        };
        if (inserting) {
            std::size_t stopped = 0; // the chunks below it stand at their old place
            for (std::size_t i = chunks; i-- > 0;) {
                if (!standsMoved(i)) {
                    stopped = i + 1;
                    break;
                }
            }
            for (std::size_t i = stopped; i < chunks; ++i)
                moveBack(i);
        } else {
            std::size_t stopped = chunks; // the chunks from it on stand at their old place
            for (std::size_t i = 0; i < chunks; ++i) {
                if (!standsMoved(i)) {
                    stopped = i;
                    break;
                }
            }
            for (std::size_t i = stopped; i-- > 0;)
                moveBack(i);
            fileSystemCall();
            writeAllAt(f.fd, kept.data(), k, static_cast<std::int64_t>(a), e.path);
        }
        fileSystemCall();
        if (::ftruncate(f.fd, static_cast<off_t>(oldSize)) != 0)
            throwErrno(e.path, QStringLiteral("truncate"));
        return {};
    } catch (const FileError& error) {
        // a read short of the end: the file is not as the shift or its undo left it
        return QStringLiteral("RIPRISTINO DI %1: %2")
            .arg(e.path, error.systemError() != 0 ? systemErrorText(error.systemError())
                                                  : QStringLiteral("IL FILE È PIÙ CORTO DEL PREVISTO"));
    }
}

} // namespace files
