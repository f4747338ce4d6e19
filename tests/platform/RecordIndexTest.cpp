// The index of a record file by id kept across writes: after a write of this
// process, of another process that keeps facts, a kill half way and a file
// replaced whole, a look-up finds what a scan finds, and after a write that told
// its changed range it reads those records alone.

#include "platform/files/FaultInjection.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace files;

namespace {

struct IdRec {
    std::int32_t id;
    char text[4];
};
static_assert(sizeof(IdRec) == 8);

constexpr int kIdRecords = 20000;

IdRec idRec(int id)
{
    IdRec r{};
    r.id = id;
    std::memcpy(r.text, "abcd", 4);
    return r;
}

std::vector<int> idsInFile(const QString& path)
{
    std::vector<int> out;
    for (const IdRec& r : readRecords<IdRec>(path))
        out.push_back(r.id);
    return out;
}

// The file of ids 1..kIdRecords, written as another program leaves it, and its
// index made by a first look-up.
void seedIds(const QString& path)
{
    std::vector<IdRec> all;
    for (int i = 1; i <= kIdRecords; ++i)
        all.push_back(idRec(i));
    writeRecords(path, all);
    EXPECT_TRUE(RecordFile<IdRec>(path).findById(kIdRecords));
}

// Changes the file in a unit that notes its facts, as the record routines do.
void changeNotingFacts(const QString& path, const std::function<void(RecordFile<IdRec>&)>& change)
{
    UnitOfWork unit;
    RecordFile<IdRec> f(path);
    change(f);
    noteFacts(path, FileFacts{999999, 0, false, true});
    unit.commit();
}

// What look-ups of `ids` got wrong against a scan of the file, one text each; the
// bytes they read go to `read`.
std::vector<std::string> wrongLookUps(const QString& path, const std::vector<int>& ids, std::int64_t* read = nullptr)
{
    std::vector<std::optional<std::int64_t>> found;
    resetIoStats();
    for (const int id : ids) {
        const auto r = RecordFile<IdRec>(path).findById(id);
        found.push_back(r ? std::optional<std::int64_t>(r->first) : std::nullopt);
    }
    if (read)
        *read = ioStats().bytesRead;
    const std::vector<int> all = idsInFile(path);
    std::vector<std::string> wrong;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto it = std::find(all.begin(), all.end(), ids[i]);
        const std::optional<std::int64_t> expected =
            it == all.end() ? std::nullopt : std::optional<std::int64_t>(it - all.begin());
        if (found[i] != expected)
            wrong.push_back("id " + std::to_string(ids[i]) + ": " + (found[i] ? std::to_string(*found[i]) : "none")
                            + " instead of " + (expected ? std::to_string(*expected) : "none"));
    }
    return wrong;
}

// The ids a change may have touched, and some it left.
const std::vector<int> kIdsAsked = {1, 7, 9000, 18400, 18500, 18501, 19990, kIdRecords - 1, kIdRecords, kIdRecords + 1,
                                 kIdRecords + 2, kIdRecords + 20, 50001, 50002, 60001};

} // namespace

// Each kind of write of this process: the look-ups after it find what a scan
// finds and read the records the write reached, never the whole file.
TEST(RecordIndex, AfterThisProcesssWriteALookUpReadsOnlyWhatChanged)
{
    struct Case {
        const char* name;
        std::function<void(RecordFile<IdRec>&)> change;
    };
    const std::vector<Case> cases = {
        {"twenty appended", [](RecordFile<IdRec>& f) {
             for (int i = 1; i <= 20; ++i)
                 f.append(idRec(kIdRecords + i));
         }},
        {"inserted near the end",
         [](RecordFile<IdRec>& f) {
             f.insert(18500, idRec(50001));
             f.insert(18500, idRec(50002));
         }},
        {"erased near the end", [](RecordFile<IdRec>& f) { f.removeAt(18499); }},
        {"an id rewritten in place far before the end", [](RecordFile<IdRec>& f) { f.write(6, idRec(60001)); }},
        {"cut short", [](RecordFile<IdRec>& f) { f.truncate(kIdRecords - 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString p = tmp.file("MOV.DAT");
        seedIds(p);
        changeNotingFacts(p, c.change);
        std::int64_t read = 0;
        EXPECT_EQ(wrongLookUps(p, kIdsAsked, &read), std::vector<std::string>{});
        EXPECT_LT(read, QFileInfo(p).size() / 4) << "the records the write reached, not the whole file";
        // and again: the index learnt it once
        EXPECT_EQ(wrongLookUps(p, kIdsAsked, &read), std::vector<std::string>{});
        EXPECT_LE(read, static_cast<std::int64_t>(kIdsAsked.size() * sizeof(IdRec)));
    }
}

namespace {

// A second workstation in a process of its own, taking turns with this one
// through two pipes: each turn it waits for a byte, runs `turn` and answers with
// the number of faults it found.
struct OtherWorkstation {
    pid_t pid = -1;
    int toChild[2] = {-1, -1};
    int toParent[2] = {-1, -1};

    OtherWorkstation(const QString& factsFile, const std::function<int(int)>& turn)
    {
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0)
            return;
        FaultInjection::reset();
        pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            setFactsFile(factsFile);
            for (char n; ::read(toChild[0], &n, 1) == 1;) {
                const char faults = static_cast<char>(std::min(turn(n), 100));
                if (::write(toParent[1], &faults, 1) != 1)
                    break;
            }
            _exit(0);
        }
        // the ends of the child's: a child that dies is an end of file, not a wait
        ::close(toChild[0]);
        ::close(toParent[1]);
        toChild[0] = toParent[1] = -1;
    }
    // Runs the other's turn n: the faults it found.
    int turn(int n)
    {
        const char c = static_cast<char>(n);
        char faults = 100;
        if (::write(toChild[1], &c, 1) != 1 || ::read(toParent[0], &faults, 1) != 1)
            return 100;
        return faults;
    }
    ~OtherWorkstation()
    {
        ::close(toChild[1]);
        int status = 0;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        for (int fd : {toChild[0], toParent[0], toParent[1]})
            ::close(fd);
    }
};

// Turn n of a workstation: twenty records appended with ids of its own and one
// rewritten in place.
std::vector<int> appendTurnOf(const QString& path, int n)
{
    // A unit takes a file written in these very moments by another process as
    // possibly half written, and tells no change from it: workstations take
    // turns at a person's pace.
    ::usleep(60000);
    std::vector<int> ids;
    changeNotingFacts(path, [&](RecordFile<IdRec>& f) {
        for (int i = 0; i < 20; ++i) {
            ids.push_back(100000 * (n + 1) + i);
            f.append(idRec(ids.back()));
        }
        f.write(100 + n, idRec(900000 + n));
        ids.push_back(900000 + n);
    });
    return ids;
}

} // namespace

// Two workstations registering in turn into one file: each finds the other's
// records right after the other wrote them, and its own, reading what the
// other's unit changed (told by the facts it shared), never the whole file.
TEST(RecordIndex, TwoWorkstationsWritingInTurnFindEachOthersRecordsWithoutAScan)
{
    TempFolder tmp;
    const QString p = tmp.file("MOV.DAT");
    seedIds(p);
    std::vector<int> asked = {1, 101, 5000, kIdRecords};
    const std::int64_t size = QFileInfo(p).size();
    OtherWorkstation other(tmp.file("ALTRA.FAT"), [&](int n) {
        // the other's turn: looks up what this one wrote, then writes its own
        std::int64_t read = 0;
        std::vector<int> theirs = asked;
        for (int k = 0; k < n; k += 2) {
            for (int i = 0; i < 20; ++i)
                theirs.push_back(100000 * (k + 1) + i);
        }
        int faults = static_cast<int>(wrongLookUps(p, theirs, &read).size());
        if (n > 1 && read >= size / 4)
            faults += 50;
        const std::vector<int> mine = appendTurnOf(p, n + 1);
        faults += static_cast<int>(wrongLookUps(p, mine).size());
        return faults;
    });
    ASSERT_GT(other.pid, 0);
    for (int n = 0; n < 6; n += 2) {
        SCOPED_TRACE(n);
        const std::vector<int> mine = appendTurnOf(p, n);
        EXPECT_EQ(wrongLookUps(p, mine), std::vector<std::string>{});
        EXPECT_EQ(other.turn(n), 0) << "the other workstation found what a scan finds, reading only the change";
        std::vector<int> theirs = asked;
        for (int i = 0; i < 20; ++i)
            theirs.push_back(100000 * (n + 2) + i);
        theirs.push_back(900000 + n + 1);
        std::int64_t read = 0;
        EXPECT_EQ(wrongLookUps(p, theirs, &read), std::vector<std::string>{});
        EXPECT_LT(read, size / 4) << "the other's change read, not the whole file";
    }
}

// The shared facts removed between two turns (the journal folder cleaned up) and
// made again by the other's next write: the reader that held the old ones finds
// the new ones and learns the other's change from them, not by a scan.
TEST(RecordIndex, SharedFactsMadeAgainAreFoundByAReaderThatHeldTheOldOnes)
{
    TempFolder tmp;
    const QString p = tmp.file("MOV.DAT");
    seedIds(p);
    const std::int64_t size = QFileInfo(p).size();
    const QString shared = joinPath(UnitOfWork::journalFolder(), QStringLiteral("FATTI"));
    OtherWorkstation other(tmp.file("ALTRA.FAT"), [&](int n) {
        return static_cast<int>(wrongLookUps(p, appendTurnOf(p, n)).size());
    });
    ASSERT_GT(other.pid, 0);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(other.turn(n), 0);
        std::int64_t read = 0;
        std::vector<int> theirs = {1, kIdRecords};
        for (int i = 0; i < 20; ++i)
            theirs.push_back(100000 * (n + 1) + i);
        EXPECT_EQ(wrongLookUps(p, theirs, &read), std::vector<std::string>{});
        if (n > 0) {
            EXPECT_LT(read, size / 4) << "the other's change learnt from the facts made again";
        }
        ASSERT_TRUE(QDir(shared).removeRecursively());
    }
}

// What no change told leaves no index standing: a unit killed half way and
// undone by the next start, a write that kept no facts, a file replaced whole
// with records moved, and a chain of changes broken by one of those. Every
// look-up then finds what a scan finds.
TEST(RecordIndex, AKillAWriteWithoutFactsOrAFileReplacedWholeLeavesNoStaleIndex)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> inChild;
    };
    const std::vector<Case> cases = {
        {"killed while writing, undone at the next start",
         [](const QString& p) {
             UnitOfWork unit;
             RecordFile<IdRec> f(p);
             f.insert(18500, idRec(50001));
             f.write(6, idRec(60001));
             FaultInjection::crashAtStep(3);
             unit.commit();
         }},
        {"a write that kept no facts",
         [](const QString& p) {
             UnitOfWork unit;
             RecordFile<IdRec> f(p);
             f.insert(18500, idRec(50001));
             f.append(idRec(50002));
             unit.commit();
         }},
        {"replaced whole, its records in another order",
         [](const QString& p) {
             changeNotingFacts(p, [](RecordFile<IdRec>& f) {
                 std::vector<IdRec> all;
                 for (std::int64_t i = f.count(); i-- > 0;)
                     all.push_back(f.read(i));
                 f.replaceRaw({std::string_view(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(IdRec))});
             });
         }},
        {"a change told, then one not told",
         [](const QString& p) {
             changeNotingFacts(p, [](RecordFile<IdRec>& f) { f.append(idRec(50001)); });
             UnitOfWork unit;
             RecordFile<IdRec> f(p);
             f.insert(18500, idRec(50002));
             f.removeAt(18400);
             unit.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString p = tmp.file("MOV.DAT");
        seedIds(p);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setFactsFile(tmp.file("ALTRA.FAT"));
            c.inChild(p);
            _exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        UnitOfWork::recoverInterrupted();
        std::vector<int> asked = kIdsAsked;
        for (int i = 18390; i < 18510; ++i)
            asked.push_back(i);
        EXPECT_EQ(wrongLookUps(p, asked), std::vector<std::string>{});
    }
}
