#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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

TEST(RecordFile, ExistingFileIsFoundWhateverTheCaseOfItsName)
{
    TempFolder tmp;
    writeRecords(tmp.file("imballaggi.DAT"), std::vector<Rec>{rec(7)});
    EXPECT_EQ(ids(tmp.file("IMBALLAGGI.DAT")), (std::vector<int>{7}));
    EXPECT_EQ(resolveCase(tmp.file("NUOVO.DAT")), tmp.file("NUOVO.DAT"));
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
