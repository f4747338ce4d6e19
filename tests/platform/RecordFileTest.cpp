#include "platform/files/FileError.h"
#include "platform/files/FileMemo.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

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

// A file of a folder not made yet (a year nothing was saved into) reads as
// empty whether it was to be created or not, and neither the folder nor the
// file appears, inside a unit of work or outside one.
TEST(RecordFile, AFileInAMissingFolderReadsAsEmptyAndMakesNothing)
{
    TempFolder tmp;
    const QString cartella = tmp.file("2031/ACQ_DIVERSI");
    const QString p = joinPath(cartella, QStringLiteral("REGISTRO.DAT"));
    for (const bool inUnita : {false, true}) {
        SCOPED_TRACE(inUnita ? "in a unit" : "alone");
        std::optional<UnitOfWork> unita;
        if (inUnita)
            unita.emplace();
        for (const auto seManca : {RecordFileBase::IfMissing::Create, RecordFileBase::IfMissing::ReadEmpty}) {
            RecordFile<Rec> f(p, seManca);
            EXPECT_EQ(f.count(), 0);
            EXPECT_TRUE(f.readAll().empty());
        }
        if (unita)
            unita->commit();
        EXPECT_FALSE(folderExists(tmp.file("2031")));
    }
    // the folder made, the file is created as before
    ensureFolderTree(cartella);
    RecordFile<Rec> f(p);
    EXPECT_TRUE(fileExists(p));
}

// A file written whole over itself in a unit writes only the bytes that changed
// (a run of changed records from its first changed byte to its last), wherever
// they fall against the blocks and words the comparison goes by.
TEST(RecordFile, AFileWrittenOverItselfWritesJustTheBytesThatChanged)
{
    TempFolder tmp;
    const QString p = tmp.file("A.DAT");
    std::vector<Rec> records;
    for (int i = 0; i < 2000; ++i)
        records.push_back(rec(i));
    struct Caso {
        std::vector<std::size_t> cambiati; // bytes of the file
        std::int64_t scritti;
    };
    const Caso casi[] = {{{0}, 1},     {{5}, 1},     {{7}, 1},           {{8}, 1},           {{4095}, 1},
                         {{4096}, 1},  {{4103}, 1},  {{8191}, 1},        {{15999}, 1},       {{3, 12000}, 2},
                         {{4094, 4097}, 4}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cambiati.front());
        writeRecords(p, records);
        std::vector<Rec> attesi = records;
        for (const std::size_t byte : caso.cambiati)
            reinterpret_cast<char*>(attesi.data())[byte] ^= 0x55;
        {
            UnitOfWork unit;
            EXPECT_EQ(RecordFile<Rec>(p).count(), 2000);
            writeRecords(p, attesi);
            resetIoStats();
            unit.commit();
        }
        EXPECT_EQ(ioStats().bytesWrittenPerFile[p], caso.scritti);
        const std::vector<Rec> letti = readRecords<Rec>(p);
        ASSERT_EQ(letti.size(), attesi.size());
        EXPECT_EQ(std::memcmp(letti.data(), attesi.data(), letti.size() * sizeof(Rec)), 0);
    }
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
            EXPECT_EQ(e.detail(), QStringLiteral("IL PERCORSO %1 È UNA CARTELLA, NON UN FILE DI DATI").arg(folder));
            EXPECT_TRUE(e.message().contains(e.detail()));
            EXPECT_TRUE(e.isDamaged());
            EXPECT_FALSE(e.isRead());
        }
        EXPECT_EQ(contentOf(tmp.path()), before);
    }
}

// Whatever fails, the user reads in Italian what could not be done to which file
// and why: a folder missing or a file in its place, a folder that may not be
// written, a full disk; never the system's English words.
TEST(FileError, SaysInItalianWhyAFileCouldNotBeWritten)
{
    const struct {
        const char* name;
        std::function<void(const TempFolder&)> fail;
        const char* message; // %1 the temporary folder
    } cases[] = {
        {"a file in the place of the data file's folder",
         [](const TempFolder& t) {
             writeBytesFile(t.file("SPEDIZIONI"), "x");
             writeRecords(t.file("SPEDIZIONI/A.DAT"), std::vector<Rec>{rec(1)});
         },
         "impossibile aprire il file %1/SPEDIZIONI/A.DAT: la cartella %1/SPEDIZIONI non esiste: al suo posto c'è "
         "un file"},
        {"a file in the place of a folder to create",
         [](const TempFolder& t) {
             writeBytesFile(t.file("SPEDIZIONI"), "x");
             ensureFolderTree(t.file("SPEDIZIONI"));
         },
         "impossibile creare la cartella %1/SPEDIZIONI: al suo posto c'è un file"},
        {"a missing folder",
         [](const TempFolder& t) { writeRecords(t.file("MANCA/A.DAT"), std::vector<Rec>{rec(1)}); },
         "impossibile scrivere il file %1/MANCA/A.DAT: la cartella %1/MANCA non esiste"},
        {"a folder that may not be written",
         [](const TempFolder& t) { throw FileError(t.file("A.DAT"), QStringLiteral("create"), EACCES); },
         "impossibile creare il file %1/A.DAT: la cartella %1 non è scrivibile (accesso negato)"},
        {"a full disk",
         [](const TempFolder& t) { throw FileError(t.file("A.DAT"), QStringLiteral("write"), ENOSPC); },
         "impossibile scrivere il file %1/A.DAT: disco pieno: spazio esaurito"},
        {"an error the system has no cause for here",
         [](const TempFolder& t) { throw FileError(t.file("A.DAT"), QStringLiteral("read"), EXDEV); },
         "impossibile leggere il file %1/A.DAT: errore di sistema n. 18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        try {
            c.fail(tmp);
            ADD_FAILURE() << "no failure";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message().toStdString(), QString::fromUtf8(c.message).arg(tmp.path()).toStdString());
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        }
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

// Listed at the first miss, a few short names that are missing or stand in
// another case are tried in their spellings with no listing; past many misses
// the folder is listed, once.
TEST(FolderNames, AFewMissingNamesCostNoListingAndManyCostOne)
{
    TempFolder tmp;
    writeRecords(tmp.file("7.dtt"), std::vector<Rec>{rec(1)});
    const QString cartella = QDir(tmp.path()).path();
    resetIoStats();
    const FolderNames nomi(cartella, FolderNames::Listing::OnFirstMiss);
    EXPECT_EQ(nomi.path(QStringLiteral("7.DTT")), tmp.file("7.dtt"));
    EXPECT_EQ(nomi.path(QStringLiteral("7.DGD")), QString());
    EXPECT_FALSE(nomi.listed());
    EXPECT_EQ(ioStats().listingsPerFolder.count(cartella), 0u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(nomi.path(QStringLiteral("%1.DGD").arg(100 + i)), QString());
    EXPECT_TRUE(nomi.listed());
    EXPECT_EQ(ioStats().listingsPerFolder[cartella], 1);
    EXPECT_EQ(nomi.path(QStringLiteral("7.DTT")), tmp.file("7.dtt"));
}

// The totals count always; the counts by name only once a watcher has reset
// them, so that a long session keeps no entry for every file it ever read.
TEST(IoStats, CountsByNameOnlyOnceWatched)
{
    TempFolder tmp;
    const QString percorso = tmp.file("A.DAT");
    writeRecords(percorso, std::vector<Rec>{rec(1), rec(2)});
    // each time a new file in the folder, which is then listed
    const auto leggiTutto = [&](const char* nuovo) {
        EXPECT_EQ(ids(percorso), (std::vector<int>{1, 2}));
        writeRecords(tmp.file(nuovo), std::vector<Rec>{rec(3)});
        FolderNames(QDir(tmp.path()).path(), FolderNames::Listing::AtOnce);
    };
    ioStats() = IoStats{};
    leggiTutto("B.DAT");
    EXPECT_GT(ioStats().bytesRead, 0);
    EXPECT_GT(ioStats().bytesWritten, 0);
    EXPECT_TRUE(ioStats().readsPerFile.empty());
    EXPECT_TRUE(ioStats().bytesWrittenPerFile.empty());
    EXPECT_TRUE(ioStats().listingsPerFolder.empty());

    resetIoStats();
    leggiTutto("C.DAT");
    EXPECT_EQ(ioStats().readsPerFile[percorso], 1);
    EXPECT_GT(ioStats().bytesWrittenPerFile[tmp.file("C.DAT")], 0);
    EXPECT_EQ(ioStats().listingsPerFolder[QDir(tmp.path()).path()], 1);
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
    // at most once: the listing made when the files were written is kept, watched
    EXPECT_LE(ioStats().listingsPerFolder[cartella], 1);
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
    // a text refused halfway leaves the lines before it as they were
    TextWriter t;
    t.line(QStringLiteral("è ok"));
    EXPECT_THROW(t.line(QStringLiteral("abc Ω def")), FileError);
    t.line(QStringLiteral("fine"));
    EXPECT_EQ(QByteArray::fromStdString(t.bytes()), QByteArray("\xE8 ok\r\nfine\r\n"));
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

namespace {

// Another workstation's writes: plain system calls, the modification time set
// by hand (a second count long past), so that what the index keeps is tested
// against exactly the identity the file has.
constexpr std::int64_t kFirstTime = 1'700'000'000;

void setModified(const QString& path, std::int64_t seconds)
{
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QByteArray bytesOf(const std::vector<int>& idList)
{
    QByteArray bytes;
    for (int id : idList) {
        const Rec r = rec(id);
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return bytes;
}

// Rewritten in place: the file keeps its inode.
void rewriteInPlace(const QString& path, const std::vector<int>& idList, std::int64_t seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(0));
    f.write(bytesOf(idList));
    f.close();
    setModified(path, seconds);
}

// Written under another name and renamed over it: another inode.
void replaceByRename(const QString& path, const std::vector<int>& idList, std::int64_t seconds)
{
    writeBytesFile(path + QStringLiteral(".NEW"), bytesOf(idList));
    setModified(path + QStringLiteral(".NEW"), seconds);
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".NEW")).constData(), QFile::encodeName(path).constData()), 0);
}

// What a scan from the first record finds: the index of the first record with the id.
std::optional<std::int64_t> scanned(const QString& path, int id)
{
    const std::vector<int> all = ids(path);
    const auto it = std::find(all.begin(), all.end(), id);
    return it == all.end() ? std::nullopt : std::optional<std::int64_t>(it - all.begin());
}

} // namespace

TEST(RecordFile, FindByIdGivesWhatAScanFindsAfterAnotherWorkstationChangedTheFile)
{
    const std::vector<int> before = {5, 3, 7, 3, 9};
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](const QString&) {}},
        {"a record appended", [](const QString& p) { rewriteInPlace(p, {5, 3, 7, 3, 9, 4}, kFirstTime + 1); }},
        {"a record removed", [](const QString& p) { rewriteInPlace(p, {3, 7, 3, 9}, kFirstTime + 1); }},
        {"a record rewritten in place, same size", [](const QString& p) { rewriteInPlace(p, {5, 3, 8, 3, 9}, kFirstTime + 1); }},
        {"the file replaced, same size and time", [](const QString& p) { replaceByRename(p, {5, 3, 9, 3, 7}, kFirstTime); }},
        // Nothing of the stamp tells this change; the record the index points at does.
        {"records swapped, size and time put back", [](const QString& p) { rewriteInPlace(p, {5, 3, 9, 3, 7}, kFirstTime); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString p = tmp.file("MOV.DAT");
        rewriteInPlace(p, before, kFirstTime);
        EXPECT_EQ(RecordFile<Rec>(p).findById(9)->first, 4); // the index is made and kept
        resetIoStats();
        EXPECT_EQ(RecordFile<Rec>(p).findById(7)->first, 2);
        EXPECT_EQ(ioStats().bytesRead, static_cast<std::int64_t>(sizeof(Rec))) << "the record alone is read";

        c.change(p);
        for (int id : {3, 4, 5, 7, 8, 9, 10}) {
            SCOPED_TRACE(id);
            RecordFile<Rec> f(p);
            const auto found = f.findById(id);
            const auto expected = scanned(p, id);
            ASSERT_EQ(found.has_value(), expected.has_value());
            if (found) {
                EXPECT_EQ(found->first, *expected);
                EXPECT_EQ(found->second.id, id);
                EXPECT_EQ(std::memcmp(found->second.text, "abcd", 4), 0);
            }
        }
    }
}

TEST(RecordFile, FindAllGivesEveryRecordOfTheValueInFileOrder)
{
    TempFolder tmp;
    const QString p = tmp.file("REGISTRO.DAT");
    rewriteInPlace(p, {5, 3, 7, 3, 9, 3}, kFirstTime);
    const auto idsOf = [](const std::vector<Rec>& records) {
        std::vector<int> out;
        for (const Rec& r : records)
            out.push_back(r.id);
        return out;
    };
    EXPECT_EQ(RecordFile<Rec>(p).findAll(0, 3).size(), 3u);
    EXPECT_EQ(idsOf(RecordFile<Rec>(p).findAll(0, 9)), (std::vector<int>{9}));
    EXPECT_TRUE(RecordFile<Rec>(p).findAll(0, 4).empty());
    rewriteInPlace(p, {3, 4, 4}, kFirstTime + 1);
    EXPECT_EQ(idsOf(RecordFile<Rec>(p).findAll(0, 4)), (std::vector<int>{4, 4}));
    EXPECT_TRUE(RecordFile<Rec>(p, RecordFileBase::IfMissing::ReadEmpty).findAll(0, 4).size() == 2);
    EXPECT_TRUE(RecordFile<Rec>(tmp.file("NONE.DAT"), RecordFileBase::IfMissing::ReadEmpty).findAll(0, 4).empty());
}

TEST(RecordFile, FindByIdInsideAUnitSeesTheUnitsChanges)
{
    TempFolder tmp;
    const QString p = tmp.file("MOV.DAT");
    rewriteInPlace(p, {5, 3, 7}, kFirstTime);
    EXPECT_EQ(RecordFile<Rec>(p).findById(7)->first, 2);
    {
        UnitOfWork unit;
        RecordFile<Rec> f(p);
        f.insert(0, rec(42));
        f.removeAt(3); // the 7
        EXPECT_EQ(f.findById(42)->first, 0);
        EXPECT_EQ(f.findById(3)->first, 2);
        EXPECT_FALSE(f.findById(7));
        // undone: the file stays as it was
    }
    EXPECT_EQ(RecordFile<Rec>(p).findById(7)->first, 2);
    EXPECT_FALSE(RecordFile<Rec>(p).findById(42));
}

TEST(FileMemo, AValueIsKeptOnlyWhileTheFileIsAsItWasRead)
{
    const std::vector<int> before = {5, 3, 7};
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
        int computedInAll; // of four look-ups, two before the change and two after
    };
    const std::vector<Case> cases = {
        {"unchanged", [](const QString&) {}, 1},
        {"a record appended", [](const QString& p) { rewriteInPlace(p, {5, 3, 7, 4}, kFirstTime + 1); }, 2},
        {"rewritten in place, same size", [](const QString& p) { rewriteInPlace(p, {5, 3, 8}, kFirstTime + 1); }, 2},
        {"replaced, same size and time", [](const QString& p) { replaceByRename(p, {5, 3, 9}, kFirstTime); }, 2},
        // a file not there is asked for every time
        {"removed", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }, 3},
        // written in these very moments: another write may follow unseen within the same tick
        {"rewritten just now", [](const QString& p) { writeRecords(p, std::vector<Rec>{rec(5), rec(3), rec(6)}); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString p = tmp.file("1.DTT");
        rewriteInPlace(p, before, kFirstTime);
        FileMemo<std::vector<int>> memo;
        int computed = 0;
        const auto value = [&] {
            return memo.valueOf(p, [&] {
                ++computed;
                return fileExists(p) ? ids(p) : std::vector<int>{};
            });
        };
        EXPECT_EQ(value(), before);
        EXPECT_EQ(value(), before);
        EXPECT_EQ(computed, 1) << "kept while the file stands still";

        c.change(p);
        const std::vector<int> now = fileExists(p) ? ids(p) : std::vector<int>{};
        EXPECT_EQ(value(), now);
        EXPECT_EQ(value(), now);
        EXPECT_EQ(computed, c.computedInAll);
    }
}

TEST(FileMemo, InsideAUnitThatChangedTheFileNothingKeptIsUsed)
{
    TempFolder tmp;
    const QString p = tmp.file("1.PGM");
    rewriteInPlace(p, {5, 3}, kFirstTime);
    FileMemo<std::vector<int>> memo;
    const auto value = [&] { return memo.valueOf(p, [&] { return ids(p); }); };
    EXPECT_EQ(value(), (std::vector<int>{5, 3}));
    {
        UnitOfWork unit;
        RecordFile<Rec>(p).append(rec(8));
        EXPECT_EQ(value(), (std::vector<int>{5, 3, 8}));
        // undone
    }
    EXPECT_EQ(value(), (std::vector<int>{5, 3}));
}

// Each key's value is kept apart, and all of a file's are found again once the
// file changed; a file that cannot be kept gets no value, nothing computed.
TEST(KeyedFileMemo, AKeysValueIsKeptOnlyWhileTheFileIsAsItWasRead)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
        int computedInAll; // of the two keys asked twice before the change and twice after
        bool keptAfter;    // whether a value is given after the change
    };
    const std::vector<Case> cases = {
        {"unchanged", [](const QString&) {}, 2, true},
        {"rewritten in place, same size", [](const QString& p) { rewriteInPlace(p, {5, 7, 7}, kFirstTime + 1); }, 4,
         true},
        {"replaced, same size and time", [](const QString& p) { replaceByRename(p, {3, 3, 7}, kFirstTime); }, 4, true},
        {"removed", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }, 2, false},
        {"rewritten just now", [](const QString& p) { writeRecords(p, std::vector<Rec>{rec(7), rec(3), rec(6)}); }, 6,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString p = tmp.file("REGISTRO.DAT");
        rewriteInPlace(p, {5, 3, 7}, kFirstTime);
        KeyedFileMemo<int, std::size_t> memo;
        int computed = 0;
        const auto value = [&](int id) {
            return memo.valueOf(p, id, [&] {
                ++computed;
                return RecordFile<Rec>(p).findAll(0, id).size();
            });
        };
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(value(3), std::optional<std::size_t>(1));
            EXPECT_EQ(value(7), std::optional<std::size_t>(1));
        }
        EXPECT_EQ(computed, 2) << "each key kept while the file stands still";

        c.change(p);
        for (int round = 0; round < 2; ++round) {
            for (int id : {3, 7}) {
                const auto now = [&]() -> std::optional<std::size_t> {
                    if (!c.keptAfter)
                        return std::nullopt;
                    const std::vector<int> all = ids(p);
                    return static_cast<std::size_t>(std::count(all.begin(), all.end(), id));
                };
                EXPECT_EQ(value(id), now()) << id;
            }
        }
        EXPECT_EQ(computed, c.computedInAll);
    }
}

TEST(KeyedFileMemo, InsideAUnitThatChangedTheFileNothingIsGiven)
{
    TempFolder tmp;
    const QString p = tmp.file("REGISTRO.DAT");
    rewriteInPlace(p, {5, 3}, kFirstTime);
    KeyedFileMemo<int, std::vector<int>> memo;
    const auto value = [&] { return memo.valueOf(p, 0, [&] { return ids(p); }); };
    EXPECT_EQ(value(), (std::vector<int>{5, 3}));
    {
        UnitOfWork unit;
        RecordFile<Rec>(p).append(rec(8));
        EXPECT_EQ(value(), std::nullopt);
        // undone
    }
    EXPECT_EQ(value(), (std::vector<int>{5, 3}));
}

// A folder's listing serves the next pass over it only while no entry was made,
// removed or renamed in it since, and not when it was changed in these very
// moments: each pass answers as a listing made then would.
TEST(FolderNames, AListingServesTheNextPassOnlyWhileTheFolderStandsAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> change;
        bool listedAgain;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](const TempFolder&) {}, false},
        {"a file made", [](const TempFolder& t) { writeBytesFile(t.file("8.PGM"), "x"); }, true},
        {"a file removed", [](const TempFolder& t) { ASSERT_TRUE(QFile::remove(t.file("7.pgm"))); }, true},
        {"a file renamed in another case",
         [](const TempFolder& t) { ASSERT_TRUE(QFile::rename(t.file("7.pgm"), t.file("7.PGM"))); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        writeBytesFile(tmp.file("7.pgm"), "x");
        const QString cartella = QDir(tmp.path()).path();
        const auto answers = [&] {
            const FolderNames nomi(cartella);
            return QStringList{nomi.path(QStringLiteral("7.PGM")), nomi.path(QStringLiteral("8.PGM"))};
        };
        setModified(cartella, kFirstTime);
        resetIoStats();
        const QStringList first = answers();
        EXPECT_EQ(answers(), first);
        // one that lists at its first miss takes the listing at its first look-up
        const FolderNames onFirstMiss(cartella, FolderNames::Listing::OnFirstMiss);
        EXPECT_EQ(onFirstMiss.path(QStringLiteral("7.PGM")), first[0]);
        EXPECT_TRUE(onFirstMiss.listed());
        EXPECT_EQ(onFirstMiss.path(QStringLiteral("8.PGM")), first[1]);
        EXPECT_EQ(ioStats().listingsPerFolder[cartella], 1);

        c.change(tmp);
        const QStringList now = answers();
        EXPECT_EQ(ioStats().listingsPerFolder[cartella], c.listedAgain ? 2 : 1);
        const FolderNames afterChange(cartella, FolderNames::Listing::OnFirstMiss);
        EXPECT_EQ(afterChange.path(QStringLiteral("7.PGM")), now[0]);
        EXPECT_EQ(afterChange.listed(), !c.listedAgain);
        EXPECT_EQ(now.join('|').toStdString(), QStringList({QFileInfo::exists(tmp.file("7.PGM")) ? tmp.file("7.PGM")
                                                            : QFileInfo::exists(tmp.file("7.pgm")) ? tmp.file("7.pgm")
                                                                                                  : QString(),
                                                            QFileInfo::exists(tmp.file("8.PGM")) ? tmp.file("8.PGM") : QString()})
                                                   .join('|')
                                                   .toStdString());
        // changed in these very moments: listed every time
        EXPECT_EQ(answers(), now);
        if (c.listedAgain)
            EXPECT_EQ(ioStats().listingsPerFolder[cartella], 3);
    }
}

// Records gathered in runs are written in their order whatever the runs they
// fill: none, a run and a record more, the last ones given back, and a tail
// turned round across the runs' borders.
TEST(RecordFile, RecordsGatheredInRunsAreWrittenInTheirOrder)
{
    TempFolder tmp;
    const QString p = tmp.file("RUNS.DAT");
    constexpr int kPerRun = static_cast<int>(RecordRuns<Rec>::kPerRun);
    const struct {
        int appended;
        int dropped;
        int reversedFrom; // -1: none
    } cases[] = {{0, 0, -1},          {1, 1, -1},
                 {kPerRun, 0, -1},    {kPerRun + 1, 0, -1},
                 {2 * kPerRun + 3, 4, -1}, {0, 0, 0},
                 {1, 0, 0},           {2 * kPerRun + 3, 0, kPerRun - 2},
                 {kPerRun + 2, 0, 0}, {5, 0, 5}};
    for (const auto& c : cases) {
        RecordRuns<Rec> runs;
        std::vector<int> expected;
        for (int i = 0; i < c.appended; ++i) {
            runs.append() = rec(i + 1);
            expected.push_back(i + 1);
        }
        for (int i = 0; i < c.dropped; ++i) {
            runs.dropLast();
            expected.pop_back();
        }
        if (c.reversedFrom >= 0) {
            runs.reverseFrom(static_cast<std::size_t>(c.reversedFrom));
            std::reverse(expected.begin() + c.reversedFrom, expected.end());
        }
        writeRecordRuns(p, runs);
        EXPECT_EQ(runs.size(), expected.size()) << c.appended;
        EXPECT_EQ(ids(p), expected) << c.appended << " appended, " << c.dropped << " dropped, turned from "
                                    << c.reversedFrom;
        if (!expected.empty())
            EXPECT_EQ(runs[expected.size() - 1].id, expected.back());
    }
}

namespace {

// What reading the first record of a file gave: its id, none, or the error's detail.
std::string primo(const std::function<std::optional<Rec>()>& leggi)
{
    try {
        const std::optional<Rec> r = leggi();
        return r ? std::to_string(r->id) : "none";
    } catch (const FileError& e) {
        return "error: " + e.detail().toStdString();
    }
}

std::vector<Rec> recs(int n)
{
    std::vector<Rec> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(rec(i));
    return out;
}

} // namespace

// The first record of many small files gives what a RecordFile gives, whatever
// the file: few records or more than one read takes, empty, missing, in another
// letter case, damaged, a folder, or changed by the open unit and not yet written.
TEST(SmallRecordFiles, TheFirstRecordIsWhatARecordFileReads)
{
    const struct {
        const char* name;
        std::function<void(const QString& folder)> prepare;
        std::string expected;
    } cases[] = {
        {"one record", [](const QString& d) { writeRecords(joinPath(d, QStringLiteral("1.CDF")), std::vector<Rec>{rec(7)}); }, "7"},
        {"several", [](const QString& d) { writeRecords(joinPath(d, QStringLiteral("1.CDF")), std::vector<Rec>{rec(4), rec(5)}); }, "4"},
        {"64 KB", [](const QString& d) { writeRecords(joinPath(d, QStringLiteral("1.CDF")), recs(8192)); }, "1"},
        {"over 64 KB", [](const QString& d) { writeRecords(joinPath(d, QStringLiteral("1.CDF")), recs(8193)); }, "1"},
        {"empty", [](const QString& d) { writeBytesFile(joinPath(d, QStringLiteral("1.CDF")), QByteArray()); }, "none"},
        {"missing", [](const QString&) {}, "none"},
        {"another case", [](const QString& d) { writeRecords(joinPath(d, QStringLiteral("1.cdf")), std::vector<Rec>{rec(9)}); }, "9"},
        {"damaged", [](const QString& d) { writeBytesFile(joinPath(d, QStringLiteral("1.CDF")), QByteArray(13, 'x')); },
         "error: IL FILE %1 È DANNEGGIATO: LA SUA LUNGHEZZA (13 BYTE) NON È UN MULTIPLO DEL RECORD DI 8 BYTE"},
        {"a folder", [](const QString& d) { QDir().mkpath(joinPath(d, QStringLiteral("1.CDF"))); },
         "error: IL PERCORSO %1 È UNA CARTELLA, NON UN FILE DI DATI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString folder = tmp.file("DATI");
        QDir().mkpath(folder);
        c.prepare(folder);
        const QString path = joinPath(folder, QStringLiteral("1.CDF"));
        const std::string expected = QString::fromStdString(c.expected).arg(path).toStdString();
        EXPECT_EQ(primo([&] {
                      RecordFile<Rec> f(path, RecordFileBase::IfMissing::ReadEmpty);
                      return f.count() > 0 ? std::optional<Rec>(f.read(0)) : std::nullopt;
                  }),
                  expected)
            << "a RecordFile reads it so";
        SmallRecordFiles files;
        EXPECT_EQ(primo([&] { return files.first<Rec>(folder, "1.CDF"); }), expected);
    }
}

// One reader serves one folder after another, and inside a unit sees the unit's changes.
TEST(SmallRecordFiles, ReadsTheFolderAskedAndTheUnitsChanges)
{
    TempFolder tmp;
    QDir().mkpath(tmp.file("A"));
    QDir().mkpath(tmp.file("B"));
    writeRecords(tmp.file("A/1.CDF"), std::vector<Rec>{rec(1)});
    writeRecords(tmp.file("B/1.CDF"), std::vector<Rec>{rec(2)});
    SmallRecordFiles files;
    EXPECT_EQ(files.first<Rec>(tmp.file("A"), "1.CDF")->id, 1);
    EXPECT_EQ(files.first<Rec>(tmp.file("B"), "1.CDF")->id, 2);
    UnitOfWork unit;
    writeRecords(tmp.file("B/1.CDF"), std::vector<Rec>{rec(3)});
    EXPECT_EQ(files.first<Rec>(tmp.file("B"), "1.CDF")->id, 3);
    EXPECT_EQ(ids(tmp.file("B/1.CDF")), (std::vector<int>{3}));
}

// A small file is read whole in one read; a larger one, or one a unit holds, is
// left to RecordFile, and never given cut short.
TEST(SmallRecordFiles, ASmallFileIsReadWholeAndNoOtherIsGivenCutShort)
{
    const struct {
        const char* name;
        int records; // -1: none written
        bool inUnit;
        SmallRead expected;
    } cases[] = {
        {"a few records", 5, false, SmallRead::Read},
        {"64 KB", 8192, false, SmallRead::Read},
        {"over 64 KB", 8193, false, SmallRead::Elsewise},
        {"empty", 0, false, SmallRead::Read},
        {"missing", -1, false, SmallRead::Missing},
        {"inside a unit", 5, true, SmallRead::Elsewise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString path = tmp.file("1.DTT");
        if (c.records >= 0)
            writeRecords(path, recs(c.records));
        std::optional<UnitOfWork> unit;
        if (c.inUnit)
            unit.emplace();
        std::vector<Rec> read = recs(3); // what the memory held before
        ASSERT_EQ(readSmallRecords(path, read), c.expected);
        if (c.expected == SmallRead::Read) {
            ASSERT_EQ(read.size(), static_cast<std::size_t>(c.records));
            EXPECT_TRUE(std::equal(read.begin(), read.end(), recs(c.records).begin(),
                                   [](const Rec& a, const Rec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
        }
    }
}
