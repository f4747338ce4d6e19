#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace files;

namespace {

struct Rec {
    std::int32_t id;
    std::int32_t value;
};

// Three files in three states: one to grow, one to be rewritten, one not there yet.
struct Scene {
    TempFolder tmp;
    QString a = tmp.file("A.DAT"), b = tmp.file("B.DAT"), c = tmp.file("C.DAT");
    QByteArray beforeA, beforeB;

    Scene()
    {
        writeRecords(a, std::vector<Rec>{{1, 10}, {2, 20}});
        writeRecords(b, std::vector<Rec>{{1, 1}, {2, 2}, {3, 3}});
        beforeA = readBytes(a);
        beforeB = readBytes(b);
    }

    // Every kind of change, on all three files.
    void work()
    {
        RecordFile<Rec> fa(a);
        fa.append(Rec{3, 30});
        fa.write(0, Rec{1, 11});
        fa.insert(2, Rec{5, 50}); // near the end: the tail moves in place
        fa.removeAt(2);
        RecordFile<Rec> fb(b);
        fb.insert(1, Rec{9, 9});
        fb.removeAt(0);
        fb.truncate(2);
        RecordFile<Rec> fc(c);
        fc.append(Rec{1, 1});
    }

    void expectUntouched()
    {
        EXPECT_EQ(readBytes(a), beforeA);
        EXPECT_EQ(readBytes(b), beforeB);
        EXPECT_FALSE(fileExists(c));
        EXPECT_TRUE(listFolder(tmp.path(), QStringLiteral("*~*")).isEmpty()) << "leftover temporary files";
    }
};

} // namespace

TEST(UnitOfWork, CommittedWorkStays)
{
    Scene s;
    {
        UnitOfWork unit;
        s.work();
        unit.commit();
    }
    const auto a = readRecords<Rec>(s.a);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].value, 11);
    EXPECT_EQ(a[2].id, 3);
    EXPECT_EQ(readRecords<Rec>(s.b).size(), 2u);
    EXPECT_TRUE(fileExists(s.c));
    EXPECT_TRUE(listFolder(s.tmp.path(), QStringLiteral("*~*")).isEmpty());
    EXPECT_TRUE(listFolder(UnitOfWork::journalFolder(), QStringLiteral("JOURNAL_*")).isEmpty());
}

TEST(UnitOfWork, AFailureAtAnyWriteStepLeavesEveryFileAsBefore)
{
    Scene probe;
    FaultInjection::reset();
    {
        UnitOfWork unit;
        probe.work();
        unit.commit();
    }
    const int steps = FaultInjection::stepsSoFar();
    ASSERT_GT(steps, 3);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        Scene s;
        FaultInjection::failAtStep(step);
        try {
            UnitOfWork unit;
            s.work();
            unit.commit();
            ADD_FAILURE() << "the injected failure did not surface";
        } catch (const FileError&) {
        }
        FaultInjection::reset();
        s.expectUntouched();
    }
}

TEST(UnitOfWork, InnerUnitJoinsTheOuterOne)
{
    Scene s;
    {
        UnitOfWork outer;
        {
            UnitOfWork inner;
            RecordFile<Rec>(s.a).append(Rec{3, 30});
            inner.commit();
        }
        RecordFile<Rec>(s.c).append(Rec{1, 1});
        // no commit of the outer unit: both changes go
    }
    s.expectUntouched();
}

TEST(UnitOfWork, WorkOfAKilledProcessIsUndoneAtTheNextStart)
{
    Scene s;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UnitOfWork unit;
        s.work();
        FaultInjection::crashAtStep(3); // killed while the changes are written
        unit.commit();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the crash happened while writing";
    ASSERT_TRUE(readBytes(s.a) != s.beforeA || readBytes(s.b) != s.beforeB) << "part of the work was written";
    EXPECT_EQ(UnitOfWork::recoverInterrupted(), 1);
    s.expectUntouched();
    EXPECT_EQ(UnitOfWork::recoverInterrupted(), 0);
}

TEST(UnitOfWork, AnInterruptedAppendLeavesAReportedPartialRecordThatRecoveryRemoves)
{
    Scene s;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UnitOfWork unit;
        RecordFile<Rec> fa(s.a);
        UnitOfWork::noteResize(s.a, 16);
        QFile raw(s.a);
        raw.open(QIODevice::Append);
        raw.write("\x03\x00\x00", 3); // the crash cut the record
        raw.close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_THROW(RecordFile<Rec> f(s.a), FileError);
    UnitOfWork::recoverInterrupted();
    EXPECT_EQ(readBytes(s.a), s.beforeA);
}
