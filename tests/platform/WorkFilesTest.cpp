#include "platform/files/FaultInjection.h"
#include "platform/files/FileError.h"
#include "platform/files/IoStats.h"
#include "platform/files/Owner.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/files/WorkFiles.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace files;

namespace {

struct WorkRec {
    std::int32_t id;
    std::int32_t value;
};

std::vector<WorkRec> workRecords(int n, std::int32_t value)
{
    std::vector<WorkRec> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({i, value});
    return out;
}

QByteArray workBytes(const std::vector<WorkRec>& r)
{
    return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size() * sizeof(WorkRec)));
}

// A data file and a large work file of the temporary folder, about to be
// rewritten with a small one.
struct WorkScene {
    TempFolder tmp;
    QString folder = tmp.file("LAVORO");
    QString data = tmp.file("A.DAT");
    QString work = joinPath(folder, QStringLiteral("RIEPILOGO.DAT"));
    std::vector<WorkRec> next = workRecords(100, 9);
    QByteArray oldData, oldWork, newWork = workBytes(next);

    WorkScene()
    {
        ensureFolder(folder);
        setWorkFolder(folder);
        writeRecords(data, workRecords(4, 1));
        writeRecords(work, workRecords(4000, 7));
        oldData = readBytes(data);
        oldWork = readBytes(work);
    }
    ~WorkScene() { setWorkFolder(QString()); }

    // Temporary files beside the work file, journals, backup links: all but
    // the spare this live process keeps of the work file.
    QStringList leftovers() const
    {
        const auto named = [](const QString& f) {
            return QDir(f).entryList({QStringLiteral("*~*")}, QDir::Files | QDir::Hidden); // spares are hidden
        };
        QStringList found = named(folder) + named(tmp.path()) + listFolder(UnitOfWork::journalFolder());
        found.removeAll(QFileInfo(spare()).fileName());
        return found;
    }
    QString spare() const
    {
        return joinPath(folder, QStringLiteral(".RIEPILOGO.DAT.~new") + thisProcess().token());
    }
};

// The ways a caller rewrites a work file whole.
struct RewriteWay {
    const char* name;
    std::function<void(WorkScene&)> rewrite;
};

const std::vector<RewriteWay>& rewriteWays()
{
    static const std::vector<RewriteWay> all = {
        {"writeRecords", [](WorkScene& s) { writeRecords(s.work, s.next); }},
        {"RecordFile::replaceAll", [](WorkScene& s) { RecordFile<WorkRec>(s.work).replaceAll(s.next); }},
        {"a text saved",
         [](WorkScene& s) {
             TextWriter text;
             text.encoded(std::string_view(s.newWork.constData(), static_cast<std::size_t>(s.newWork.size())));
             text.save(s.work);
         }},
        {"replaced, then a record appended",
         [](WorkScene& s) {
             UnitOfWork unit;
             writeRecords(s.work, std::vector<WorkRec>(s.next.begin(), s.next.end() - 1));
             RecordFile<WorkRec>(s.work).append(s.next.back());
             unit.commit();
         }},
    };
    return all;
}

// The rewrite alone, or in one unit with a change of a data file made after it.
void rewriteIn(WorkScene& s, const RewriteWay& way, bool withData)
{
    UnitOfWork unit;
    way.rewrite(s);
    if (withData)
        RecordFile<WorkRec>(s.data).append(WorkRec{5, 5});
    unit.commit();
}

} // namespace

// A work file rewritten whole is written once: its old content is neither read
// nor copied into the undo journal, whichever way it is rewritten and whether or
// not data files change in the same unit.
TEST(WorkFiles, ARewriteNeitherReadsNorCopiesTheOldContent)
{
    for (const RewriteWay& way : rewriteWays()) {
        for (const bool withData : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (withData ? ", with a data file" : ", alone"));
            WorkScene s;
            resetIoStats();
            rewriteIn(s, way, withData);
            EXPECT_EQ(ioStats().bytesRead, 0);
            EXPECT_LT(ioStats().bytesWritten, s.newWork.size() + 1024) << "journal lines only, no old bytes";
            EXPECT_EQ(readBytes(s.work), s.newWork);
            EXPECT_EQ(readRecords<WorkRec>(s.data).size(), withData ? 5u : 4u);
            EXPECT_TRUE(s.leftovers().isEmpty()) << s.leftovers().join(QLatin1Char(' ')).toStdString();
        }
    }
}

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// The old file a rewrite leaves is the spare the next rewrite writes over, cut
// to the new content's size, alone or in a unit with a data file: the work file
// takes the spare's place and the spare the old file's, and the two files take
// turns.
TEST(WorkFiles, TheOldFileIsTheSpareTheNextRewriteWritesOver)
{
    WorkScene s;
    const ino_t first = inodeOf(s.work);
    writeRecords(s.work, s.next);
    const ino_t second = inodeOf(s.work);
    EXPECT_NE(second, first);
    EXPECT_EQ(inodeOf(s.spare()), first);
    EXPECT_EQ(readBytes(s.spare()), s.oldWork);

    const struct {
        const char* name;
        std::vector<WorkRec> records;
        bool withData;
    } turns[] = {
        {"shorter, alone", workRecords(50, 3), false},
        {"longer, with a data file", workRecords(6000, 4), true},
        {"empty, alone", {}, false},
    };
    ino_t now = second, before = first;
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        const QByteArray last = readBytes(s.work);
        {
            UnitOfWork unit;
            writeRecords(s.work, t.records);
            if (t.withData)
                RecordFile<WorkRec>(s.data).append(WorkRec{5, 5});
            unit.commit();
        }
        EXPECT_EQ(readBytes(s.work), workBytes(t.records));
        EXPECT_EQ(inodeOf(s.work), before);
        EXPECT_EQ(inodeOf(s.spare()), now);
        EXPECT_EQ(readBytes(s.spare()), last);
        EXPECT_TRUE(s.leftovers().isEmpty()) << s.leftovers().join(QLatin1Char(' ')).toStdString();
        std::swap(now, before);
    }
    EXPECT_EQ(readRecords<WorkRec>(s.data).size(), 5u);
}

// A failure or a crash at any write step, the commit line's too, leaves the old
// work file whole, every data file as it was and nothing beside them: the new
// file taking the old one's name is undone like the rest, and the old one left
// under the temporary name goes with it. Within a unit, with a data file changed
// after it, and a text saved outside any unit (its own, written at once).
TEST(WorkFiles, AFailureOrACrashLeavesTheOldWorkFileWhole)
{
    const struct {
        const char* name;
        const RewriteWay& way;
        bool inUnit;
        bool withData;
    } cases[] = {
        {"in a unit", rewriteWays().front(), true, false},
        {"in a unit with a data file", rewriteWays().front(), true, true},
        {"a text saved outside any unit", rewriteWays()[2], false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rewrite = [&c](WorkScene& s) {
            if (c.inUnit)
                rewriteIn(s, c.way, c.withData);
            else
                c.way.rewrite(s);
        };
        int steps = 0;
        {
            WorkScene probe;
            FaultInjection::reset();
            rewrite(probe);
            steps = FaultInjection::stepsSoFar();
            FaultInjection::reset();
            EXPECT_EQ(readBytes(probe.work), probe.newWork);
            EXPECT_TRUE(probe.leftovers().isEmpty()) << probe.leftovers().join(QLatin1Char(' ')).toStdString();
        }
        ASSERT_GE(steps, 3);
        for (int step = 1; step <= steps; ++step) {
            for (const bool crash : {false, true}) {
                SCOPED_TRACE(testing::Message() << (crash ? "crash" : "failure") << " at step " << step);
                WorkScene s;
                if (crash) {
                    const pid_t child = fork();
                    ASSERT_GE(child, 0);
                    if (child == 0) {
                        FaultInjection::crashAtStep(step);
                        rewrite(s);
                        _exit(0);
                    }
                    int status = 0;
                    waitpid(child, &status, 0);
                    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the crash happened";
                    UnitOfWork::recoverInterrupted();
                } else {
                    FaultInjection::failAtStep(step);
                    EXPECT_THROW(rewrite(s), FileError);
                    FaultInjection::reset();
                }
                EXPECT_EQ(readBytes(s.data), s.oldData);
                EXPECT_EQ(readBytes(s.work), s.oldWork);
                EXPECT_TRUE(s.leftovers().isEmpty()) << s.leftovers().join(QLatin1Char(' ')).toStdString();
            }
        }
    }
}

// Inside a unit the new content is what the unit reads; a unit undone leaves the
// old work file, and one that commits writes the content the unit last saw.
TEST(WorkFiles, AUnitReadsTheNewContentAndAnUndoneOneLeavesTheOld)
{
    WorkScene s;
    {
        UnitOfWork unit;
        writeRecords(s.work, s.next);
        EXPECT_EQ(readRecords<WorkRec>(s.work).size(), s.next.size());
        RecordFile<WorkRec>(s.work).write(0, WorkRec{1, 42});
        EXPECT_EQ(RecordFile<WorkRec>(s.work).read(0).value, 42);
        unit.rollback();
    }
    EXPECT_EQ(readBytes(s.work), s.oldWork);
    EXPECT_TRUE(s.leftovers().isEmpty());
    {
        UnitOfWork unit;
        writeRecords(s.work, s.next);
        RecordFile<WorkRec>(s.work).write(0, WorkRec{1, 42});
        unit.commit();
    }
    const auto written = readRecords<WorkRec>(s.work);
    ASSERT_EQ(written.size(), s.next.size());
    EXPECT_EQ(written[0].value, 42);
    EXPECT_EQ(written[1].value, 9);
}

// A small work file that already holds the bytes (a list written again as it
// was) is left as it is, after one read of it; one that this process wrote with
// other bytes, and a large one, are written without reading them.
TEST(WorkFiles, ASmallWorkFileThatHoldsTheBytesAlreadyIsLeftAsItIs)
{
    WorkScene s;
    const struct {
        const char* name;
        std::vector<WorkRec> before, records;
        bool written;
        bool read;
    } cases[] = {
        {"small, the same bytes", workRecords(100, 9), workRecords(100, 9), false, true},
        {"small, other bytes", workRecords(100, 9), workRecords(100, 8), true, false},
        {"large, the same bytes", workRecords(20000, 7), workRecords(20000, 7), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecords(s.work, c.before);
        FaultInjection::reset();
        resetIoStats();
        writeRecords(s.work, c.records);
        EXPECT_EQ(FaultInjection::stepsSoFar() > 0, c.written);
        EXPECT_EQ(ioStats().bytesRead, c.read ? workBytes(c.records).size() : 0);
        EXPECT_EQ(readBytes(s.work), workBytes(c.records));
        EXPECT_TRUE(s.leftovers().isEmpty());
    }
    FaultInjection::reset();
}
