#include "platform/files/FileError.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <functional>
#include <map>

using namespace files;

namespace {

struct Rec {
    std::int32_t id;
    char text[4];
};
static_assert(sizeof(Rec) == 8);

Rec rec(int id)
{
    Rec r{};
    r.id = id;
    std::memcpy(r.text, "abcd", 4);
    return r;
}

std::vector<int> ids(const QString& path)
{
    std::vector<int> out;
    for (const Rec& r : readRecords<Rec>(path))
        out.push_back(r.id);
    return out;
}

} // namespace

TEST(RecordFile, MissingFileIsCreatedOrReadAsEmpty)
{
    TempFolder tmp;
    const QString p = tmp.file("A.DAT");
    {
        RecordFile<Rec> f(p, RecordFileBase::IfMissing::ReadEmpty);
        EXPECT_FALSE(f.exists());
        EXPECT_EQ(f.count(), 0);
    }
    EXPECT_FALSE(fileExists(p));
    RecordFile<Rec> f(p);
    EXPECT_TRUE(fileExists(p));
    EXPECT_EQ(f.count(), 0);
}

TEST(RecordFile, AppendWriteInsertRemoveKeepRecordOrder)
{
    TempFolder tmp;
    const QString p = tmp.file("A.DAT");
    RecordFile<Rec> f(p);
    f.append(rec(1));
    f.append(rec(2));
    f.append(rec(4));
    f.insert(2, rec(3));
    f.insert(0, rec(0));
    EXPECT_EQ(ids(p), (std::vector<int>{0, 1, 2, 3, 4}));
    f.write(1, rec(10));
    f.removeAt(0);
    f.removeAt(3);
    EXPECT_EQ(ids(p), (std::vector<int>{10, 2, 3}));
    f.truncate(1);
    EXPECT_EQ(ids(p), (std::vector<int>{10}));
    EXPECT_EQ(f.read(0).id, 10);
}

TEST(RecordFile, SizeNotAMultipleOfTheRecordIsReportedWithTheName)
{
    TempFolder tmp;
    const QString p = tmp.file("ROTTO.DAT");
    writeBytesFile(p, QByteArray(13, 'x'));
    try {
        RecordFile<Rec> f(p);
        FAIL() << "a partial record was not reported";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ROTTO.DAT")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("DANNEGGIATO")));
    }
    EXPECT_EQ(readBytes(p).size(), 13);
}

// A work file is rewritten whole whatever another form left in it, records of
// another size included; inside a unit the rewrite is undone with it.
TEST(RecordFile, AWholeRewriteReplacesAFileOfAnotherRecordSize)
{
    TempFolder tmp;
    const QString p = tmp.file("RICERCA.DAT");
    writeBytesFile(p, QByteArray(13, 'x'));
    writeRecords(p, std::vector<Rec>{rec(1), rec(2)});
    EXPECT_EQ(ids(p), (std::vector<int>{1, 2}));
    {
        UnitOfWork unit;
        writeRecords(p, std::vector<Rec>{rec(3)});
        EXPECT_EQ(ids(p), (std::vector<int>{3}));
    }
    EXPECT_EQ(ids(p), (std::vector<int>{1, 2})) << "undone with its unit";
}

namespace {

// Every file under the folder with its bytes, and every folder.
std::map<QString, QByteArray> contentOf(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[p] = QFileInfo(p).isDir() ? QByteArray("<folder>") : readBytes(p);
    }
    return out;
}

} // namespace

// A folder opens for reading like a file: every way of reading, writing, copying
// or deleting a file names it as a folder, and changes nothing.
TEST(RecordFile, AFolderInPlaceOfTheFileIsReportedAsAFolderAndNothingChanges)
{
    const struct {
        const char* name;
        std::function<void(const QString& folder, const QString& other)> use;
    } cases[] = {
        {"open to read",
         [](const QString& p, const QString&) { RecordFile<Rec>(p, RecordFileBase::IfMissing::ReadEmpty); }},
        {"read whole", [](const QString& p, const QString&) { readRecords<Rec>(p); }},
        {"insert", [](const QString& p, const QString&) { RecordFile<Rec>(p).insert(0, rec(1)); }},
        {"rewrite whole", [](const QString& p, const QString&) { writeRecords(p, std::vector<Rec>{rec(1)}); }},
        {"delete as a change", [](const QString& p, const QString&) { removeDataFile(p); }},
        {"read text", [](const QString& p, const QString&) { readText(p); }},
        {"save text", [](const QString& p, const QString&) { TextWriter().line(QStringLiteral("x")).save(p); }},
        {"append text", [](const QString& p, const QString&) { TextWriter().line(QStringLiteral("x")).appendTo(p); }},
        {"copy from", [](const QString& p, const QString& other) { copyFile(p, other); }},
        {"copy onto", [](const QString& p, const QString& other) { copyFile(other, p); }},
        {"move onto", [](const QString& p, const QString& other) { moveFile(other, p); }},
        {"delete", [](const QString& p, const QString&) { removeFile(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString folder = tmp.file("A.DAT");
        QDir().mkpath(joinPath(folder, QStringLiteral("DENTRO")));
        writeRecords(tmp.file("ALTRO.DAT"), std::vector<Rec>{rec(7)});
        const auto before = contentOf(tmp.path());
        try {
            c.use(folder, tmp.file("ALTRO.DAT"));
            ADD_FAILURE() << "the folder was not reported";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), folder);
            EXPECT_EQ(e.detail(), QStringLiteral("IL PERCORSO %1 E` UNA CARTELLA, NON UN FILE DI DATI").arg(folder));
            EXPECT_TRUE(e.message().contains(e.detail()));
            EXPECT_TRUE(e.isDamaged());
            EXPECT_FALSE(e.isRead());
        }
        EXPECT_EQ(contentOf(tmp.path()), before);
    }
}

// A caller words a failure for the user by its kind: data that could not be
// read, a file whose content is wrong, or a failed write.
TEST(FileError, TellsAFailedReadFromWrongContentAndFromAFailedWrite)
{
    const struct {
        const char* name;
        QByteArray content; // of A.DAT, two records and more
        std::function<void(const QString&)> use;
        bool read, damaged;
    } cases[] = {
        {"a record past the end", QByteArray(16, 'x'), [](const QString& p) { RecordFile<Rec>(p).read(2); }, true,
         false},
        {"a partial record", QByteArray(13, 'x'), [](const QString& p) { readRecords<Rec>(p); }, false, true},
        {"a write past the end", QByteArray(16, 'x'), [](const QString& p) { RecordFile<Rec>(p).write(5, rec(1)); },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString p = tmp.file("A.DAT");
        writeBytesFile(p, c.content);
        try {
            c.use(p);
            ADD_FAILURE() << "no failure";
        } catch (const FileError& e) {
            EXPECT_EQ(e.isRead(), c.read);
            EXPECT_EQ(e.isDamaged(), c.damaged);
        }
        EXPECT_EQ(readBytes(p), c.content);
    }
}

TEST(RecordFile, ExistingFileIsFoundWhateverTheCaseOfItsName)
{
    TempFolder tmp;
    writeRecords(tmp.file("imballaggi.DAT"), std::vector<Rec>{rec(7)});
    EXPECT_EQ(ids(tmp.file("IMBALLAGGI.DAT")), (std::vector<int>{7}));
    EXPECT_EQ(resolveCase(tmp.file("NUOVO.DAT")), tmp.file("NUOVO.DAT"));
}

// Listed once, the folder answers for every name: as spelled, in another case,
// or none; what the disk gains afterwards is not in the listing.
TEST(FolderNames, FindsANameWhateverTheCaseOfItsLetters)
{
    TempFolder tmp;
    writeRecords(tmp.file("12.SOP"), std::vector<Rec>{rec(1)});
    writeRecords(tmp.file("7.dtt"), std::vector<Rec>{rec(1)});
    const FolderNames nomi(tmp.path());
    writeRecords(tmp.file("13.SOP"), std::vector<Rec>{rec(1)});
    EXPECT_EQ(nomi.path(QStringLiteral("12.SOP")), tmp.file("12.SOP"));
    EXPECT_EQ(nomi.path(QStringLiteral("7.DTT")), tmp.file("7.dtt"));
    EXPECT_EQ(nomi.path(QStringLiteral("12.sop")), tmp.file("12.SOP"));
    EXPECT_EQ(nomi.path(QStringLiteral("8.SOP")), QString());
    EXPECT_EQ(nomi.path(QStringLiteral("13.SOP")), QString());
    EXPECT_EQ(FolderNames(tmp.file("MANCA")).path(QStringLiteral("12.SOP")), QString());
}

// Listed only at the first name not spelled as on the disk, it answers the same.
TEST(FolderNames, ListedAtTheFirstMissAnswersAsListedAtOnce)
{
    TempFolder tmp;
    writeRecords(tmp.file("12.SOP"), std::vector<Rec>{rec(1)});
    writeRecords(tmp.file("7.dtt"), std::vector<Rec>{rec(1)});
    const FolderNames nomi(tmp.path(), FolderNames::Listing::OnFirstMiss);
    EXPECT_EQ(nomi.path(QStringLiteral("12.SOP")), tmp.file("12.SOP"));
    EXPECT_EQ(nomi.path(QStringLiteral("7.DTT")), tmp.file("7.dtt"));
    EXPECT_EQ(nomi.path(QStringLiteral("12.sop")), tmp.file("12.SOP"));
    EXPECT_EQ(nomi.path(QStringLiteral("8.SOP")), QString());
    EXPECT_EQ(FolderNames(tmp.file("MANCA"), FolderNames::Listing::OnFirstMiss).path(QStringLiteral("12.SOP")),
              QString());
}

// A name of few letters is tried in its other spellings. Within a unit of work a
// folder is listed once, at its first other name that does not stand as spelled,
// and that listing answers for its other names: a file in
// another case is still found and written under its own name, a new one gets the
// spelling given. A name the program makes itself is taken as spelled, unlisted.
TEST(FolderNames, AUnitListsAFolderOnceAndNeverForANameItMakes)
{
    TempFolder tmp;
    writeRecords(tmp.file(QStringLiteral("vecchio.dat")), std::vector<Rec>{rec(1)});
    for (int i = 0; i < 40; ++i)
        writeRecords(tmp.file(QStringLiteral("%1.dtt").arg(i)), std::vector<Rec>{rec(i)});
    const QString cartella = QDir(tmp.path()).path();
    resetIoStats();
    // a name of few letters is tried in its spellings, not looked for in a listing
    EXPECT_EQ(resolveCase(tmp.file(QStringLiteral("7.DTT"))), tmp.file(QStringLiteral("7.dtt")));
    EXPECT_EQ(resolveCase(tmp.file(QStringLiteral("41.DTT"))), tmp.file(QStringLiteral("41.DTT")));
    EXPECT_EQ(ioStats().listingsPerFolder.count(cartella), 0u);
    {
        UnitOfWork unit;
        TextWriter().line(QStringLiteral("x")).save(ownName(tmp.file(QStringLiteral("NUOVO_XML.tmp"))));
        EXPECT_EQ(ioStats().listingsPerFolder.count(cartella), 0u);
        RecordFile<Rec>(tmp.file(QStringLiteral("VECCHIO.DAT"))).insert(1, rec(2));
        RecordFile<Rec>(tmp.file(QStringLiteral("A.DAT"))).insert(0, rec(3));
        RecordFile<Rec>(tmp.file(QStringLiteral("B.DAT"))).insert(0, rec(4));
        EXPECT_FALSE(fileExists(tmp.file(QStringLiteral("C.DAT"))));
        EXPECT_TRUE(fileExists(tmp.file(QStringLiteral("7.dtt"))));
        unit.commit();
    }
    EXPECT_EQ(ioStats().listingsPerFolder[cartella], 1);
    EXPECT_EQ(ids(tmp.file(QStringLiteral("vecchio.dat"))), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(tmp.file(QStringLiteral("A.DAT"))), (std::vector<int>{3}));
    EXPECT_EQ(ids(tmp.file(QStringLiteral("B.DAT"))), (std::vector<int>{4}));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("VECCHIO.DAT")))) << "no second file beside the old one";
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("NUOVO_XML.tmp"))));
}

TEST(TextFile, WritesWindows1252WithCrLf)
{
    TempFolder tmp;
    const QString p = tmp.file("T.TXT");
    TextWriter().line(QStringLiteral("Birra €")).line(QStringLiteral("più")).save(p);
    EXPECT_EQ(readBytes(p), QByteArray("Birra \x80\r\npi\xF9\r\n"));
    EXPECT_EQ(readTextLines(p), (QStringList{QStringLiteral("Birra €"), QStringLiteral("più")}));
    EXPECT_THROW(TextWriter().line(QStringLiteral("Ω")), FileError);
}

// A text of megabytes goes on in blocks: saved, appended and given back whole
// and in order, a refused text after a block's end taking nothing with it.
TEST(TextFile, LongTextSavedWholeAcrossBlocks)
{
    TempFolder tmp;
    TextWriter t;
    QByteArray atteso;
    for (int i = 0; i < 150000; ++i) {
        const QByteArray numero = QByteArray::number(i) + ';' + QByteArray(i % 7, 'x');
        if (i % 2)
            t.line(QString::fromLatin1(numero) + QStringLiteral(";più"));
        else
            t.encoded(std::string_view(numero.constData(), std::size_t(numero.size()))).encoded(";pi\xF9\r\n");
        atteso += numero + ";pi\xF9\r\n";
    }
    ASSERT_GT(atteso.size(), 2 * 1024 * 1024);
    EXPECT_THROW(t.text(QStringLiteral("fine Ω")), FileError);
    t.save(tmp.file("A.TXT"));
    t.appendTo(tmp.file("B.TXT"));
    EXPECT_EQ(readBytes(tmp.file("A.TXT")), atteso);
    EXPECT_EQ(readBytes(tmp.file("B.TXT")), atteso);
    EXPECT_EQ(QByteArray::fromStdString(t.bytes()), atteso);
    t.text(QStringLiteral("fine"));
    EXPECT_EQ(QByteArray::fromStdString(t.bytes()), atteso + "fine");
}
