#include "platform/files/FaultInjection.h"
#include "platform/files/FileError.h"
#include "platform/files/Owner.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/files/WorkFiles.h"
#include "platform/files/detail/Journal.h"
#include "platform/files/detail/WriteJournal.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace files;

namespace {

struct ValueRec {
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
        writeRecords(a, std::vector<ValueRec>{{1, 10}, {2, 20}});
        writeRecords(b, std::vector<ValueRec>{{1, 1}, {2, 2}, {3, 3}});
        beforeA = readBytes(a);
        beforeB = readBytes(b);
    }

    // Every kind of change, on all three files.
    void work()
    {
        RecordFile<ValueRec> fa(a);
        fa.append(ValueRec{3, 30});
        fa.write(0, ValueRec{1, 11});
        fa.insert(2, ValueRec{5, 50}); // near the end: the tail moves in place
        fa.removeAt(2);
        RecordFile<ValueRec> fb(b);
        fb.insert(1, ValueRec{9, 9});
        fb.removeAt(0);
        fb.truncate(2);
        RecordFile<ValueRec> fc(c);
        fc.append(ValueRec{1, 1});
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
    const auto a = readRecords<ValueRec>(s.a);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].value, 11);
    EXPECT_EQ(a[2].id, 3);
    EXPECT_EQ(readRecords<ValueRec>(s.b).size(), 2u);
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

// Edits of one file within a unit, mixed as the record routines mix them: what
// the commit writes is the content the unit saw, and a failure at any write step
// leaves the file as it was, whether the records moved near the end (rewritten
// in place), near the start (a new file renamed over) or many times.
TEST(UnitOfWork, MixedEditsOfOneFileAreWrittenWholeOrNotAtAll)
{
    using Op = std::function<void(RecordFile<ValueRec>&, std::vector<ValueRec>&)>;
    auto ins = [](std::int64_t i, ValueRec r) -> Op {
        return [=](RecordFile<ValueRec>& f, std::vector<ValueRec>& m) { f.insert(i, r); m.insert(m.begin() + i, r); };
    };
    auto del = [](std::int64_t i) -> Op {
        return [=](RecordFile<ValueRec>& f, std::vector<ValueRec>& m) { f.removeAt(i); m.erase(m.begin() + i); };
    };
    auto put = [](std::int64_t i, ValueRec r) -> Op {
        return [=](RecordFile<ValueRec>& f, std::vector<ValueRec>& m) {
            f.write(i, r);
            if (i == static_cast<std::int64_t>(m.size()))
                m.push_back(r);
            else
                m[static_cast<std::size_t>(i)] = r;
        };
    };
    const struct {
        const char* name;
        std::vector<Op> ops;
    } cases[] = {
        {"insert at the start", {ins(0, {100, 1})}},
        {"insert near the end", {ins(37, {100, 1})}},
        {"erase near the end, rewrite before it, append", {del(35), put(20, {100, 1}), put(39, {101, 2})}},
        {"rewrite, insert, rewrite the moved record, erase near the start",
         {put(30, {100, 1}), ins(35, {101, 2}), put(36, {102, 3}), del(10)}},
        {"more moves than are logged", {del(39), del(30), ins(31, {100, 1}), del(32), del(33), ins(34, {101, 2}), del(35)}},
        {"an insert taken back", {ins(38, {100, 1}), del(38)}},
        {"one record rewritten twice and an append", {put(5, {100, 1}), put(5, {101, 2}), put(40, {102, 3})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString path = tmp.file("M.DAT");
        std::vector<ValueRec> start;
        for (int i = 0; i < 40; ++i)
            start.push_back({i + 1, i * 10});
        auto run = [&](std::vector<ValueRec>& model) {
            UnitOfWork unit;
            RecordFile<ValueRec> f(path);
            for (const Op& op : c.ops)
                op(f, model);
            unit.commit();
        };

        writeRecords(path, start);
        std::vector<ValueRec> expected = start;
        FaultInjection::reset();
        run(expected);
        const int steps = FaultInjection::stepsSoFar();
        const auto written = readRecords<ValueRec>(path);
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(written[i].id == expected[i].id && written[i].value == expected[i].value) << "record " << i;

        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE(step);
            writeRecords(path, start);
            const QByteArray before = readBytes(path);
            std::vector<ValueRec> model = start;
            FaultInjection::failAtStep(step);
            EXPECT_THROW(run(model), FileError);
            FaultInjection::reset();
            EXPECT_EQ(readBytes(path), before);
            EXPECT_TRUE(listFolder(tmp.path(), QStringLiteral("*~*")).isEmpty()) << "leftover temporary files";
        }
    }
}

TEST(UnitOfWork, InnerUnitJoinsTheOuterOne)
{
    Scene s;
    {
        UnitOfWork outer;
        {
            UnitOfWork inner;
            RecordFile<ValueRec>(s.a).append(ValueRec{3, 30});
            inner.commit();
        }
        RecordFile<ValueRec>(s.c).append(ValueRec{1, 1});
        // no commit of the outer unit: both changes go
    }
    s.expectUntouched();
}

// A part of the work gives it up: nothing of it is written, whatever the caller
// does next, and its commit says why (the first reason given).
TEST(UnitOfWork, AWorkGivenUpByAPartIsUndoneAndItsCommitSaysWhy)
{
    Scene s;
    auto reason = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const WorkAbandoned& e) {
            return e.message();
        }
        return QStringLiteral("(nothing thrown)");
    };
    {
        UnitOfWork outer;
        RecordFile<ValueRec>(s.a).append(ValueRec{3, 30});
        {
            UnitOfWork part;
            RecordFile<ValueRec>(s.b).append(ValueRec{4, 4});
            UnitOfWork::abandon(QStringLiteral("NUMERO GIÀ EMESSO"));
            UnitOfWork::abandon(QStringLiteral("ALTRO"));
        }
        EXPECT_TRUE(UnitOfWork::open());
        EXPECT_FALSE(UnitOfWork::active());
        EXPECT_EQ(reason([&] { RecordFile<ValueRec>(s.c).append(ValueRec{1, 1}); }), QStringLiteral("NUMERO GIÀ EMESSO"));
        EXPECT_EQ(reason([&] { outer.commit(); }), QStringLiteral("NUMERO GIÀ EMESSO"));
    }
    EXPECT_FALSE(UnitOfWork::open());
    s.expectUntouched();

    // the next unit starts afresh
    UnitOfWork next;
    RecordFile<ValueRec>(s.c).append(ValueRec{1, 1});
    next.commit();
    EXPECT_TRUE(fileExists(s.c));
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

// Every kind of write (an append, rewrites in place, a tail moved in place and
// cut short, a file created, a file written anew and renamed over the old one, a
// file deleted, two files written under other names and renamed once the unit
// committed, one of them over an old file), killed before each of its
// file-system calls: the next start leaves every file as before or as the
// complete unit leaves it, and nothing beside them.
TEST(UnitOfWork, AKillAtAnyFileSystemCallLeavesEveryFileAsBeforeOrAfterAtTheNextStart)
{
    // the folder of the try, which the journal folder is in
    const auto path = [](const char* name) {
        return joinPath(QFileInfo(UnitOfWork::journalFolder()).path(), QString::fromLatin1(name));
    };
    const int calls = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
        [&] {
            writeRecords(path("A.DAT"), std::vector<ValueRec>{{1, 10}, {2, 20}});
            writeRecords(path("B.DAT"), std::vector<ValueRec>{{1, 1}, {2, 2}, {3, 3}});
            std::vector<ValueRec> many;
            for (std::int32_t i = 1; i <= 64; ++i)
                many.push_back({i, i});
            writeRecords(path("D.DAT"), many);
            writeRecords(path("E.DAT"), std::vector<ValueRec>{{1, 1}});
            writeRecords(path("F.DAT"), many);
            writeRecords(path("H.DAT"), std::vector<ValueRec>{{7, 7}});
        },
        [&] {
            UnitOfWork unit;
            RecordFile<ValueRec> fa(path("A.DAT"));
            fa.append(ValueRec{3, 30});
            fa.write(0, ValueRec{1, 11});
            RecordFile<ValueRec> fb(path("B.DAT"));
            fb.insert(1, ValueRec{9, 9});
            fb.removeAt(0);
            fb.truncate(2);
            RecordFile<ValueRec>(path("C.DAT")).append(ValueRec{1, 1});
            RecordFile<ValueRec>(path("D.DAT")).insert(0, ValueRec{0, 0}); // at the start: written anew
            removeDataFile(path("E.DAT"));
            RecordFile<ValueRec>(path("F.DAT")).removeAt(62); // near the end: the tail moved in place, then cut
            RecordFile<ValueRec>(path("G_DAT.tmp")).append(ValueRec{1, 1});
            UnitOfWork::renameAtCommit(path("G_DAT.tmp"), path("G.DAT"));
            RecordFile<ValueRec>(path("H_DAT.tmp")).append(ValueRec{8, 8});
            UnitOfWork::renameAtCommit(path("H_DAT.tmp"), path("H.DAT"));
            unit.commit();
            return true;
        });
    EXPECT_GT(calls, 20);
}

// A file written under another name takes its name once the outermost unit
// has committed, never before: an inner unit's commit leaves it under the first
// name, an undone unit leaves neither, and so does a unit whose rename cannot be
// made (a folder in the place of the name). Outside a unit it is renamed at once.
TEST(UnitOfWork, ARenameAtCommitIsMadeOnlyOnceTheOutermostUnitHasCommitted)
{
    Scene s;
    const QString primo = s.tmp.file("N_DAT.tmp"), nome = s.tmp.file("N.DAT");
    const auto scrivi = [&] {
        RecordFile<ValueRec>(primo).append(ValueRec{1, 1});
        UnitOfWork::renameAtCommit(primo, nome);
    };
    {
        UnitOfWork outer;
        {
            UnitOfWork inner;
            scrivi();
            inner.commit();
        }
        EXPECT_FALSE(fileExists(nome));
        outer.commit();
    }
    EXPECT_FALSE(fileExists(primo));
    EXPECT_EQ(readRecords<ValueRec>(nome).size(), 1u);

    removeFile(nome);
    {
        UnitOfWork undone;
        scrivi();
    }
    EXPECT_FALSE(fileExists(primo));
    EXPECT_FALSE(fileExists(nome));
    {
        UnitOfWork given;
        scrivi();
        UnitOfWork::abandon(QStringLiteral("ABBANDONATA"));
        EXPECT_THROW(given.commit(), WorkAbandoned);
    }
    EXPECT_FALSE(fileExists(primo));
    EXPECT_FALSE(fileExists(nome));

    // a folder in the place of the name: the commit fails before anything is written
    QDir().mkpath(nome);
    {
        UnitOfWork blocked;
        scrivi();
        EXPECT_THROW(blocked.commit(), FileError);
    }
    EXPECT_FALSE(fileExists(primo));
    EXPECT_TRUE(folderExists(nome));
    QDir(nome).removeRecursively();

    writeBytesFile(primo, "x");
    UnitOfWork::renameAtCommit(primo, nome);
    EXPECT_FALSE(fileExists(primo));
    EXPECT_EQ(readBytes(nome), QByteArray("x"));
    EXPECT_TRUE(listFolder(UnitOfWork::journalFolder(), QStringLiteral("*.GIO")).isEmpty()) << "no journal left";
}

// A rename that fails after the commit point (an I/O error, a full disk) leaves
// the committed work as it is and the file under its first name: the rename is
// owed, said with its reason, until a retry makes it (the journal then goes),
// or, should the process end first, the next start.
TEST(UnitOfWork, ARenameThatFailsAfterTheCommitIsOwedUntilARetryOrTheNextStartMakesIt)
{
    Scene s;
    const QString primo = s.tmp.file("N_DAT.tmp"), nome = s.tmp.file("N.DAT");
    const auto lavoro = [&] {
        UnitOfWork unit;
        RecordFile<ValueRec>(s.a).append(ValueRec{3, 30});
        RecordFile<ValueRec>(primo).append(ValueRec{1, 1});
        UnitOfWork::renameAtCommit(primo, nome);
        unit.commit();
    };
    const auto giornali = [] { return listFolder(UnitOfWork::journalFolder(), QStringLiteral("*.GIO")); };

    FaultInjection::failCommittedRenames(1);
    lavoro();
    EXPECT_EQ(readRecords<ValueRec>(s.a).size(), 3u) << "committed";
    EXPECT_TRUE(fileExists(primo));
    EXPECT_FALSE(fileExists(nome));
    auto dovute = UnitOfWork::pendingRenames();
    ASSERT_EQ(dovute.size(), 1u);
    EXPECT_EQ(dovute[0].from, primo);
    EXPECT_EQ(dovute[0].to, nome);
    EXPECT_FALSE(dovute[0].error.isEmpty());
    EXPECT_EQ(giornali().size(), 1) << "kept for the next start";

    FaultInjection::failCommittedRenames(1);
    EXPECT_EQ(UnitOfWork::retryPendingRenames().size(), 1u) << "the folder still cannot be written";
    EXPECT_TRUE(fileExists(primo));
    EXPECT_TRUE(UnitOfWork::retryPendingRenames().empty());
    EXPECT_TRUE(UnitOfWork::pendingRenames().empty());
    EXPECT_FALSE(fileExists(primo));
    EXPECT_EQ(readRecords<ValueRec>(nome).size(), 1u);
    EXPECT_TRUE(giornali().isEmpty());

    removeFile(nome);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        FaultInjection::failCommittedRenames(1);
        lavoro();
        _exit(UnitOfWork::pendingRenames().size() == 1 ? 0 : 1);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_TRUE(fileExists(primo));
    UnitOfWork::recoverInterrupted();
    EXPECT_FALSE(fileExists(primo));
    EXPECT_EQ(readRecords<ValueRec>(nome).size(), 1u);
    EXPECT_TRUE(giornali().isEmpty());
    EXPECT_TRUE(UnitOfWork::recoveryProblems().isEmpty());
}

// What a dead process left when a removal failed or a kill fell between two
// removals goes at the next start: the owner file of a marker, a backup link, a
// new file, a journal's byte file without its journal, and in the work folder
// outside the data folder a backup link and a new file. What a live process
// owns stays.
TEST(UnitOfWork, TheStartClearsWhatDeadProcessesLeftAndKeepsWhatLiveOnesOwn)
{
    TempFolder tmp;
    const QString data = tmp.file("X.DAT"), giornale = UnitOfWork::journalFolder();
    const QTemporaryDir lavoro;
    setWorkFolder(lavoro.path());
    const auto inLavoro = [&](const QString& nome) { return joinPath(lavoro.path(), nome); };
    writeRecords(data, std::vector<ValueRec>{{1, 1}});
    QDir().mkpath(tmp.file("2024/DDT"));
    QDir().mkpath(giornale);
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QString pid = QString::number(::getpid()), token = thisProcess().token();
        writeBytesFile(data + QStringLiteral("$.~") + pid, "TORVENAL " + token.toUtf8() + "\r\n");
        ::link(QFile::encodeName(data).constData(), QFile::encodeName(data + QStringLiteral(".~undo") + pid + "_1").constData());
        writeBytesFile(tmp.file("2024/DDT/3.DGD.~new" + pid), "x");
        writeBytesFile(joinPath(giornale, token + QStringLiteral("_1.BIN")), "old bytes");
        writeBytesFile(inLavoro(QStringLiteral("DETTAGLI.DAT.~undo") + pid + "_2"), "old");
        writeBytesFile(inLavoro(QStringLiteral("ELENCO.DAT.~new") + pid), "new");
        writeBytesFile(inLavoro(QStringLiteral(".TRACCIA.TXT.~new") + token), "new"); // a work file's spare: no journal
        const QByteArray t = token.toUtf8();
        (void)!write(pipeFd[1], t.constData(), static_cast<std::size_t>(t.size()));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    char buffer[512] = {};
    ASSERT_GT(read(pipeFd[0], buffer, sizeof buffer - 1), 0);
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
    const QString deadPid = QString::number(child), deadToken = QString::fromUtf8(buffer);
    const QStringList dead = {data + QStringLiteral("$.~") + deadPid, data + QStringLiteral(".~undo") + deadPid + "_1",
                              tmp.file("2024/DDT/3.DGD.~new" + deadPid),
                              joinPath(giornale, deadToken + QStringLiteral("_1.BIN")),
                              inLavoro(QStringLiteral("DETTAGLI.DAT.~undo") + deadPid + "_2"),
                              inLavoro(QStringLiteral("ELENCO.DAT.~new") + deadPid),
                              inLavoro(QStringLiteral(".TRACCIA.TXT.~new") + deadToken)};
    for (const QString& f : dead)
        ASSERT_TRUE(fileExists(f)) << f.toStdString();

    // this live process: a marker being created, a unit whose journal names its
    // files, and a work file's spare, which no journal names
    const QString ownPid = QString::number(::getpid());
    const QStringList live = {data + QStringLiteral("$.~") + ownPid, data + QStringLiteral(".~new") + ownPid,
                              joinPath(giornale, thisProcess().token() + QStringLiteral("_99.BIN")),
                              inLavoro(QStringLiteral("ELENCO.DAT.~new") + ownPid),
                              tmp.file("2024/DDT/.TRACCIA.TXT.~new" + thisProcess().token())};
    writeBytesFile(live[0], "TORVENAL " + thisProcess().token().toUtf8() + "\r\n");
    writeBytesFile(live[1], "new");
    writeBytesFile(live[3], "new");
    writeBytesFile(live[4], "new");
    JournalFile journal;
    journal.create(giornale, thisProcess().token() + QStringLiteral("_99"), QStringLiteral("PROVA"));
    writeBytesFile(live[2], "old bytes");
    ::unlink(QFile::encodeName(joinPath(giornale, thisProcess().token() + QStringLiteral("_99.GIO"))).constData());
    JournalFile running;
    running.create(giornale, thisProcess().token() + QStringLiteral("_98"), QStringLiteral("PROVA"));

    UnitOfWork::recoverInterrupted();
    for (const QString& f : dead)
        EXPECT_FALSE(fileExists(f)) << f.toStdString();
    for (const QString& f : live)
        EXPECT_TRUE(fileExists(f)) << f.toStdString();
    EXPECT_EQ(readBytes(data).size(), 8);

    // a save of the facts interrupted half way, in a folder no other program uses
    const QString facts = tmp.file("ARCHIVI.FAT");
    writeBytesFile(facts, "facts");
    writeBytesFile(facts + QStringLiteral(".Ab12Cd"), "half");
    removeUnfinishedSaves(facts);
    EXPECT_FALSE(fileExists(facts + QStringLiteral(".Ab12Cd")));
    EXPECT_EQ(readBytes(facts), QByteArray("facts"));
}

TEST(UnitOfWork, AnInterruptedAppendLeavesAReportedPartialRecordThatRecoveryRemoves)
{
    Scene s;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UnitOfWork unit;
        RecordFile<ValueRec> fa(s.a);
        WriteJournal::noteResize(s.a, 16);
        QFile raw(s.a);
        raw.open(QIODevice::Append);
        raw.write("\x03\x00\x00", 3); // the crash cut the record
        raw.close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_THROW(RecordFile<ValueRec> f(s.a), FileError);
    UnitOfWork::recoverInterrupted();
    EXPECT_EQ(readBytes(s.a), s.beforeA);
}

// A journal whose changes are undone must go (or say that they are undone): a
// recovery that played it again would put the old bytes back over the work done
// since. Here the journal folder is out of reach when the undo ends, as on a
// share that dropped, and back when the undo is tried again.
TEST(UnitOfWork, AnUndoneJournalIsNeverPlayedAgainOverLaterWork)
{
    const struct {
        const char* name;
        bool fileInItsPlace; // else the folder is just gone
    } cases[] = {{"the journal folder is gone", false}, {"a file stands for the journal folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        const QString folder = UnitOfWork::journalFolder();
        const QString away = folder + QStringLiteral(".VIA");
        const std::vector<ValueRec> later = {{1, 10}, {2, 20}, {3, 30}, {4, 40}};
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            {
                UnitOfWork unit;
                RecordFile<ValueRec>(s.a).append(ValueRec{3, 30});
                RecordFile<ValueRec>(s.c).append(ValueRec{1, 1});
                FaultInjection::failAtStep(2); // A grows, then writing C fails
                try {
                    unit.commit();
                    _exit(10);
                } catch (const FileError&) {
                }
                if (::rename(QFile::encodeName(folder).constData(), QFile::encodeName(away).constData()) != 0)
                    _exit(11);
                if (c.fileInItsPlace)
                    writeBytesFile(folder, "x");
            }
            if (UnitOfWork::undoFailure().isEmpty())
                _exit(12); // the journal is still there: the undo is not over
            QFile::remove(folder);
            if (::rename(QFile::encodeName(away).constData(), QFile::encodeName(folder).constData()) != 0)
                _exit(13);
            UnitOfWork::retryFailedUndo();
            writeRecords(s.a, later);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const QByteArray written = readBytes(s.a);
        ASSERT_EQ(written.size(), qsizetype(later.size() * sizeof(ValueRec)));
        UnitOfWork::recoverInterrupted(); // the workstation starts again
        EXPECT_EQ(readBytes(s.a), written);
        EXPECT_FALSE(fileExists(s.c));
        EXPECT_TRUE(listFolder(folder).isEmpty()) << "a journal or its byte file is left";
    }
}

namespace {

// The state a killed process left: the work of Scene half written.
QString crashHalfWay(Scene& s)
{
    const pid_t child = fork();
    if (child == 0) {
        UnitOfWork unit;
        s.work();
        FaultInjection::crashAtStep(3);
        unit.commit();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    for (const QString& name : listFolder(UnitOfWork::journalFolder(), QStringLiteral("*.GIO"))) {
        if (!name.endsWith(QStringLiteral("_M.GIO")))
            return joinPath(UnitOfWork::journalFolder(), name);
    }
    ADD_FAILURE() << "no journal left";
    return {};
}

} // namespace

// The disk fills at any write step, and the undo that follows fails on one of
// its steps; the program ends without trying again. Once the disk has room, the
// next start plays the undo to the end: every file as it was, nothing set aside.
TEST(UnitOfWork, AnUndoFailedOnAFullDiskIsPlayedToTheEndAtTheNextStart)
{
    int steps = 0;
    {
        Scene s;
        UnitOfWork unit;
        s.work();
        FaultInjection::reset();
        unit.commit();
        steps = FaultInjection::stepsSoFar();
        FaultInjection::reset();
    }
    ASSERT_GT(steps, 4);
    for (int step = 2; step <= steps; ++step) { // at the first step nothing is changed yet to undo
        SCOPED_TRACE(step);
        Scene s;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultInjection::fillDiskAtStep(step);
            FaultInjection::failUndoSteps(1);
            try {
                UnitOfWork unit;
                s.work();
                unit.commit();
            } catch (const FileError&) {
            }
            _exit(UnitOfWork::undoFailure().contains(QStringLiteral("AL PROSSIMO AVVIO")) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the undo failed and said so";
        EXPECT_EQ(UnitOfWork::recoverInterrupted(), 1);
        EXPECT_TRUE(UnitOfWork::recoveryProblems().isEmpty()) << UnitOfWork::recoveryProblems().join(QLatin1Char('\n')).toStdString();
        s.expectUntouched();
        EXPECT_TRUE(listFolder(UnitOfWork::journalFolder()).isEmpty());
    }
}

// What recovery cannot trust it leaves alone: a journal with a damaged line, or a
// journal whose files someone changed after the crash. The user is told which
// operation was not undone, and the journal is kept aside.
TEST(UnitOfWork, RecoveryLeavesAloneAJournalItCannotTrustAndSaysSo)
{
    struct Case {
        const char* name;
        std::function<void(Scene&, const QString& journal)> spoil;
        const char* told;
    };
    const Case cases[] = {
        {"a damaged line",
         [](Scene&, const QString& journal) {
             QByteArray bytes = readBytes(journal);
             const qsizetype second = bytes.indexOf('\n') + 3;
             bytes[second] = bytes[second] == '1' ? '2' : '1';
             writeBytesFile(journal, bytes);
         },
         "DANNEGGIATO"},
        {"a file changed since",
         [](Scene& s, const QString&) {
             usleep(20000);
             for (const QString& f : {s.a, s.b})
                 writeBytesFile(f, readBytes(f) + QByteArray(8, 'z'));
         },
         "MODIFICATO DOPO L'INTERRUZIONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        const QString journal = crashHalfWay(s);
        ASSERT_FALSE(journal.isEmpty());
        c.spoil(s, journal);
        const QByteArray a = readBytes(s.a), b = readBytes(s.b);
        EXPECT_EQ(UnitOfWork::recoverInterrupted(), 0);
        EXPECT_EQ(readBytes(s.a), a);
        EXPECT_EQ(readBytes(s.b), b);
        ASSERT_EQ(UnitOfWork::recoveryProblems().size(), 1);
        EXPECT_TRUE(UnitOfWork::recoveryProblems()[0].contains(QLatin1String(c.told)))
            << UnitOfWork::recoveryProblems()[0].toStdString();
        EXPECT_FALSE(fileExists(journal));
        EXPECT_EQ(listFolder(UnitOfWork::journalFolder(), QStringLiteral("*.SOSPESO")).size(), 1);
    }
}

// The commit point is a line of the journal: when it cannot be written the work
// is undone and reported, never half taken for done.
TEST(UnitOfWork, ACommitThatCannotBeRecordedIsAFailureAndIsUndone)
{
    Scene s;
    FaultInjection::reset();
    {
        UnitOfWork unit;
        s.work();
        unit.commit();
    }
    const int steps = FaultInjection::stepsSoFar();
    Scene t;
    FaultInjection::failAtStep(steps); // the last step is the commit line
    EXPECT_THROW(
        {
            UnitOfWork unit;
            t.work();
            unit.commit();
        },
        FileError);
    FaultInjection::reset();
    t.expectUntouched();
    EXPECT_EQ(UnitOfWork::recoverInterrupted(), 0);
    t.expectUntouched();
}

// A recovery whose undo fails half way keeps the journal; the next one, finding
// the files partly restored by it, plays the journal to the end.
TEST(UnitOfWork, ARecoveryThatFailedHalfWayIsPlayedToTheEndNextTime)
{
    Scene s;
    ASSERT_FALSE(crashHalfWay(s).isEmpty());
    FaultInjection::failUndoSteps(1);
    EXPECT_EQ(UnitOfWork::recoverInterrupted(), 0);
    FaultInjection::reset();
    ASSERT_EQ(UnitOfWork::recoveryProblems().size(), 1);
    EXPECT_TRUE(UnitOfWork::recoveryProblems()[0].contains(QStringLiteral("RITENTATO")));
    EXPECT_EQ(UnitOfWork::recoverInterrupted(), 1);
    EXPECT_TRUE(UnitOfWork::recoveryProblems().isEmpty());
    s.expectUntouched();
}

// Records rewritten before the unit's window stay apart from it until an insert
// brings the window down over them; whichever way, the file ends as the edits
// say, and a failure at any step leaves it as it was.
TEST(UnitOfWork, RewritesBeforeTheWindowAndAWindowGrownOverThemAreWrittenWholeOrNotAtAll)
{
    const std::vector<ValueRec> before = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    const std::vector<ValueRec> after = {{1, 10}, {2, 20}, {3, 3}, {9, 9}, {4, 4}, {5, 50}, {6, 6}, {7, 7}};
    auto work = [](const QString& path) {
        UnitOfWork unit;
        RecordFile<ValueRec> f(path);
        f.append(ValueRec{7, 7});   // a window of nothing, at the end
        f.write(1, ValueRec{2, 20}); // before the window
        f.write(4, ValueRec{5, 5});  // before the window, unchanged after all
        f.write(4, ValueRec{5, 50});
        EXPECT_EQ(f.read(1).value, 20) << "a rewrite is read back before the window";
        f.insert(3, ValueRec{9, 9}); // the window comes down over the record 5
        f.write(0, ValueRec{1, 10});
        unit.commit();
    };
    auto values = [](const std::vector<ValueRec>& records) {
        std::vector<std::pair<int, int>> out;
        for (const ValueRec& r : records)
            out.emplace_back(r.id, r.value);
        return out;
    };
    int steps = 0;
    {
        TempFolder tmp;
        const QString path = tmp.file("F.DAT");
        writeRecords(path, before);
        FaultInjection::reset();
        work(path);
        steps = FaultInjection::stepsSoFar();
        EXPECT_EQ(values(readRecords<ValueRec>(path)), values(after));
    }
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        TempFolder tmp;
        const QString path = tmp.file("F.DAT");
        writeRecords(path, before);
        const QByteArray bytes = readBytes(path);
        FaultInjection::failAtStep(step);
        EXPECT_THROW(work(path), FileError);
        FaultInjection::reset();
        EXPECT_EQ(readBytes(path), bytes);
    }
}

// A unit that prepared its work from a file another workstation may still be
// writing, within one tick of the file clock, cannot trust the file's stamp: the
// file counts as changed, so the work runs again under its locks. A file as this
// process's own last unit left it, or left alone for a while, keeps its stamp.
TEST(UnitOfWork, AFileWrittenElsewhereJustBeforeItWasReadCountsAsChanged)
{
    TempFolder tmp;
    const QString path = tmp.file("REGISTRO.DAT");
    const auto preparedFromAnUnchangedFile = [&] {
        UnitOfWork unit;
        EXPECT_EQ(RecordFile<ValueRec>(path).count(), 1);
        return UnitOfWork::unchangedSinceOpened({path});
    };
    writeRecords(path, std::vector<ValueRec>{{1, 10}});
    EXPECT_TRUE(preparedFromAnUnchangedFile()) << "written by this process's own unit";
    const ValueRec elsewhere{1, 11};
    writeBytesFile(path, QByteArray(reinterpret_cast<const char*>(&elsewhere), sizeof elsewhere));
    EXPECT_FALSE(preparedFromAnUnchangedFile()) << "written by another workstation a moment ago";
    ::usleep(200'000);
    EXPECT_TRUE(preparedFromAnUnchangedFile()) << "left alone for a while";
}

// A record file rewritten whole, each record changed in one byte but for two in
// the middle: each run of changed records is written in one write, not each
// changed byte by a write of its own; a failure at any step leaves the file as
// it was, and so does a crash at any step followed by the next start's recovery.
TEST(UnitOfWork, ARecordFileRewrittenWholeIsWrittenARunOfRecordsAtATime)
{
    std::vector<ValueRec> before, oneChanged, after;
    for (int i = 0; i < 20; ++i) {
        before.push_back({i, i});
        oneChanged.push_back({i, i == 0 ? 1 : i});
        after.push_back({i, i >= 10 && i < 12 ? i : i + 1});
    }
    TempFolder tmp;
    const QString path = tmp.file("RIGHE.DAT");
    const auto stepsToRewrite = [&](const std::vector<ValueRec>& records) {
        writeRecords(path, before);
        FaultInjection::reset();
        UnitOfWork unit;
        writeRecords(path, records);
        unit.commit();
        return FaultInjection::stepsSoFar();
    };
    const int oneWrite = stepsToRewrite(oneChanged);
    EXPECT_EQ(stepsToRewrite(after), oneWrite + 1) << "records 0 to 9 and 12 to 19, one write each";
    EXPECT_EQ(readBytes(path), QByteArray(reinterpret_cast<const char*>(after.data()), sizeof(ValueRec) * after.size()));
    const auto rewrite = [&] {
        UnitOfWork unit;
        writeRecords(path, after);
        unit.commit();
    };
    writeRecords(path, before);
    const QByteArray bytes = readBytes(path);
    for (int step = 1; step <= oneWrite + 1; ++step) {
        SCOPED_TRACE(step);
        writeRecords(path, before);
        FaultInjection::failAtStep(step);
        EXPECT_THROW(rewrite(), FileError);
        FaultInjection::reset();
        EXPECT_EQ(readBytes(path), bytes);

        const pid_t child = fork();
        if (child == 0) {
            FaultInjection::crashAtStep(step);
            rewrite();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        EXPECT_EQ(UnitOfWork::recoverInterrupted(), 1);
        EXPECT_EQ(readBytes(path), bytes);
    }
}
