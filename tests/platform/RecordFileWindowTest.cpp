// Records moved in the middle of a file larger than the blocks the file layer
// reads, and the lookups by bisection before a unit's window.

#include "platform/files/FaultInjection.h"
#include "platform/files/FileError.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/files/detail/Journal.h"
#include "platform/files/detail/TailShift.h"
#include "platform/files/detail/UnitFiles.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace files;

namespace {

struct Movement {
    std::int32_t id;
    std::int32_t value;
};

// 1.6 MB: many blocks of a bisection, a window larger than those kept for reuse.
constexpr int kMovements = 200'000;

std::vector<Movement> evenIds(int n)
{
    std::vector<Movement> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back({2 * (i + 1), i});
    return out;
}

// The first record whose id is above `id`, by bisection, as the record routines
// find an insert's place.
std::int64_t firstAbove(const RecordFile<Movement>& f, std::int32_t id)
{
    std::int64_t from = 0, to = f.count();
    while (from < to) {
        const std::int64_t m = from + (to - from) / 2;
        if (f.read(m).id > id)
            to = m;
        else
            from = m + 1;
    }
    return from;
}

using MoveWork = std::function<void(RecordFile<Movement>&, std::vector<Movement>&)>;

MoveWork insertAfter(std::int32_t id, int n)
{
    return [=](RecordFile<Movement>& f, std::vector<Movement>& model) {
        for (int i = 0; i < n; ++i) {
            const std::int64_t at = firstAbove(f, id);
            const Movement r{id, -1 - i}; // equal ids go after the ones there
            f.insert(at, r);
            model.insert(model.begin() + at, r);
        }
    };
}

MoveWork eraseFrom(std::int32_t id, int n)
{
    return [=](RecordFile<Movement>& f, std::vector<Movement>& model) {
        const std::int64_t at = firstAbove(f, id - 1);
        for (int i = 0; i < n; ++i) {
            f.removeAt(at);
            model.erase(model.begin() + at);
        }
    };
}

// Erases the last `n` records whose id is at most `id`: those an insert after `id`
// just put there.
MoveWork eraseLastUpTo(std::int32_t id, int n)
{
    return [=](RecordFile<Movement>& f, std::vector<Movement>& model) {
        const std::int64_t at = firstAbove(f, id) - n;
        for (int i = 0; i < n; ++i) {
            f.removeAt(at);
            model.erase(model.begin() + at);
        }
    };
}

MoveWork both(MoveWork a, MoveWork b)
{
    return [=](RecordFile<Movement>& f, std::vector<Movement>& model) {
        a(f, model);
        b(f, model);
    };
}

const struct MoveCase {
    const char* name;
    MoveWork work;
    bool shifted; // one run inserted or erased: the tail shifted where it stands
} kMoves[] = {
    // 20 records of 8 bytes before a long tail: a chunk each would be a write each
    {"a document inserted in the middle (a new file renamed over)", insertAfter(kMovements, 20), false},
    {"a document erased in the middle", eraseFrom(kMovements, 20), true},
    {"a long document inserted in the middle", insertAfter(kMovements, 600), true},
    {"a long document inserted three quarters in", insertAfter(2 * kMovements * 3 / 4, 600), true},
    {"a document erased a quarter in", eraseFrom(kMovements / 2, 20), true},
    {"a long document inserted in the middle, then fifty of its records erased",
     both(insertAfter(kMovements, 600), eraseLastUpTo(kMovements, 50)), true},
    {"a document inserted near the start (a new file renamed over)", insertAfter(40, 20), false},
    {"a document inserted late in the file (its tail rewritten in place)", insertAfter(2 * kMovements * 4 / 5, 20),
     false},
    {"a document erased near the end", eraseFrom(2 * kMovements - 400, 20), true},
    {"an insert near the start and an erase near the end", both(insertAfter(100, 1), eraseFrom(2 * kMovements - 100, 1)),
     false},
    {"one record inserted in the middle (a new file renamed over)", insertAfter(kMovements, 1), false},
};

// The bytes from the first record that differs to the end of the longer file.
std::int64_t tailBytes(const std::vector<Movement>& before, const std::vector<Movement>& after)
{
    std::size_t first = 0;
    while (first < std::min(before.size(), after.size()) && before[first].id == after[first].id
           && before[first].value == after[first].value)
        ++first;
    return static_cast<std::int64_t>((std::max(before.size(), after.size()) - first) * sizeof(Movement));
}

bool sameRecords(const std::vector<Movement>& a, const std::vector<Movement>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Movement& x, const Movement& y) { return x.id == y.id && x.value == y.value; });
}

struct LargeJournal {
    TempFolder tmp;
    QString path = tmp.file("GIORNALE.DAT");
    QByteArray before;

    LargeJournal()
    {
        writeRecords(path, evenIds(kMovements));
        before = readBytes(path);
    }

    void run(const MoveWork& work, std::vector<Movement>& model) const
    {
        UnitOfWork unit;
        RecordFile<Movement> f(path);
        work(f, model);
        unit.commit();
    }

    void expectAsBefore() const
    {
        EXPECT_TRUE(readBytes(path) == before) << "the file is not byte for byte as before";
        EXPECT_TRUE(listFolder(tmp.path(), QStringLiteral("*~*")).isEmpty()) << "leftover temporary files";
        EXPECT_TRUE(listFolder(UnitOfWork::journalFolder(), QStringLiteral("*")).isEmpty()) << "leftover journal";
    }
};

} // namespace

// A document's records inserted or erased in the middle of a large file: the file
// ends as the edits say; a failure at any write step leaves it byte for byte as
// it was, and so does a crash at any step followed by the next start's recovery.
TEST(RecordFileWindow, RecordsMovedInALargeFileAreWrittenWholeOrNotAtAllEvenAfterACrash)
{
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        int steps = 0;
        {
            const LargeJournal f;
            std::vector<Movement> model = evenIds(kMovements);
            FaultInjection::reset();
            resetIoStats();
            f.run(c.work, model);
            steps = FaultInjection::stepsSoFar();
            EXPECT_TRUE(sameRecords(readRecords<Movement>(f.path), model));
            // shifted, the tail is written once and the journal keeps only hashes
            // of it; rewritten in place it is written twice, anew the whole file
            const std::int64_t tail = tailBytes(evenIds(kMovements), model);
            if (c.shifted)
                EXPECT_LE(ioStats().bytesWritten, tail + tail / 10 + 8192) << "tail " << tail;
        }
        ASSERT_GT(steps, 1);
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE(step);
            const LargeJournal failed;
            std::vector<Movement> model = evenIds(kMovements);
            FaultInjection::failAtStep(step);
            EXPECT_THROW(failed.run(c.work, model), FileError);
            FaultInjection::reset();
            failed.expectAsBefore();

            const LargeJournal killed;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::vector<Movement> ignored = evenIds(kMovements);
                FaultInjection::crashAtStep(step);
                killed.run(c.work, ignored);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the crash happened while writing";
            EXPECT_EQ(UnitOfWork::recoverInterrupted(), 1);
            EXPECT_TRUE(UnitOfWork::recoveryProblems().isEmpty());
            killed.expectAsBefore();
        }
    }
}

// A file of 2,000 records: a document's tail is a few dozen chunks.
constexpr int kSmall = 2000;

const struct ShiftCase {
    const char* name;
    MoveWork work;
} kShifts[] = {
    {"a document inserted in the middle", insertAfter(kSmall, 20)},
    {"a document erased in the middle", eraseFrom(kSmall, 20)},
    {"a document inserted in the middle, then five of its records erased",
     both(insertAfter(kSmall, 20), eraseLastUpTo(kSmall, 5))},
};

// The file of a try, in the folder the journal folder is in.
QString smallJournal()
{
    return joinPath(QFileInfo(UnitOfWork::journalFolder()).path(), QStringLiteral("GIORNALE.DAT"));
}

bool shiftSmallJournal(const MoveWork& work)
{
    UnitOfWork unit;
    RecordFile<Movement> f(smallJournal());
    std::vector<Movement> ignored = evenIds(kSmall);
    work(f, ignored);
    unit.commit();
    return true;
}

// The tail shifted chunk by chunk where it stands, killed before each file-system
// call (a chunk written, the run written, the cut): the next start leaves the
// file as before or as after, and nothing beside it.
TEST(RecordFileWindow, ATailShiftedKilledAtAnyCallIsWholeOrUndoneAtTheNextStart)
{
    for (const ShiftCase& c : kShifts) {
        SCOPED_TRACE(c.name);
        const int calls = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
            [] { writeRecords(smallJournal(), evenIds(kSmall)); }, [&] { return shiftSmallJournal(c.work); });
        EXPECT_GT(calls, 8);
    }
}

// The next start undoes a shift killed part way, and is itself killed before each
// of its file-system calls, part way through moving the tail back: the start
// after plays the undo to its end from wherever it stopped, and the file is byte
// for byte as before.
TEST(RecordFileWindow, AnUndoOfAShiftKilledPartWayIsPlayedToTheEndAtTheNextStart)
{
    // The documents of the cases above, near the end of the file: a tail of ten
    // chunks, each moved back by a call of its own, each call a kill point.
    constexpr std::int32_t nearTheEnd = 2 * kSmall - 400;
    const ShiftCase shifts[] = {
        {"a document inserted near the end", insertAfter(nearTheEnd, 20)},
        {"a document erased near the end", eraseFrom(nearTheEnd, 20)},
        {"a document inserted near the end, then five of its records erased",
         both(insertAfter(nearTheEnd, 20), eraseLastUpTo(nearTheEnd, 5))},
    };
    for (const ShiftCase& c : shifts) {
        SCOPED_TRACE(c.name);
        const TempFolder counted;
        writeRecords(smallJournal(), evenIds(kSmall));
        makeOld(smallJournal());
        FaultInjection::reset();
        shiftSmallJournal(c.work);
        const int calls = FaultInjection::callsSoFar();
        ASSERT_GT(calls, 8);
        // the shift announced, part of it made, all of it made
        for (const int killedAt : {6, 7, calls / 2, calls - 6, calls - 4}) {
            int recoveryCalls = 0;
            for (int recoveryKilledAt = 1; recoveryKilledAt < 1000; ++recoveryKilledAt) {
                SCOPED_TRACE(testing::Message() << "killed at " << killedAt << ", its undo at " << recoveryKilledAt);
                const TempFolder tmp;
                writeRecords(smallJournal(), evenIds(kSmall));
                makeOld(smallJournal());
                const QByteArray before = readBytes(smallJournal());
                auto inChild = [](const std::function<void()>& work) {
                    const pid_t child = fork();
                    if (child == 0) {
                        work();
                        _exit(0);
                    }
                    int status = 0;
                    waitpid(child, &status, 0);
                    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                };
                ASSERT_EQ(inChild([&] {
                              FaultInjection::killAtCall(killedAt);
                              shiftSmallJournal(c.work);
                          }),
                          3);
                const int recovery = inChild([&] {
                    FaultInjection::killAtCall(recoveryKilledAt);
                    _exit(UnitOfWork::recoverInterrupted() == 1 && UnitOfWork::recoveryProblems().isEmpty() ? 0 : 1);
                });
                ASSERT_TRUE(recovery == 0 || recovery == 3) << recovery;
                if (recovery == 3) {
                    EXPECT_EQ(UnitOfWork::recoverInterrupted(), 1);
                    EXPECT_TRUE(UnitOfWork::recoveryProblems().isEmpty())
                        << UnitOfWork::recoveryProblems().join(QLatin1Char('\n')).toStdString();
                }
                EXPECT_TRUE(readBytes(smallJournal()) == before) << "the file is not byte for byte as before";
                EXPECT_TRUE(listFolder(tmp.path(), QStringLiteral("*~*")).isEmpty()) << "leftover temporary files";
                EXPECT_TRUE(listFolder(UnitOfWork::journalFolder(), QStringLiteral("*")).isEmpty()) << "leftover journal";
                if (recovery == 0) {
                    recoveryCalls = recoveryKilledAt;
                    break;
                }
            }
            EXPECT_GT(recoveryCalls, 1) << "killed at " << killedAt << " of " << calls;
        }
    }
}

// A shift cut short after any byte of its writes (a write cut short by a kill has
// written a start of its bytes), on a tail whose chunks are all alike or all
// different: its undo puts the file back byte for byte, and so does the undo
// played again.
TEST(RecordFileWindow, AShiftCutShortAfterAnyByteIsUndoneByteForByte)
{
    const TempFolder tmp;
    const QString path = tmp.file("CODA.DAT");
    constexpr std::size_t kAt = 10, kRun = 8, kSize = 64;
    for (const bool alike : {false, true}) {
        std::string old;
        for (std::size_t i = 0; i < kSize; ++i)
            old += static_cast<char>(alike ? 'a' + i % kRun : 'A' + i % 53);
        for (const bool inserting : {true, false}) {
            SCOPED_TRACE(testing::Message() << (alike ? "alike, " : "different, ") << (inserting ? "insert" : "erase"));
            const std::size_t from = inserting ? kAt : kAt + kRun;
            const std::size_t chunk = kRun;
            const std::size_t chunks = (kSize - from + chunk - 1) / chunk;
            std::string kept = inserting ? std::string() : old.substr(kAt, kRun);
            for (std::size_t i = 0; i < chunks; ++i) {
                const std::uint64_t h = chunkHash(old.data() + from + i * chunk, std::min(chunk, kSize - from - i * chunk));
                kept.append(reinterpret_cast<const char*>(&h), sizeof h);
            }
            // the shift's byte writes in their order: (place, byte)
            std::vector<std::pair<std::size_t, char>> writes;
            if (inserting) {
                for (std::size_t i = chunks; i-- > 0;)
                    for (std::size_t b = from + i * chunk; b < std::min(kSize, from + (i + 1) * chunk); ++b)
                        writes.push_back({b + kRun, old[b]});
                for (std::size_t b = kAt; b < kAt + kRun; ++b)
                    writes.push_back({b, '*'});
            } else {
                for (std::size_t b = from; b < kSize; ++b)
                    writes.push_back({b - kRun, old[b]});
            }
            JournalEntry e;
            e.kind = JournalEntry::Shift;
            e.path = path;
            e.number = kAt;
            e.shift = inserting ? kRun : -static_cast<std::int64_t>(kRun);
            e.oldSize = kSize;
            e.chunk = chunk;
            for (std::size_t done = 0; done <= writes.size() + (inserting ? 0 : 1); ++done) {
                SCOPED_TRACE(done);
                std::string now = old;
                for (std::size_t w = 0; w < std::min(done, writes.size()); ++w) {
                    if (writes[w].first >= now.size())
                        now.resize(writes[w].first + 1);
                    now[writes[w].first] = writes[w].second;
                }
                if (done > writes.size())
                    now.resize(kSize - kRun); // the cut that ends an erase
                writeBytesFile(path, QByteArray(now.data(), static_cast<qsizetype>(now.size())));
                for (int play = 0; play < 2; ++play) {
                    EXPECT_EQ(undoShift(e, kept), QString());
                    EXPECT_EQ(readBytes(path).toStdString(), old) << "played " << play + 1 << " times";
                }
            }
        }
    }
}

// A bisection over a file of many blocks reads the records it probes until its
// range fits in one block, then that block, and ends inside it: a few reads for
// a key at either end, inside or missing. An insert at the place found, and a rewrite of a record read on the
// way, then read no byte of the file twice.
TEST(RecordFileWindow, ABisectionReadsAFewBlocksAndNoByteTwice)
{
    const struct {
        const char* name;
        std::int32_t after; // the insert goes after this id
        std::int64_t place;
    } cases[] = {
        {"before the first", 0, 0},
        {"after the first", 2, 1},
        {"a missing key in the middle", 2 * 123'457 + 1, 123'457},
        {"after the last but one", 2 * kMovements - 2, kMovements - 1},
        {"after the last", 2 * kMovements, kMovements},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString path = tmp.file("GIACENZE.DAT");
        std::vector<Movement> model = evenIds(kMovements);
        writeRecords(path, model);
        const std::int64_t fileSize = std::int64_t(kMovements) * std::int64_t(sizeof(Movement));
        {
            UnitOfWork unit;
            RecordFile<Movement> f(path);
            resetIoStats();
            const std::int64_t place = firstAbove(f, c.after);
            EXPECT_EQ(place, c.place);
            // 18 probes: 7 records alone, until the range is within 16 KB (2,048
            // records), then the range whole
            EXPECT_LE(ioStats().readCalls, 8);
            // a record read on the way, rewritten where it stands
            const std::int64_t seen = place == 0 ? 0 : place - 1;
            const Movement old = f.read(seen);
            f.write(seen, Movement{old.id, 1000});
            model[static_cast<std::size_t>(seen)].value = 1000;
            f.insert(place, Movement{c.after, -1});
            model.insert(model.begin() + place, Movement{c.after, -1});
            unit.commit();
            EXPECT_LE(ioStats().bytesRead, fileSize) << "a byte read twice";
        }
        EXPECT_TRUE(sameRecords(readRecords<Movement>(path), model));
    }
}

// Places known beforehand, read ahead together: ranges a few records apart come
// in one read, ranges far apart in one read each, a range partly read already
// only for its records not read; the records then read ask the disk nothing, and
// no byte is read twice.
TEST(RecordFileWindow, RangesReadAheadTogetherCostOneReadForThoseCloseAndNoByteTwice)
{
    TempFolder tmp;
    const QString path = tmp.file("GIACENZE.DAT");
    const std::vector<Movement> model = evenIds(kMovements);
    writeRecords(path, model);
    UnitOfWork unit;
    RecordFile<Movement> f(path);
    const Movement early = f.read(1'000); // read alone, inside the first run below
    resetIoStats();
    // two runs of places 60 records apart, 100,000 records between the runs
    std::vector<std::pair<std::int64_t, std::int64_t>> places;
    for (std::int64_t i = 0; i < 10; ++i) {
        places.emplace_back(500 + 60 * i, 503 + 60 * i);
        places.emplace_back(100'500 + 60 * i, 100'503 + 60 * i);
    }
    std::reverse(places.begin(), places.end());
    f.readAhead(places);
    EXPECT_EQ(ioStats().readCalls, 3) << "the first run around the record read before, the second whole";
    const std::int64_t read = ioStats().bytesRead;
    EXPECT_LE(read, std::int64_t(2 * 543 * sizeof(Movement))) << "no byte read twice";
    for (const auto& [from, to] : places) {
        for (std::int64_t i = from; i < to; ++i)
            EXPECT_EQ(f.read(i).id, model[static_cast<std::size_t>(i)].id);
    }
    EXPECT_EQ(f.read(1'000).id, early.id);
    EXPECT_EQ(ioStats().readCalls, 3) << "the records read ahead are read from memory";
    EXPECT_EQ(ioStats().bytesRead, read);
}

// The memory of a long window is kept for the next unit, and a window built on
// kept memory holds only its own bytes.
TEST(RecordFileWindow, AWindowOnMemoryKeptFromAnEarlierUnitHoldsItsOwnBytes)
{
    TempFolder tmp;
    const QString large = tmp.file("A.DAT"), other = tmp.file("B.DAT");
    writeRecords(large, evenIds(kMovements));
    std::vector<Movement> small = evenIds(kMovements / 2);
    for (Movement& r : small)
        r.value = -r.value;
    writeRecords(other, small);
    {
        UnitOfWork unit;
        RecordFile<Movement> f(large);
        EXPECT_EQ(f.view().size(), std::size_t(kMovements));
    }
    EXPECT_GE(WindowBytes::keptBlocks(), 1u);
    UnitOfWork unit;
    RecordFile<Movement> f(other);
    f.insert(kMovements / 4, Movement{1, 1});
    small.insert(small.begin() + kMovements / 4, Movement{1, 1});
    const auto view = f.view();
    ASSERT_EQ(view.size(), small.size());
    for (std::size_t i = 0; i < small.size(); ++i) {
        if (view[i].id != small[i].id || view[i].value != small[i].value) {
            ADD_FAILURE() << "record " << i;
            break;
        }
    }
}

// The window's bytes against a plain string through inserts and erases on either
// side of the middle, past the room kept at each end, and a window given a part
// of itself: the same bytes every time.
TEST(RecordFileWindow, TheWindowsBytesFollowEveryEditWhereverItMovesThem)
{
    WindowBytes w;
    std::string model;
    const std::string start(300'000, 'a');
    w.assign(start);
    model = start;
    unsigned seed = 7;
    const auto next = [&seed](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>((seed >> 8) % n);
    };
    for (int i = 0; i < 2000; ++i) {
        const std::size_t at = next(model.size() + 1);
        const std::size_t n = 1 + next(i % 100 == 0 ? 100'000 : 600);
        if (i % 3 == 2 && at < model.size()) {
            const std::size_t k = std::min(n, model.size() - at);
            w.erase(at, k);
            model.erase(at, k);
        } else {
            const std::string bytes(n, static_cast<char>('b' + i % 20));
            w.insert(at, bytes.data(), n);
            model.insert(at, bytes);
        }
        if (w.view() != model) {
            ADD_FAILURE() << "after edit " << i;
            return;
        }
    }
    w.insert(10, w.data() + 1000, 500); // bytes of its own
    model.insert(10, model.substr(1000, 500));
    EXPECT_TRUE(w.view() == model);
    w.assign(w.substr(100, 1000));
    EXPECT_TRUE(w.view() == std::string_view(model).substr(100, 1000));
}

namespace {

// A stock lot's size: 1 MB is no whole number of them, so some record stands
// across each megabyte of the file.
struct Lot {
    std::int32_t id;
    char rest[436];
};

Lot lot(std::int32_t id, char fill)
{
    Lot r{};
    r.id = id;
    std::fill(std::begin(r.rest), std::end(r.rest), fill);
    return r;
}

} // namespace

// A record rewritten before the window, across the boundary of the blocks in
// which a new file is written from the old one's head, and records inserted
// near the start, so that the file is written anew: the rewritten record comes
// out whole, in both blocks it spans.
TEST(RecordFileWindow, ARecordRewrittenAcrossTheBlocksOfANewFileIsWrittenWhole)
{
    TempFolder tmp;
    const QString path = tmp.file("GIACENZE.DAT");
    constexpr std::int64_t kLots = 7000;                             // 3 MB
    constexpr std::int64_t kAcross = (1 << 20) / sizeof(Lot);        // from just below 1 MB to above it
    constexpr std::int64_t kInsert = 3000;                           // after it, before the middle
    static_assert(kAcross * sizeof(Lot) < (1 << 20) && (kAcross + 1) * sizeof(Lot) > (1 << 20));
    std::vector<Lot> lots;
    for (std::int32_t i = 0; i < kLots; ++i)
        lots.push_back(lot(i, 'a'));
    writeRecords(path, lots);

    {
        UnitOfWork unit;
        RecordFile<Lot> f(path);
        f.insert(kInsert, lot(-1, 'n'));       // the window starts there
        f.write(kAcross, lot(kAcross, 'z'));   // before it, across the first megabyte
        unit.commit();
    }
    lots.insert(lots.begin() + kInsert, lot(-1, 'n'));
    lots[kAcross] = lot(kAcross, 'z');
    const std::vector<Lot> now = readRecords<Lot>(path);
    ASSERT_EQ(now.size(), lots.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        ASSERT_EQ(std::memcmp(&now[i], &lots[i], sizeof(Lot)), 0) << "record " << i;
}
