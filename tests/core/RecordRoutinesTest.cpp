// The shared record routines: sorted inserts, finds and searches, deletions, the
// stock update, and the small builders of work files and text lists.

#include "core/UGLOBALI.h"

#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using files::joinPath;

namespace {

using Ids = std::vector<std::int32_t>;

// Reads the whole file through the record layer and gives the ids in the order they lie on disk.
// Nothing is sorted here, so a comparison with an Ids list checks the place of each record as well
// as which records are there.
template <class R>
Ids idsOf(const QString& path)
{
    Ids out;
    for (const R& r : files::readRecords<R>(path))
        out.push_back(dati::idOf(r));
    return out;
}

// The tests build their TempFolder before they pass one of the CARTELLA_ folders here. The name is
// taken as Latin-1, which is enough for the plain ASCII file names used in these tests.
QString fileIn(const QString& folder, const char* name)
{
    return joinPath(folder, QString::fromLatin1(name));
}

// The size is passed explicitly, so a zero byte in the data does not end the string. That matters
// where whole binary records or lists with accented bytes are compared.
std::string bytesOf(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The first text field of a record: its stored length tells trimmed from padded.
template <class R>
std::size_t firstTextLength(R r)
{
    // The optional tells "no field met yet" from "first field of length 0": an empty first text
    // still counts as the first, and later fields do not replace it. The dereference at the end
    // needs a record type with at least one text field. The record is taken by value because the
    // visitor receives its texts by non-const reference.
    std::optional<std::size_t> length;
    forEachText(r, [&](auto& s) {
        if (!length)
            length = s.length();
    });
    return *length;
}

} // namespace

// --- sorted inserts ------------------------------------------------------------

namespace {

// One sorted insert seen through its buffer: the routine, and how to seed its file.
struct InsertRoutine {
    // Shown in the trace together with the case name, since one loop runs every routine against
    // every case.
    const char* name;
    // Writes a file that holds the given ids in the given order, without sorting them, so a case
    // can put its highest id before the last record.
    std::function<void(const QString& path, const Ids& ids)> seed;
    std::function<std::int32_t(const QString& path, std::int32_t id)> insert; // the id left in the buffer
    // Reads the ids back with the record type of this routine; the type itself is hidden behind
    // the std::function, which lets routines on different record types share one table.
    std::function<Ids(const QString& path)> ids;
};

// Builds the seeding function for one record type. The vector is made inside the lambda, so each
// call writes a fresh file, and an empty id list still writes one: an empty file, which is a
// different case from a missing one.
template <class R>
std::function<void(const QString&, const Ids&)> seeder()
{
    return [](const QString& path, const Ids& ids) {
        std::vector<R> records;
        for (std::int32_t id : ids)
            records.push_back(record<R>(id));
        files::writeRecords(path, records);
    };
}

std::vector<InsertRoutine> insertRoutines()
{
    // The four routines share one pattern: fill a global buffer, call the insert, read the id back
    // from the same buffer. The insert reports its new id only through that buffer, so each lambda
    // must fill it again before the call; what an earlier case left there would otherwise be
    // inserted.
    return {
        {"INSERISCI_PER_CODICE", seeder<REC_ARTICOLO>(),
         [](const QString& p, std::int32_t id) {
             // The code ZZZ is meant to sort after the seeded records. The same test can then
             // expect the new id at the end of the list for every routine, whatever key that
             // routine orders by.
             ARTICOLO_NUOVO = articolo(id, QStringLiteral("ZZZ"));
             INSERISCI_PER_CODICE(p);
             return ARTICOLO_NUOVO.ID;
         },
         idsOf<REC_ARTICOLO>},
        {"INSERISCI_PER_DATA", seeder<REC_ARTICOLO>(),
         [](const QString& p, std::int32_t id) {
             ARTICOLO_NUOVO = articolo(id, QStringLiteral("ZZZ"));
             // This routine orders by date, so ZZZ alone would not decide the place; the late date
             // is what sends the record to the end.
             ARTICOLO_NUOVO.DATA = 99999;
             INSERISCI_PER_DATA(p);
             return ARTICOLO_NUOVO.ID;
         },
         idsOf<REC_ARTICOLO>},
        {"INSERISCI_DITTA", seeder<REC_DITTA>(),
         [](const QString& p, std::int32_t id) {
             NUOVA_DITTA = ditta(id, QStringLiteral("ZZZ"));
             INSERISCI_DITTA(p);
             return NUOVA_DITTA.ID;
         },
         idsOf<REC_DITTA>},
        {"INSERISCI_TABELLA", seeder<REC_TABELLA>(),
         [](const QString& p, std::int32_t id) {
             TABELLA = tabella(id, QStringLiteral("ZZZ"));
             // Kind 1 orders by the first text, the one set to ZZZ just above.
             INSERISCI_TABELLA(1, p);
             return TABELLA.ID;
         },
         idsOf<REC_TABELLA>},
    };
}

} // namespace

// The search that tries the last records first finds, for every key and range,
// the place a bisection finds: among the last records, before them, past them all.
TEST(SortedSearch, ThePlaceLookedForNearTheEndIsTheBisectionsWhereverItIs)
{
    // Compares two searches with each other instead of with a table of expected places: the plain
    // bisection is the reference, and the search from the end must agree with it for each range
    // and each day, both inside a unit of work and outside one.
    TempFolder tmp;
    const QString percorso = tmp.file("MOV.DAT");
    std::vector<REC_ARTICOLO> movimenti;
    for (int i = 0; i < 300; ++i) {
        REC_ARTICOLO m = articolo(i + 1, QStringLiteral("X"), QStringLiteral("L"));
        // Integer division gives three equal dates in a row: records 0 to 2 are day 0, records 297
        // to 299 are day 99. Runs of equal dates make the first match differ from just any match.
        m.DATA = i / 3; // three movements a day
        movimenti.push_back(m);
    }
    files::writeRecords(percorso, movimenti);
    // The whole file, a stretch at the start, the tail, a single record and an empty range. In [0,
    // 40) the last record is number 39, of day 13, so the later days have no match within the
    // range and the two searches must also agree on that answer.
    const std::pair<std::int64_t, std::int64_t> intervalli[] = {{0, 300}, {0, 40}, {250, 300}, {120, 121}, {7, 7}};
    for (const bool nellaUnita : {false, true}) {
        for (const auto& [da, a] : intervalli) {
            // Starts before the first day and ends after the last. The half days fall between two
            // dates: for 10.5 the first match in the whole file is record 33, the first of day 11.
            for (double giorno = -1; giorno <= 101; giorno += 0.5) {
                SCOPED_TRACE(QStringLiteral("unit %1, [%2, %3), day %4").arg(nellaUnita).arg(da).arg(a).arg(giorno).toStdString());
                // Declared before the RecordFile, so the file is opened inside the unit and closed
                // before the unit ends, as locals are destroyed in reverse order. The unit is
                // never committed, as nothing is written.
                std::optional<files::UnitOfWork> unita;
                if (nellaUnita)
                    unita.emplace();
                const files::RecordFile<REC_ARTICOLO> f(percorso);
                // False for the earlier records and true from some point on, because the file is
                // in date order. A bisection needs a test of this shape; with one that switched
                // back and forth the two searches could rightly differ.
                const auto dopo = [giorno](const REC_ARTICOLO& r) { return r.DATA >= giorno; };
                EXPECT_EQ(dati::primoDopoVersoLaFine(f, da, a, dopo), dati::primoDopo(f, da, a, dopo));
            }
        }
    }
}

// Checks the id rule shared by the sorted inserts. Id 0 asks for a number, any other id is stored
// as it is, even when a record with that id exists already.
TEST(SortedInsert, IdZeroBecomesTheHighestIdPlusOneAndAGivenIdIsKept)
{
    struct Case {
        const char* name;
        std::optional<Ids> existing; // nothing: the file is missing
        std::int32_t id;
        std::int32_t expected;
    };
    // In {5, 2} the last id would suggest 3 and the highest gives 6, which shows that the whole
    // file counts. With only -3 in the file the new id is 1, not -2: the numbering never starts
    // below 1.
    const Case cases[] = {
        {"missing file", std::nullopt, 0, 1},
        {"empty file", Ids{}, 0, 1},
        {"highest not last", Ids{5, 2}, 0, 6},
        {"only negative ids", Ids{-3}, 0, 1},
        {"id set by the caller", Ids{5, 2}, 42, 42},
        {"id set equal to an existing one", Ids{5, 2}, 2, 2},
    };
    for (const InsertRoutine& routine : insertRoutines()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(routine.name) + ": " + c.name);
            // A new folder for each case, so neither the file nor a marker of the case before can
            // influence this one.
            TempFolder tmp;
            const QString path = tmp.file("FILE.DAT");
            // Without a list nothing is written and the insert meets a missing file; with an empty
            // list it meets a file of zero length. Both have to give id 1.
            if (c.existing)
                routine.seed(path, *c.existing);
            EXPECT_EQ(routine.insert(path, c.id), c.expected);
            // A missing file and an empty one are expected to end up the same: a file that holds
            // just the new record.
            Ids expectedIds = c.existing.value_or(Ids{});
            expectedIds.push_back(c.expected); // "ZZZ" and a late date go last
            EXPECT_EQ(routine.ids(path), expectedIds);
            // The marker of a file is its path with a dollar sign added. The insert must have
            // removed its own by the time it returns.
            EXPECT_FALSE(files::fileExists(path + QLatin1Char('$'))) << "marker left behind";
        }
    }
}

// The insert fills the texts of the buffer itself, not just those of the stored copy. BIONDA has 6
// characters and gets 14 blanks, which makes the 20 of the code field, and the description, never
// set by the test, is stored at its full 250.
TEST(SortedInsert, InsertBufferIsStoredFilledWithBlanks)
{
    TempFolder tmp;
    const QString path = tmp.file("CODIFICHE.TAB");
    ARTICOLO_NUOVO = dati::nuovo<REC_ARTICOLO>();
    ARTICOLO_NUOVO.CODICE = QStringLiteral("BIONDA");
    INSERISCI_PER_CODICE(path);
    EXPECT_EQ(ARTICOLO_NUOVO.CODICE.bytes(), std::string("BIONDA") + std::string(14, ' '));
    const auto stored = files::readRecords<REC_ARTICOLO>(path);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].CODICE.bytes(), ARTICOLO_NUOVO.CODICE.bytes());
    EXPECT_EQ(stored[0].DESCRIZIONE.length(), 250u);
}

// Shows the key of the article file: code filled with blanks, then lot, compared as bytes with no
// folding of letters. Equal keys keep the order in which they were inserted.
TEST(SortedInsert, ArticlesOrderByPaddedCodeThenLotByteByByte)
{
    TempFolder tmp;
    const QString path = tmp.file("CODIFICHE.TAB");
    const std::pair<QString, QString> inserted[] = {
        {"B", ""}, {"À", ""}, {"Z", ""}, {"A", "L2"}, {"AB", ""}, {"A", "L1"}, {"a", ""}, {"A", "L1"},
    };
    for (const auto& [codice, lotto] : inserted) {
        // Id 0 lets each insert number its record from the highest id, so the ids 1 to 8 are the
        // positions in the list above. The expected ids can be read as "6th inserted, 8th
        // inserted, 4th" and so on.
        ARTICOLO_NUOVO = articolo(0, codice, lotto);
        INSERISCI_PER_CODICE(path);
    }
    // "A" + blanks before "AB"; capitals before small letters; the accented letter (0xC0)
    // after "Z" and "a"; the second A/L1 after the first.
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{6, 8, 4, 5, 1, 3, 7, 2}));
}

// Party names, unlike article codes, are compared with small letters taken as capitals. Compared
// byte by byte, ABD would come before abc and BIRRA before Birra; the expected list has both pairs
// the other way round.
TEST(SortedInsert, PartyNamesCompareWithLettersAToZAsCapitals)
{
    TempFolder tmp;
    const QString path = fileIn(CARTELLA_DITTE, "DITTE.DAT");
    for (const QString& nome : {QStringLiteral("ABD"), QStringLiteral("abc"), QStringLiteral("Àlfa"),
                                QStringLiteral("zeta"), QStringLiteral("Birra"), QStringLiteral("BIRRA"),
                                QStringLiteral("àlfa")}) {
        NUOVA_DITTA = ditta(0, nome);
        INSERISCI_DITTA(path);
    }
    // abc < ABD; Birra and BIRRA compare equal, so the later one goes after; names that
    // begin with an accented letter follow every name that begins with a letter a to z.
    const auto ditte = files::readRecords<REC_DITTA>(path);
    // The names are trimmed before they are compared, since the stored ones are filled with blanks
    // to the width of the field.
    QStringList nomi;
    for (const REC_DITTA& d : ditte)
        nomi << dati::trimmed(d).RAGSOC.text();
    EXPECT_EQ(nomi, (QStringList{"abc", "ABD", "Birra", "BIRRA", "zeta", "Àlfa", "àlfa"}));
}

// The kind passed to INSERISCI_TABELLA chooses the text that orders the file. Each case starts
// with no file and lets the insert number the rows, so the expected ids are again positions in the
// list of rows.
TEST(SortedInsert, TableRowsOrderByTheTextOfTheirKindAndEqualKeysKeepInsertionOrder)
{
    struct Case {
        const char* name;
        int tipo;
        std::vector<std::pair<QString, QString>> rows; // STR200, STR240, inserted in this order
        Ids expected;
    };
    // Kind 1 puts the small-letter iva after the three IVA22, so letters are not folded here. In
    // kind 2 the row "Alfa " stands next to Alfa and before Zeta, because a trailing blank makes
    // no difference once the text is filled, and the accented initial comes after Z. Kind 3 leaves
    // B, A, C as they came.
    const Case cases[] = {
        {"kind 1: first text",
         1,
         {{"IVA22", "primo"}, {"IVA10", "x"}, {"IVA22", "secondo"}, {"iva", "x"}, {"IVA22", "terzo"}},
         {2, 1, 3, 5, 4}},
        {"kind 2: second text",
         2,
         {{"1", "Zeta"}, {"2", "Alfa"}, {"3", "Zeta"}, {"4", "Èpsilon"}, {"5", "Alfa "}},
         {2, 5, 1, 3, 4}},
        {"any other kind appends", 3, {{"B", "B"}, {"A", "A"}, {"C", "C"}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString path = fileIn(CARTELLA_DATI_GEN, "IVA.TAB");
        for (const auto& [s200, s240] : c.rows) {
            // The buffer is filled anew for each row: the insert leaves its id there, and a row
            // that kept the id of the one before would be stored under that id instead of the
            // next.
            TABELLA = tabella(0, s200, s240);
            INSERISCI_TABELLA(c.tipo, path);
        }
        EXPECT_EQ(idsOf<REC_TABELLA>(path), c.expected);
    }
}

// A movement goes after those of the same date already there. The six inserts end as 44000 (ids 2
// and 6), 45000 (1 and 3), 45000.05 (5) and 46000 (4), so within a date the ids rise in the order
// of writing.
TEST(SortedInsert, MovementsOfTheSameDateKeepTheOrderTheyWereWritten)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    // Dates compare exactly: 45000.05 follows every movement of 45000.
    for (double data : {45000.0, 44000.0, 45000.0, 46000.0, 45000.05, 44000.0}) {
        ARTICOLO_NUOVO = articolo(0, QStringLiteral("BIONDA"));
        ARTICOLO_NUOVO.DATA = data;
        INSERISCI_PER_DATA(path);
    }
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{2, 6, 1, 3, 5, 4}));
}

// A load of a day goes after that day's loads and before its first unload (an
// unload within a tenth of a day counts as of that day), else before the first
// movement of a later day; a journal out of date order is read whole for it.
TEST(SortedInsert, ALoadGoesAfterTheLoadsOfItsDayAndBeforeItsFirstUnload)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<double, char>> giornale; // date and direction, ids 1, 2, ...
        double data;
        // The index the new movement has in the file after the insert, counted from 0.
        std::size_t posto;
    };
    // In the first case the load of day 20 lands at index 2, right before the unload, although
    // another load of the same day stands behind that unload: the first unload decides. In the
    // last one the journal starts with day 30, already later than 20, so the place is 0 even
    // though an unload of day 20 follows.
    const Caso casi[] = {
        {"between the loads and the first unload of its day",
         {{10, 'C'}, {20, 'C'}, {20, 'S'}, {20, 'C'}, {30, 'C'}}, 20, 2},
        {"a day without unloads: before the next day", {{10, 'C'}, {20, 'C'}, {30, 'S'}}, 20, 2},
        {"a day of its own: before the later day", {{10, 'S'}, {30, 'C'}}, 20, 1},
        {"later than every movement: appended", {{10, 'S'}, {20, 'S'}}, 25, 2},
        {"an unload a twentieth of a day later is of its day", {{10, 'C'}, {20.05, 'S'}}, 20, 1},
        {"an empty journal", {}, 20, 0},
        {"out of date order", {{30, 'C'}, {10, 'C'}, {20, 'S'}}, 20, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder tmp;
        const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
        std::vector<REC_ARTICOLO> movimenti;
        for (const auto& [data, verso] : c.giornale) {
            movimenti.push_back(articolo(static_cast<std::int32_t>(movimenti.size()) + 1, QStringLiteral("BIONDA"),
                                         [&](REC_ARTICOLO& r) {
                                             r.DATA = data;
                                             // In a movement this field carries the direction: C
                                             // for a load and S for an unload. The insert must
                                             // tell the two apart to stop at the first unload of
                                             // the day.
                                             r.EAN13 = verso == 'C' ? "C" : "S";
                                         }));
        }
        files::writeRecords(path, movimenti);
        // This routine returns the record it wrote, with its number, rather than leaving it in a
        // global buffer. Id 0 asks for the next number, which is one more than the count of
        // movements because the journal numbers them from 1.
        const REC_ARTICOLO scritto = dati::INSERISCI_CARICO(
            path, articolo(0, QStringLiteral("MALTO"), [&](REC_ARTICOLO& r) { r.DATA = c.data; }));
        const std::int32_t nuovo = static_cast<std::int32_t>(c.giornale.size()) + 1;
        EXPECT_EQ(scritto.ID, nuovo);
        const Ids ids = idsOf<REC_ARTICOLO>(path);
        // An assertion that stops the test, because the next line indexes the list: with no record
        // added, the place after the last one would be out of range.
        ASSERT_EQ(ids.size(), c.giornale.size() + 1);
        EXPECT_EQ(ids[c.posto], nuovo);
    }
}

// What the routines keep of a file (its highest id, last date, order) is used only
// while the file is as they left it: a record another workstation wrote since is
// seen, and a new movement goes where a scan of the whole file puts it, before
// the first movement of a later date, in order or not.
TEST(SortedInsert, FactsKeptOfAFileYieldToAnotherWritersChangeAndToAFileOutOfOrder)
{
    struct Caso {
        const char* nome;
        std::vector<double> dopo; // the movements as the other workstation leaves them: ids 1, 2, ..., 9 last
        double nuova;
        std::size_t posto;        // where the new movement goes
    };
    // The ids left by the other workstation are 1 to 4 and 9, so the new one must be 10. In the
    // case out of order the first date after 25 is the 40 at index 1; halving the range as if the
    // dates were sorted would end at index 3, before the 30.
    const Caso casi[] = {
        {"in date order, back-dated", {10, 20, 30, 40, 50}, 25, 2},
        {"in date order, of today", {10, 20, 30, 40, 50}, 50, 5},
        {"out of order since", {10, 40, 20, 30, 50}, 25, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder tmp;
        const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
        auto movimenti = [](const std::vector<double>& date) {
            std::vector<REC_ARTICOLO> out;
            for (double data : date) {
                out.push_back(articolo(static_cast<std::int32_t>(out.size()) + 1, QStringLiteral("BIONDA")));
                out.back().DATA = data;
            }
            return out;
        };
        // Four movements and the one inserted next make five, and each of the other workstation's
        // versions also has five. The file has the same length before and after, so its size alone
        // would not show that somebody else wrote it.
        files::writeRecords(path, movimenti({10, 20, 30, 40}));
        ARTICOLO_NUOVO = articolo(0, QStringLiteral("BIONDA"));
        INSERISCI_PER_DATA(path); // what it learnt of the file is kept now
        std::vector<REC_ARTICOLO> altrui = movimenti(c.dopo);
        // Raises the highest id without making the file longer. An insert that trusted what it had
        // learnt would give 6, the number after its own 5.
        altrui.back().ID = 9;
        files::writeRecords(path, altrui); // another workstation's writing

        ARTICOLO_NUOVO = articolo(0, QStringLiteral("BIONDA"));
        ARTICOLO_NUOVO.DATA = c.nuova;
        INSERISCI_PER_DATA(path);
        const Ids ids = idsOf<REC_ARTICOLO>(path);
        // Stops here when the count is wrong, so the index below stays inside the list.
        ASSERT_EQ(ids.size(), c.dopo.size() + 1);
        EXPECT_EQ(ids[c.posto], 10) << "placed and numbered after the other workstation's";
    }
}

namespace {

// Movements of the dates given, numbered 1, 2, ... but for the last, which takes
// `ultimoId` when given.
std::vector<REC_ARTICOLO> movimentiDatati(const std::vector<double>& date, std::int32_t ultimoId = 0)
{
    std::vector<REC_ARTICOLO> out;
    for (double data : date) {
        out.push_back(articolo(static_cast<std::int32_t>(out.size()) + 1, QStringLiteral("BIONDA")));
        out.back().DATA = data;
    }
    // Id 0 means that the last movement keeps its running number. The test for an empty list is
    // needed because back() on an empty vector is undefined.
    if (ultimoId != 0 && !out.empty())
        out.back().ID = ultimoId;
    return out;
}

// Switches this process to another workstation on the same data folder: its own
// temporary folder, so its own facts (the first one's are kept meanwhile).
void postazione(const QString& nome)
{
    // Only the path of the workstation's own facts changes; the journal and the shared facts stay
    // where they are under CARTELLA_BASE. Calling it again with an earlier name goes back to the
    // facts that workstation had saved.
    const QString temp = joinPath(CARTELLA_BASE, nome);
    QDir().mkpath(temp);
    files::setFactsFile(joinPath(temp, QStringLiteral("ARCHIVI.FAT")));
}

// Registers a movement of that date through INSERISCI_PER_DATA: its id.
std::int32_t registraMovimento(const QString& path, double data)
{
    // The whole buffer is set anew, so that the id of the last registration is not taken for one
    // given by the caller. ARTICOLO_NUOVO is left holding the movement just written.
    ARTICOLO_NUOVO = articolo(0, QStringLiteral("BIONDA"));
    ARTICOLO_NUOVO.DATA = data;
    INSERISCI_PER_DATA(path);
    return ARTICOLO_NUOVO.ID;
}

// A journal of 3,000 movements, ten a day from day 1000, with one more
// registered on day 2000 (id 3001), which learnt its facts: its size before it.
qint64 giornaleConosciuto(const QString& path)
{
    std::vector<double> date;
    // Integer division puts ten movements on each day, from 1000 to 1299. Day 2000, registered
    // below, is later than all of them and so is appended.
    for (int i = 0; i < 3000; ++i)
        date.push_back(1000 + i / 10);
    files::writeRecords(path, movimentiDatati(date));
    // Taken before the registration, so it is the length of the 3,000 movements. The tests use it
    // as a yardstick: a scan reads at least this much, while a hundredth of it is worth 30
    // records.
    const qint64 dimensione = QFileInfo(path).size();
    // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that gives one back.
    EXPECT_EQ(registraMovimento(path, 2000), 3001); // the first meeting: a scan
    return dimensione;
}

// Where the shared facts lie: under the data folder, common to all workstations, unlike the facts
// file that postazione sets in a folder of its own.
QString cartellaFatti()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE/FATTI"));
}

// Sorted by name, so two calls can be compared. A folder that does not exist gives an empty list,
// not an error.
QStringList fileDiFatti()
{
    return QDir(cartellaFatti()).entryList({QStringLiteral("*.FAT")}, QDir::Files, QDir::Name);
}

// A facts line with one of its fields (0 the highest id, 1 the last date, 2 in
// order) replaced, its checksum left as it was.
QByteArray conCampo(QByteArray riga, int campo, const QByteArray& valore)
{
    // The line is split at its tabs, and the third part again at its blanks; the chosen field is
    // replaced and both levels are joined as they were. The line must have those three parts and
    // the field asked for, as the indexes are not checked. Since the checksum is not recomputed,
    // it no longer fits the edited facts.
    QList<QByteArray> parti = riga.split('\t');
    QList<QByteArray> fatti = parti[2].split(' ');
    fatti[campo] = valore;
    parti[2] = fatti.join(' ');
    return parti.join('\t');
}

} // namespace

// The facts a workstation leaves of a journal it wrote are for every other, as
// long as the journal is as that workstation left it. A facts file planted or
// left behind is no reason for a wrong answer: one that is stale (the journal
// written since by a program that keeps no facts), edited (a wrong highest id, a
// wrong last date, a journal out of order said in order), cut short or another
// file's is ignored, and the journal scanned: the new movement takes the next id
// and goes before the first movement of a later date, as a scan puts it.
TEST(SharedFacts, APlantedStaleOrDamagedFactsFileNeverGivesAWrongIdOrPlace)
{
    // The journal as found at the end: out of date order, highest id 10, a
    // bisection for the 23rd would place the new movement at 4, a scan at 1.
    const std::vector<double> finale = {10, 40, 20, 22, 24, 50};
    struct Caso {
        const char* nome;
        // Selects how the case starts. When true the journal begins as four movements in date
        // order and the case replaces it afterwards; when false it has its final content from the
        // start and just the facts file is touched. Both ways lead to the same journal before the
        // registration that is tested.
        bool scrittoDopo; // the journal written after the facts, else the facts file damaged
        std::function<void(const QString& path, const QString& fatti)> guasta; // fatti: the journal's facts file
    };
    const Caso casi[] = {
        {"stale: the journal written since by a program that keeps no facts", true,
         [&](const QString& path, const QString&) {
             // The final journal is put together by hand: the six movements of `finale` with 9 as
             // the last id, then one of day 60 with id 10. Being written directly, it leaves the
             // facts file as it was, still speaking of a journal in date order whose highest id is
             // 5.
             auto altrui = movimentiDatati(finale, 9);
             altrui.push_back(movimentiDatati({60}, 10).back());
             files::writeRecords(path, altrui);
         }},
        {"a lower highest id", false,
         [](const QString&, const QString& fatti) { writeBytesFile(fatti, conCampo(readBytes(fatti), 0, "1")); }},
        {"an earlier last date", false,
         [](const QString&, const QString& fatti) { writeBytesFile(fatti, conCampo(readBytes(fatti), 1, "1")); }},
        {"said in order", false,
         [](const QString&, const QString& fatti) { writeBytesFile(fatti, conCampo(readBytes(fatti), 2, "1")); }},
        {"cut short", false,
         [](const QString&, const QString& fatti) {
             // Half of the line is kept, so the facts file exists and has content but is
             // incomplete. This is a different case from the deleted file at the end of the table.
             const QByteArray riga = readBytes(fatti);
             writeBytesFile(fatti, riga.left(riga.size() / 2));
         }},
        {"another journal's", false,
         [](const QString&, const QString& fatti) {
             // Makes a second journal, of another deposit, with seven movements in date order, and
             // registers one more so that a facts file is written for it. Those facts are whole
             // and undamaged; what is wrong with them is the journal they speak of.
             const QString altro = FILE_MOVIMENTI(QStringLiteral("2024"), 10000);
             files::writeRecords(altro, movimentiDatati({10, 20, 30, 40, 50, 60, 70}));
             // The names present before the registration. The facts file of the second journal is
             // then the one not in this list, so the test need not know how these files are named.
             const QStringList prima = fileDiFatti();
             registraMovimento(altro, 80);
             for (const QString& f : fileDiFatti()) {
                 if (!prima.contains(f))
                     writeBytesFile(fatti, readBytes(joinPath(cartellaFatti(), f)));
             }
         }},
        {"none: deleted", false, [](const QString&, const QString& fatti) { QFile::remove(fatti); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder tmp;
        const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
        // A workstation that keeps facts writes the journal last, but for the stale case.
        files::writeRecords(path, c.scrittoDopo ? movimentiDatati({10, 20, 30, 40}) : movimentiDatati(finale, 9));
        // Registering on day 60 makes the facts exist. The number differs because the short
        // journal ends at id 4 and the final one at id 9. Day 60 is later than all the others, so
        // the movement ends up last in both.
        ASSERT_EQ(registraMovimento(path, 60), c.scrittoDopo ? 5 : 10);
        // Exactly one facts file must be there: front() below needs it, and with a second one the
        // case might damage the wrong file.
        ASSERT_EQ(fileDiFatti().size(), 1);
        const QString fatti = joinPath(cartellaFatti(), fileDiFatti().front());
        c.guasta(path, fatti);

        // From here on another workstation is at work, one with no facts of its own on this
        // journal. Without the switch, what this process learnt a moment ago could give the right
        // answer and the damaged file would not be put to the test.
        postazione(QStringLiteral("TEMP_ALTRA"));
        // The highest id is 10 in every case, so the next is 11. Had the planted facts been
        // believed, the lower highest id of 1 would have led to 2 and the stale facts to 6.
        EXPECT_EQ(registraMovimento(path, 23), 11) << "numbered after every movement of the journal";
        const Ids ids = idsOf<REC_ARTICOLO>(path);
        // Seven movements and the new one. With the dates 10, 40, 20, 22, 24, 50, 60 the first one
        // later than 23 is at index 1, which is where the check below looks.
        ASSERT_EQ(ids.size(), 8u);
        EXPECT_EQ(ids[1], 11) << "placed before the first movement of a later date";
    }
}

// Two workstations registering in turn into one journal: each uses the facts the
// other left, and reads nothing of the journal to number and place an append;
// without the shared facts, one scan, and the same outcome.
TEST(SharedFacts, WorkstationsInTurnUseEachOthersFactsWithoutAScan)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    const qint64 dimensione = giornaleConosciuto(path);

    // The journal ends at id 3001 after the preparation, so the first turn must give 3002. The
    // loop raises the expected id together with the turn and leaves it at 3006 for the last
    // registration.
    std::int32_t atteso = 3002;
    for (int turno = 0; turno < 4; ++turno, ++atteso) {
        SCOPED_TRACE(turno);
        // The even turns belong to TEMP_B and the odd ones to the other folder, so each
        // registration follows one made by the other workstation, and its own facts are one
        // movement behind.
        postazione(turno % 2 == 0 ? QStringLiteral("TEMP_B") : QStringLiteral("TEMP_TORVENAL"));
        // Reset after the switch, so that the counters cover the registration alone.
        files::resetIoStats();
        // The dates 2000 to 2003 are never earlier than the last one in the journal, so each
        // movement is an append; one placed further back would have to read the journal to find
        // its place.
        EXPECT_EQ(registraMovimento(path, 2000 + turno), atteso);
        EXPECT_LT(files::ioStats().bytesRead, dimensione / 100) << "no scan of the journal";
        // Stronger than the limit on the bytes: not a single read of the journal itself. What is
        // read in total comes from other files, such as the shared facts.
        EXPECT_EQ(files::ioStats().readsPerFile[path], 0);
    }

    // Takes away the shared facts, leaving each workstation with its own. TEMP_B wrote last in the
    // third turn and the other in the fourth, so what TEMP_B knows is out of date and it has to
    // scan.
    QDir(cartellaFatti()).removeRecursively();
    postazione(QStringLiteral("TEMP_B")); // the other wrote last
    files::resetIoStats();
    EXPECT_EQ(registraMovimento(path, 2010), atteso);
    EXPECT_GE(files::ioStats().bytesRead, dimensione) << "the facts lost: one scan";
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path).back(), atteso);
}

// A movement deleted by id leaves the journal's facts known: the next
// registration reads nothing of the journal to number and place its append, and
// takes the id a scan would give, also when the movement deleted held the
// highest id.
TEST(SharedFacts, ADeletionByIdKeepsTheFactsTrueWithoutAScan)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    const qint64 dimensione = giornaleConosciuto(path);
    // The cases run one after the other on one journal, so their order matters. The first removes
    // 1500, leaves 3001 as the highest and gets 3002; the second removes that 3002, and the
    // highest is 3001 again, so the same number is given a second time.
    const struct {
        const char* nome;
        std::int32_t tolto;
        std::int32_t atteso;
    } casi[] = {
        {"a movement in the middle", 1500, 3002},
        {"the movement of the highest id", 3002, 3002},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        CANCELLA_PER_ID(c.tolto, path);
        // Reset after the deletion, which may read as much as it needs; the limit concerns just
        // the registration that follows.
        files::resetIoStats();
        EXPECT_EQ(registraMovimento(path, 2001), c.atteso);
        EXPECT_LT(files::ioStats().bytesRead, dimensione / 100) << "no scan of the journal";
    }
    // The number given twice is there at the end, on the movement registered last.
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path).back(), 3002);
}

// A change of a journal by a routine that notes no facts, after one that noted
// them in the same unit, voids them: another workstation does not take them for
// the journal's as the unit left it, and scans it.
TEST(SharedFacts, FactsNotedBeforeAnotherChangeOfTheSameUnitAreNotShared)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    files::writeRecords(path, movimentiDatati({10, 20, 30, 40}));
    {
        // The unit groups both changes and is closed by an explicit commit. The RecordFile is
        // declared after it and so is destroyed before it.
        files::UnitOfWork unita;
        ASSERT_EQ(registraMovimento(path, 50), 5); // noted: highest id 5, in date order
        files::RecordFile<REC_ARTICOLO> f(path);
        // Written straight through the record layer, past the routines that keep facts. The dates
        // become 10, 20, 30, 40, 50, 5 and the highest id 9, while the facts noted a moment
        // earlier say 5 and in order.
        f.append(movimentiDatati({5}, 9).back()); // out of date order now
        unita.commit();
    }
    postazione(QStringLiteral("TEMP_ALTRA"));
    // The scan finds 9 as the highest id, hence 10, and places the movement before the 30. With
    // the facts noted in the unit the number would have been 6.
    EXPECT_EQ(registraMovimento(path, 25), 10);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{1, 2, 10, 3, 4, 5, 9}));
}

// The facts of this workstation are a cache: saved without holding anyone up,
// only once the process has given back every marker it held.
TEST(SharedFacts, ThisWorkstationsFactsAreSavedOnceItsMarkersAreReleased)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    // The facts file of this workstation, in its temporary folder; the shared ones that
    // fileDiFatti lists are separate files.
    const QString proprio = joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT"));
    files::writeRecords(path, movimentiDatati({10, 20, 30}));
    {
        // Holds the marker of the journal for the whole inner block, around a registration that
        // works on the same file. The block ends before the last check, so the release of the
        // marker lies between "not saved yet" and "saved".
        BloccoFile blocco(path);
        registraMovimento(path, 40);
        EXPECT_FALSE(QFileInfo::exists(proprio)) << "saved while a marker was held";
        EXPECT_EQ(fileDiFatti().size(), 1) << "the shared facts are written under the marker";
    }
    // The saved facts name the journal they belong to, in the encoding of the file system, so the
    // file name is encoded the same way before it is looked for.
    EXPECT_TRUE(readBytes(proprio).contains(QFile::encodeName(QFileInfo(path).fileName())));
}

// --- finds by id ---------------------------------------------------------------

namespace {

// The checks common to the finds by id. The result is a reference to the global buffer that the
// routine fills: the function reads it again after each call, while a copy would go on showing the
// state before the first one. `trims` says whether the routine trims the record it found.
template <class R>
void expectFindById(bool (*cerca)(std::int32_t, const QString&, std::int32_t&), const R& risultato, bool trims)
{
    TempFolder tmp;
    const QString path = tmp.file("FILE.DAT");

    // A value that no find can return, so an untouched position is recognised. It is set again
    // before the failed find, because the successful one changes it to 2.
    std::int32_t posizione = -5;
    EXPECT_FALSE(cerca(1, path, posizione));
    EXPECT_TRUE(files::fileExists(path)) << "a find creates a missing file";
    EXPECT_EQ(posizione, -5);

    std::vector<R> records;
    // Each text becomes the single letter X, so a trimmed record has a first text of length 1
    // whatever the width of the field.
    for (std::int32_t id : {4, 7, 9})
        records.push_back(record<R>(id, [](R& r) { forEachText(r, [](auto& s) { s.setText(QStringLiteral("X")); }); }));
    files::writeRecords(path, records);

    EXPECT_TRUE(cerca(7, path, posizione));
    EXPECT_TRUE(TROVATO);
    // The position counts from 1: among the ids 4, 7 and 9 the record with id 7 is the second.
    EXPECT_EQ(posizione, 2);
    EXPECT_EQ(dati::idOf(risultato), 7);
    // Where the routine trims, the first text is the bare X; otherwise it has the same length as
    // in the record that was written.
    EXPECT_EQ(firstTextLength(risultato), trims ? 1u : firstTextLength(records[1]));

    posizione = -5;
    EXPECT_FALSE(cerca(99, path, posizione));
    EXPECT_FALSE(TROVATO);
    EXPECT_EQ(posizione, -5) << "a failed find leaves the position untouched";
    EXPECT_EQ(dati::idOf(risultato), 9) << "the buffer holds the last record read";
    EXPECT_EQ(firstTextLength(risultato), firstTextLength(records[2])) << "untrimmed";
}

} // namespace

// Each find is paired with the global buffer it fills, and the pairing matters: the wrong buffer
// would show another routine's result. The inner blocks end each trace before the next begins.
// Only the find on lots is called with `false`, as it hands over the record as stored.
TEST(FindById, FoundRecordAndItsOrdinalOrTheLastRecordReadWithThePositionUntouched)
{
    {
        SCOPED_TRACE("CERCA_ARTICOLO_PER_ID");
        expectFindById<REC_ARTICOLO>(CERCA_ARTICOLO_PER_ID, ARTICOLO, true);
    }
    {
        SCOPED_TRACE("CERCA_DETTAGLIO_PER_ID");
        expectFindById<REC_DETTAGLIO>(CERCA_DETTAGLIO_PER_ID, DETTAGLIO_TROVATO, true);
    }
    {
        SCOPED_TRACE("CERCA_DITTA_PER_ID");
        expectFindById<REC_DITTA>(CERCA_DITTA_PER_ID, DITTA, true);
    }
    {
        SCOPED_TRACE("CERCA_SEDE_PER_ID");
        expectFindById<REC_SEDE>(CERCA_SEDE_PER_ID, SEDE_DITTA, true);
    }
    {
        SCOPED_TRACE("CERCA_DOCUMENTO_PER_ID");
        expectFindById<REC_DOCUMENTO>(CERCA_DOCUMENTO_PER_ID, DOCUMENTO_TROVATO, true);
    }
    {
        SCOPED_TRACE("CERCA_TABELLA_PER_ID");
        expectFindById<REC_TABELLA>(CERCA_TABELLA_PER_ID, TABELLA_TROVATA, true);
    }
    {
        SCOPED_TRACE("CERCA_LOTTO_PER_ID does not trim");
        expectFindById<REC_LOTTO>(CERCA_LOTTO_PER_ID, LOTTO_TROVATO, false);
    }
}

// --- searches by key ------------------------------------------------------------

TEST(CercaArticolo, KindsCompareCodeLotOrNumberTrimmed)
{
    TempFolder tmp;
    const QString path = tmp.file("GIACENZE.DAT");
    std::vector<REC_ARTICOLO> lotti = {
        articolo(1, "BIONDA", "L1"), articolo(2, "BIONDA", ""), articolo(3, "ROSSA", "L2"),
        articolo(4, QStringLiteral("ÀMBRATA"), "L3"),
    };
    // Records 2 and 3 share the number 7, so a search by number shows which one wins: the first in
    // the file.
    lotti[0].NUMERO = 5;
    lotti[1].NUMERO = 7;
    lotti[2].NUMERO = 7;
    files::writeRecords(path, lotti);

    struct Case {
        int tipo;
        QString codice, lotto;
        std::int32_t numero;
        std::int32_t expected; // 0: nothing found
    };
    // Kind 1 compares the code, 2 the code and the lot, 3 the number, 4 the lot, and 5 finds
    // nothing even with a key that fits record 1 in full. An empty lot in the key is a value to
    // match and not a wildcard: kind 2 with BIONDA and no lot gives record 2, not record 1, and so
    // does kind 4.
    const Case cases[] = {
        {1, "BIONDA", "", 0, 1},          {1, "  BIONDA  ", "", 0, 1},     {1, "BIONDA2", "", 0, 0},
        {1, "bionda", "", 0, 0},          {1, QStringLiteral("ÀMBRATA"), "", 0, 4},
        {2, "BIONDA", "", 0, 2},          {2, "BIONDA", "L2", 0, 0},       {2, "ROSSA", " L2 ", 0, 3},
        {3, "", "", 7, 2},                {3, "", "", 8, 0},               {4, "", "L3", 0, 4},
        {4, "", "", 0, 2},                {5, "BIONDA", "L1", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.tipo) + " code '" + c.codice.toStdString() + "' lot '"
                     + c.lotto.toStdString() + "' number " + std::to_string(c.numero));
        REC_ARTICOLO chiave = articolo(0, c.codice, c.lotto);
        chiave.NUMERO = c.numero;
        EXPECT_EQ(CERCA_ARTICOLO(c.tipo, chiave, path), c.expected != 0);
        if (c.expected != 0) {
            EXPECT_EQ(ARTICOLO.ID, c.expected);
            // The length equals the trimmed length only if no blanks are left at the ends,
            // whatever the code found.
            EXPECT_EQ(ARTICOLO.CODICE.length(), ARTICOLO.CODICE.trimmedBytes().size()) << "trimmed";
        }
    }
}

// Kinds 1 and 2 look for a duplicate, so the id in the key is the party being edited and its own
// record does not count: party 1 may keep its fiscal code, while party 5, or a new one with id 0,
// is told that party 1 has it. Kinds 3 and 4 compare the name and the deposit code.
TEST(CercaDitta, KindsMatchFiscalCodeOrVatNumberOfAnotherPartyNameOrDepositCode)
{
    TempFolder tmp;
    const QString path = fileIn(CARTELLA_DITTE, "DITTE.DAT");
    auto party = [](std::int32_t id, const char* nome, const char* cf, const char* piva, std::int32_t deposito) {
        return ditta(id, QString::fromLatin1(nome), [&](REC_DITTA& d) {
            d.CODFIS = cf;
            d.PARIVA = piva;
            d.INTER1 = deposito;
        });
    };
    files::writeRecords(path, std::vector<REC_DITTA>{party(1, "Rossi", "RSSMRA80A01H501U", "01234567890", 0),
                                                     party(2, "Verdi", "VRDLGU70B02F205X", "09876543210", 15),
                                                     party(3, "Deposito", "", "", 7)});
    struct Case {
        const char* name;
        int tipo;
        REC_DITTA chiave;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"own fiscal code of the party being modified", 1, party(1, "", "RSSMRA80A01H501U", "", 0), 0},
        {"fiscal code of another party", 1, party(5, "", "RSSMRA80A01H501U", "", 0), 1},
        {"fiscal code for a new party", 1, party(0, "", "RSSMRA80A01H501U", "", 0), 1},
        {"own VAT number", 2, party(2, "", "", "09876543210", 0), 0},
        {"VAT number of another party", 2, party(1, "", "", "09876543210", 0), 2},
        {"name byte-equal", 3, party(0, "Verdi", "", "", 0), 2},
        {"name in other letters", 3, party(0, "VERDI", "", "", 0), 0},
        {"trimmed keys", 1, [] {
             // Starts from a blank new record and sets one text without filling it up, so the key
             // has another length than a stored field filled with blanks. Finding the party shows
             // that both sides are compared trimmed.
             REC_DITTA d = dati::nuovo<REC_DITTA>();
             d.CODFIS = "VRDLGU70B02F205X";
             return d;
         }(), 2},
        {"trimmed name", 3, [] {
             REC_DITTA d = dati::nuovo<REC_DITTA>();
             d.RAGSOC = "Rossi";
             return d;
         }(), 1},
        {"deposit code", 4, party(0, "", "", "", 7), 3},
        {"unknown deposit code", 4, party(0, "", "", "", 99), 0},
        {"unknown kind", 9, party(0, "Verdi", "", "", 7), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CERCA_DITTA(c.tipo, c.chiave, path), c.expected != 0);
        // The variant in the namespace gives the party back as an optional instead of through
        // DITTA. It has to agree with the global one in every case.
        EXPECT_EQ(dati::CERCA_DITTA(c.tipo, c.chiave, path).has_value(), c.expected != 0);
        if (c.expected != 0) {
            EXPECT_EQ(DITTA.ID, c.expected);
        }
    }
}

TEST(CercaTabella, KindOneComparesTheTrimmedFirstTextKindTwoTheFirstRealWithinOneHundredThousandth)
{
    TempFolder tmp;
    const QString path = fileIn(CARTELLA_DATI_GEN, "CONTI.TAB");
    files::writeRecords(path, std::vector<REC_TABELLA>{tabella(1, "220", "", "", {1.0002}), tabella(2, "22", "", "", {1.00011}),
                                                       tabella(3, "30", "", "", {2.0})});
    struct Case {
        int tipo;
        QString codice;
        double reale;
        std::int32_t expected;
    };
    // The whole text must match: 22 finds record 2 and not the 220 before it, and 2 finds nothing.
    // By value, 2.000009 is 0.000009 away from 2.0 and matches, while 2.0001 is 0.0001 away and
    // does not. For 1.0001 record 1 is passed over, being 0.0001 off, and record 2 with 1.00011 is
    // taken. Kind 3 finds nothing.
    const Case cases[] = {
        {1, "22", 0, 2}, {1, " 22 ", 0, 2}, {1, "220", 0, 1}, {1, "2", 0, 0},
        {2, "", 1.0001, 2}, {2, "", 1.0002, 1}, {2, "", 2.000009, 3}, {2, "", 2.0001, 0},
        {3, "22", 1.0001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.tipo) + " '" + c.codice.toStdString() + "' "
                     + std::to_string(c.reale));
        EXPECT_EQ(CERCA_TABELLA(c.tipo, tabella(0, c.codice, "", "", {c.reale}), path), c.expected != 0);
        if (c.expected != 0) {
            EXPECT_EQ(TABELLA_TROVATA.ID, c.expected);
            EXPECT_EQ(TABELLA_TROVATA.STR240.length(), 0u) << "trimmed";
        }
    }
}

// --- deletions ------------------------------------------------------------------

TEST(DeleteById, RemovesTheRecordAndKeepsTheOthersInOrder)
{
    // Removes the first record, then the last, then the first of the two that remain, and checks
    // each time that the others have closed up in their old order.
    TempFolder tmp;
    const QString path = tmp.file("GIACENZE.DAT");
    files::writeRecords(path, std::vector<REC_ARTICOLO>{articolo(1, "A"), articolo(2, "B"), articolo(3, "C"),
                                                        articolo(4, "D")});
    CANCELLA_PER_ID(1, path);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{2, 3, 4}));
    CANCELLA_PER_ID(4, path);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{2, 3}));
    CANCELLA_PER_ID(2, path);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{3}));
    // Id 2 was the one deleted, yet the buffer holds 3: the record behind it was read as well,
    // after the one sought.
    EXPECT_EQ(ARTICOLO_LETTO.ID, 3) << "the read buffer holds the last record read";
    EXPECT_FALSE(files::fileExists(path + QLatin1Char('$')));
}

// A file that loses its last record stays, with length 0, so "exists" and "has records" are
// different questions for whoever reads it later.
TEST(DeleteById, DeletingTheOnlyLineLeavesAnEmptyFile)
{
    TempFolder tmp;
    const QString path = tmp.file("15.DTT");
    files::writeRecords(path, std::vector<REC_DETTAGLIO>{record<REC_DETTAGLIO>(3)});
    CANCELLA_DETTAGLIO_PER_ID(3, path);
    EXPECT_TRUE(files::fileExists(path));
    EXPECT_EQ(files::fileSize(path), 0);
    EXPECT_EQ(DETTAGLIO.ID, 3) << "DETTAGLIO holds the last line read";
}

// A deletion from a file that is not there leaves an empty one behind, and without an error, just
// as a find by id does.
TEST(DeleteById, MissingFileIsCreatedEmpty)
{
    TempFolder tmp;
    const QString path = tmp.file("REGISTRO.DAT");
    CANCELLA_DOCUMENTO_PER_ID(1, path);
    EXPECT_TRUE(files::fileExists(path));
    EXPECT_EQ(files::fileSize(path), 0);
}

TEST(DeleteById, AMissingIdChangesNothingButTheLockIsStillTaken)
{
    struct Deletion {
        const char* name;
        std::size_t recordSize;
        std::function<void(const QString&)> cancella;
    };
    const Deletion deletions[] = {
        {"CANCELLA_PER_ID", sizeof(REC_ARTICOLO), [](const QString& p) { CANCELLA_PER_ID(99, p); }},
        {"CANCELLA_MOVIMENTO", sizeof(REC_ARTICOLO),
         [](const QString& p) { CANCELLA_MOVIMENTO(articolo(0, "NESSUNO"), p); }},
        {"CANCELLA_DETTAGLIO_PER_ID", sizeof(REC_DETTAGLIO), [](const QString& p) { CANCELLA_DETTAGLIO_PER_ID(99, p); }},
        {"CANCELLA_DOCUMENTO_PER_ID", sizeof(REC_DOCUMENTO), [](const QString& p) { CANCELLA_DOCUMENTO_PER_ID(99, p); }},
        {"CANCELLA_TABELLA_PER_ID", sizeof(REC_TABELLA), [](const QString& p) { CANCELLA_TABELLA_PER_ID(99, p); }},
    };
    for (const Deletion& d : deletions) {
        SCOPED_TRACE(d.name);
        TempFolder tmp;
        const QString path = tmp.file("FILE.DAT");
        // Three whole records of the right size for each type, with no meaningful content. No id
        // equals 99 and no code equals NESSUNO, and a single changed byte would show in the
        // comparison at the end.
        writeBytesFile(path, QByteArray(static_cast<qsizetype>(3 * d.recordSize), 'x')); // ids 0x78787878
        const QByteArray before = readBytes(path);
        // A marker left behind: only a routine that takes the lock meets it.
        writeBytesFile(path + QLatin1Char('$'), {});
        // Makes the marker look as if it had been lying there for a long time, as one forgotten by
        // a program that ended without removing it.
        makeOld(path + QLatin1Char('$'));
        MessageScript script;
        // The routine meets the marker, and six messages are answered Ok before the one question
        // is answered Yes. That the question was put shows that the lock is taken even when there
        // is nothing to delete, and afterwards the marker is gone.
        script.answerTimes(6, ui::Button::Ok).answer(ui::Button::Yes);
        d.cancella(path);
        EXPECT_EQ(readBytes(path), before);
        EXPECT_EQ(script.count(ui::MessageKind::Question), 1);
        EXPECT_FALSE(files::fileExists(path + QLatin1Char('$')));
    }
}

// The caller holds the marker of the party file around the deletion, since CANCELLA_DITTA_PER_ID
// does not take it. Calling it without that block would change the file with no protection from
// other workstations.
TEST(DeleteById, PartyDeletionTakesNoLockBecauseItsCallerHoldsIt)
{
    TempFolder tmp;
    const QString path = fileIn(CARTELLA_DITTE, "DITTE.DAT");
    files::writeRecords(path, std::vector<REC_DITTA>{ditta(1, "Rossi"), ditta(2, "Verdi")});
    MessageScript script; // any wait message fails the test
    {
        BloccoFile blocco(path);
        CANCELLA_DITTA_PER_ID(1, path);
    }
    EXPECT_EQ(idsOf<REC_DITTA>(path), (Ids{2}));
    EXPECT_TRUE(script.requests().empty());
}

// --- a folder in place of the file ---------------------------------------------

TEST(RecordRoutines, AFolderInPlaceOfTheFileIsReportedAsAFolderAndNoMarkerIsLeft)
{
    // One example of each family of routine: find, sorted insert, deletion and stock update. Each
    // is given a path where a folder stands, and each must throw the same FileError without
    // changing anything.
    const struct {
        const char* name;
        std::function<void(const QString&)> use;
    } routines[] = {
        {"find by id",
         [](const QString& p) {
             std::int32_t posizione = 0;
             CERCA_ARTICOLO_PER_ID(1, p, posizione);
         }},
        {"sorted insert",
         [](const QString& p) {
             NUOVA_DITTA = ditta(0, "Rossi");
             INSERISCI_DITTA(p);
         }},
        {"delete by id", [](const QString& p) { CANCELLA_PER_ID(1, p); }},
        {"stock update",
         [](const QString& p) {
             MOVIMENTO_GIACENZA = articolo(0, "BIONDA", "L1");
             AGGIORNA_GIACENZA('+', p);
         }},
    };
    for (const auto& r : routines) {
        SCOPED_TRACE(r.name);
        TempFolder tmp;
        const QString path = tmp.file("FILE.DAT");
        // Creates a folder with the very name the routine expects to be a file.
        QDir().mkpath(path);
        MessageScript script; // no wait message either
        try {
            r.use(path);
            // Reached only when the routine returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "the folder was not reported";
        } catch (const files::FileError& e) {
            EXPECT_TRUE(e.isDamaged());
            // The detail must name the path, so that the user can find the folder that is in the
            // way.
            EXPECT_EQ(e.detail(), QStringLiteral("IL PERCORSO %1 È UNA CARTELLA, NON UN FILE DI DATI").arg(path));
        }
        EXPECT_TRUE(files::folderExists(path));
        EXPECT_TRUE(files::listFolder(path).isEmpty());
        // Asks whether anything at all has the marker's name, file or folder. The folder itself
        // must also still be there and still be empty.
        EXPECT_FALSE(QFileInfo::exists(path + QLatin1Char('$')));
        EXPECT_TRUE(script.requests().empty());
    }
}

// A movement removed by its id is sought among those of its date, and in the
// whole journal when it is not there (a journal out of order, a date that moved).
TEST(CancellaMovimento, ByIdTheMovementIsFoundOnItsDayOrElseInTheWholeJournal)
{
    struct Caso {
        const char* nome;
        std::vector<double> date; // ids 1, 2, ...
        std::int32_t id;
        double data;
        bool tolto;
    };
    // In the second case id 4 is on day 30 while day 20 is given: it is not among the movements of
    // that day and is found by going through the whole journal. In the third the dates are 30, 10,
    // 20, so a search that relies on date order may miss day 10; the result has to be the same.
    const Caso casi[] = {
        {"on its day", {10, 20, 20, 30}, 3, 20, true},
        {"given another day", {10, 20, 20, 30}, 4, 20, true},
        {"out of date order", {30, 10, 20}, 2, 10, true},
        {"no such id", {10, 20}, 9, 20, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder tmp;
        const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
        std::vector<REC_ARTICOLO> movimenti;
        Ids attesi;
        for (double data : c.date) {
            const std::int32_t id = static_cast<std::int32_t>(movimenti.size()) + 1;
            movimenti.push_back(articolo(id, QStringLiteral("BIONDA"), [&](REC_ARTICOLO& r) { r.DATA = data; }));
            // Builds the expected list along with the journal: every id but the one to be removed,
            // or all of them when the case expects nothing to go.
            if (!(c.tolto && id == c.id))
                attesi.push_back(id);
        }
        files::writeRecords(path, movimenti);
        EXPECT_EQ(dati::CANCELLA_MOVIMENTO_PER_ID(path, c.id, c.data), c.tolto);
        EXPECT_EQ(idsOf<REC_ARTICOLO>(path), attesi);
        EXPECT_FALSE(files::fileExists(path + QLatin1Char('$')));
    }
}

// The movements of one operation of a day go together; the same operation on
// another day, a missing journal and the other movements stay.
TEST(CancellaMovimento, TheMovementsOfADayThatTheTestTakesGoTogether)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    // The test function here accepts every movement, so the empty answer comes from the missing
    // journal and not from the choice.
    EXPECT_TRUE(dati::CANCELLA_MOVIMENTI_DEL_GIORNO(path, 20, [](const REC_ARTICOLO&) { return true; }).empty());
    EXPECT_FALSE(files::fileExists(path)) << "a missing journal stays missing";

    std::vector<REC_ARTICOLO> movimenti;
    // The movements get the ids 1 to 5. Asked for day 20 and number 1, the routine takes id 2 and
    // also id 4, whose date of 20.05 still counts as that day. Id 3 has another number, and ids 1
    // and 5 are on other days.
    for (const auto& [data, numero] : std::vector<std::pair<double, int>>{{10, 1}, {20, 1}, {20, 2}, {20.05, 1}, {30, 1}})
        movimenti.push_back(record<REC_ARTICOLO>(static_cast<std::int32_t>(movimenti.size()) + 1, [&](REC_ARTICOLO& r) {
            r.DATA = data;
            r.NUMERO = numero;
        }));
    files::writeRecords(path, movimenti);
    const auto tolti = dati::CANCELLA_MOVIMENTI_DEL_GIORNO(path, 20, [](const REC_ARTICOLO& r) { return r.NUMERO == 1; });
    // The removed movements are given back in the order of the file, so the caller can still use
    // their content after they have left the journal.
    ASSERT_EQ(tolti.size(), 2u);
    EXPECT_EQ(tolti[0].ID, 2);
    EXPECT_EQ(tolti[1].ID, 4);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{1, 3, 5}));
    EXPECT_FALSE(files::fileExists(path + QLatin1Char('$')));
}

TEST(CancellaMovimento, RemovesOnlyTheFirstMovementMatchingCodeLotOwnerAndKind)
{
    TempFolder tmp;
    const QString path = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    // The order of the arguments is id, code, lot, reference and kind of movement. Expiry and
    // quantity are passed as 0, since they play no part in this comparison.
    auto movimento = [](std::int32_t id, const char* codice, const char* lotto, std::int32_t riferimento,
                        std::int32_t tipo) {
        return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, 0, [&](REC_ARTICOLO& m) {
            m.ID_RIFERIMENTO = riferimento;
            m.TIPO_MOVIMENTO = tipo;
        });
    };
    files::writeRecords(path, std::vector<REC_ARTICOLO>{
                                  movimento(1, "B", "L1", 10, 2), movimento(2, "B", "L1", 10, 3),
                                  movimento(3, "B", "L2", 10, 2), movimento(4, "B", "L1", 11, 2),
                                  movimento(5, "B", "L1", 10, 2), movimento(6, "C", "L1", 10, 2)});
    // The key has a blank before the code and one after the lot, so it matches only if both are
    // compared trimmed. Movements 1 and 5 fit; 2 differs in the kind, 3 in the lot, 4 in the
    // reference and 6 in the code.
    const REC_ARTICOLO chiave = movimento(0, " B", "L1 ", 10, 2);
    CANCELLA_MOVIMENTO(chiave, path);
    // Each call removes one movement: the first takes 1, the second takes 5, and the third finds
    // none and changes nothing.
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{2, 3, 4, 5, 6}));
    CANCELLA_MOVIMENTO(chiave, path);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{2, 3, 4, 6}));
    CANCELLA_MOVIMENTO(chiave, path);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(path), (Ids{2, 3, 4, 6}));
}

// --- stock update -----------------------------------------------------------------

namespace {

// Two articles and a stock file sorted by code, then expiry.
struct Magazzino {
    // Must stay the first member. Members are initialised in the order of their declaration, and
    // the path of the stock file below is to be built once the temporary folder exists.
    TempFolder tmp;
    QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    // The article has text in many fields, some with accented letters, so that a lot made as a
    // copy of it can be compared with it byte by byte and a field left out would show.
    REC_ARTICOLO bionda = articolo(50, "BIONDA", [](REC_ARTICOLO& a) {
        a.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
        a.TIPO_BIRRA = QStringLiteral("Blanche d'été");
        a.DESCRIZIONE = QStringLiteral("Bionda 33 cl – 2,50 €");
        a.EAN13 = "8001234567890";
        a.UNITA_MISURA = "PZ";
        a.TIPO_MOVIMENTO = 1; // flag ELENCO
        a.VALORE2 = 4.5;
    });
    // A pack is the kind of article whose lots take a weight, in VALORE1, from the movement. The
    // pack itself has none set, and so neither has its lot P1.
    REC_ARTICOLO pacco = articolo(51, "PACCO", [](REC_ARTICOLO& a) {
        a.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
        a.DESCRIZIONE = QStringLiteral("Pacco regalo");
    });

    Magazzino()
    {
        files::writeRecords(fileIn(CARTELLA_DATI_GEN, "CODIFICHE.TAB"), std::vector<REC_ARTICOLO>{bionda, pacco});

        REC_ARTICOLO p1 = lotto(5, pacco, "P1", 100, 2);
        // P1 keeps a weight of 0 and P2 gets 1.25, one lot for each side of the rule that a load
        // fills in the weight only where it is missing.
        REC_ARTICOLO p2 = lotto(6, pacco, "P2", 100, 2);
        p2.VALORE1 = 1.25;
        // The ids are out of sequence on purpose: the file order is 3, 7, 2, 5, 6, 4, so an id
        // list shows the place of each lot. The highest is 7, hence 8 for the first lot created.
        // AMBRA and ROSSA have lots but no entry in the article file.
        files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{articolo(3, "AMBRA", "A1", 100, 1),
                                                                lotto(7, bionda, "L10", 100, 10),
                                                                lotto(2, bionda, "L30", 300, 5), p1, p2,
                                                                articolo(4, "ROSSA", "R1", 50, 1)});
    }

    // Turns an article into one of its lots. The article comes by value, so the original stays as
    // it is. The texts are filled with blanks at the end, after the lot name is set, as a later
    // assignment would leave that field short.
    static REC_ARTICOLO lotto(std::int32_t id, REC_ARTICOLO a, const char* lotto, double scadenza, double quantita)
    {
        a.ID = id;
        a.LOTTO = lotto;
        a.SCADENZA = scadenza;
        a.QUANTITA = quantita;
        RIEMPI_SPAZI(a);
        return a;
    }

    // Reads the file again at each call, so the checks see what the update left on disk.
    std::vector<REC_ARTICOLO> lotti() const { return files::readRecords<REC_ARTICOLO>(giacenze); }

    REC_ARTICOLO lottoConId(std::int32_t id) const
    {
        for (const REC_ARTICOLO& l : lotti())
            if (l.ID == id)
                return l;
        // Marks the test as failed and returns an empty record, because a fatal assertion cannot
        // be used in a function that gives back a value. The checks that follow then fail too, but
        // the test runs on.
        ADD_FAILURE() << "no lot with id " << id;
        return {};
    }
};

// Quantity comes before expiry here, while articolo() takes the expiry first; the call below swaps
// them. The id of 1 has no bearing on the stock file.
REC_ARTICOLO movimento(const QString& codice, const QString& lotto, double quantita, double scadenza,
                       double valore1 = 0)
{
    return articolo(1, codice, lotto, scadenza, quantita, [&](REC_ARTICOLO& m) { m.VALORE1 = valore1; });
}

} // namespace

TEST(AggiornaGiacenza, ExistingLotIsUpdatedInItsPlace)
{
    struct Case {
        const char* name;
        char operazione;
        REC_ARTICOLO movimento;
        std::int32_t lotto;
        double quantita, scadenza, valore1;
    };
    // Lot L10 starts with 10 and expiry 100: a load of 4 gives 14 and takes over the expiry of the
    // movement, be it 0 or 500, while an unload of 4 gives 6 and leaves 100. P1 has 2 and weight
    // 0, so a load of 1 gives 3 and sets 2.5; P2 keeps its 1.25. BIONDA is no pack and stays at 0.
    const Case cases[] = {
        {"load replaces the expiry, even with 0", '+', movimento("BIONDA", "L10", 4, 0), 7, 14, 0, 0},
        {"a later expiry does not move the lot", '+', movimento("BIONDA", "L10", 4, 500), 7, 14, 500, 0},
        {"unload keeps the expiry", '-', movimento("BIONDA", "L10", 4, 999), 7, 6, 100, 0},
        {"code and lot compare trimmed", '+', movimento("BIONDA  ", " L30", 1, 300), 2, 6, 300, 0},
        {"pack weight filled when 0", '+', movimento("PACCO", "P1", 1, 100, 2.5), 5, 3, 100, 2.5},
        {"pack weight kept when set", '+', movimento("PACCO", "P2", 1, 100, 2.5), 6, 3, 100, 1.25},
        {"unload never sets the weight", '-', movimento("PACCO", "P1", 1, 100, 2.5), 5, 1, 100, 0},
        {"only packs take a weight", '+', movimento("BIONDA", "L10", 1, 100, 2.5), 7, 11, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, as each expects the quantities of the start.
        Magazzino m;
        MOVIMENTO_GIACENZA = c.movimento;
        AGGIORNA_GIACENZA(c.operazione, m.giacenze);
        // The order is the same in all cases, also where L10 gets the expiry 500 and would belong
        // after L30 with its 300. A lot is placed by expiry only when it is created.
        EXPECT_EQ(idsOf<REC_ARTICOLO>(m.giacenze), (Ids{3, 7, 2, 5, 6, 4}));
        const REC_ARTICOLO l = m.lottoConId(c.lotto);
        EXPECT_EQ(l.QUANTITA, c.quantita);
        EXPECT_EQ(l.SCADENZA, c.scadenza);
        EXPECT_EQ(l.VALORE1, c.valore1);
        EXPECT_EQ(MOVIMENTO_GIACENZA.QUANTITA, c.operazione == '-' ? -c.movimento.QUANTITA : c.movimento.QUANTITA)
            << "an unload leaves the negated quantity in the buffer";
        EXPECT_FALSE(files::fileExists(m.giacenze + QLatin1Char('$')));
    }
}

// A stock file in code order is searched by bisection; one out of order (written
// by an older program, say) is searched whole, so no lot is ever taken for missing.
TEST(AggiornaGiacenza, AStockFileOutOfCodeOrderIsSearchedWhole)
{
    TempFolder tmp;
    const QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{articolo(1, "ROSSA", "R1", 0, 1), articolo(2, "AMBRA", "A1", 0, 1),
                                                            articolo(3, "BIONDA", "B1", 0, 1)});
    for (const char* codice : {"AMBRA", "ROSSA", "BIONDA"}) {
        // The name of the lot is the first letter of the code and a 1, as in the three lots just
        // written.
        MOVIMENTO_GIACENZA = articolo(0, QString::fromLatin1(codice), QString::fromLatin1(codice).left(1) + "1", 0, 2);
        AGGIORNA_GIACENZA('+', giacenze);
    }
    // A lot taken for missing would have been created, and a fourth id would appear here. Instead
    // each of the three goes from 1 to 1 + 2 = 3.
    EXPECT_EQ(idsOf<REC_ARTICOLO>(giacenze), (Ids{1, 2, 3}));
    for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(giacenze))
        EXPECT_EQ(l.QUANTITA, 3) << l.CODICE.text().toStdString();
}

// A code's lots are looked for first where this process last found them: after
// another writer moved them, after a lot was inserted before them, after they
// went, the lot updated is still the movement's own.
TEST(AggiornaGiacenza, ALotIsFoundWhereverItsCodeMovedSinceTheLastLookUp)
{
    TempFolder tmp;
    const QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    // Loads one unit at a time, so the quantity of a lot counts the updates that reached it and
    // shows when one went to another lot.
    const auto carica = [&](const char* codice, const char* lotto) {
        MOVIMENTO_GIACENZA = articolo(0, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, 1);
        AGGIORNA_GIACENZA('+', giacenze);
    };
    // Looks a lot up by its id and not by its place, since places are what changes here. A missing
    // id gives -1, a quantity that none of the lots has.
    const auto quantita = [&](std::int32_t id) {
        for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(giacenze))
            if (l.ID == id)
                return l.QUANTITA;
        return -1.0;
    };
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{articolo(1, "AMBRA", "A1", 0, 1), articolo(2, "BIONDA", "B1", 0, 1),
                                                            articolo(3, "ROSSA", "R1", 0, 1)});
    // These two updates make the process remember where ROSSA and BIONDA stand, at index 2 and 1.
    // The rewriting below moves both and puts a lot of BIONDA where ROSSA was.
    carica("ROSSA", "R1");
    carica("BIONDA", "B1");
    EXPECT_EQ(quantita(3), 2);
    // another workstation adds lots before them: every code stands further on
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{articolo(1, "AMBRA", "A1", 0, 1), articolo(4, "AMBRA", "A2", 0, 1),
                                                            articolo(2, "BIONDA", "B1", 0, 2), articolo(5, "BIONDA", "B2", 0, 1),
                                                            articolo(6, "ROSSA", "R0", 0, 1), articolo(3, "ROSSA", "R1", 0, 2)});
    carica("ROSSA", "R1");
    carica("BIONDA", "B2");
    // R1 goes from 2 to 3 and B2 from 1 to 2. R0, which now stands first among the lots of ROSSA,
    // must stay at 1: finding the right code is not enough, the lot has to fit as well.
    EXPECT_EQ(quantita(3), 3);
    EXPECT_EQ(quantita(5), 2);
    EXPECT_EQ(quantita(6), 1);
    // a new lot of the first code moves the others one place on
    carica("AMBRA", "A3");
    carica("ROSSA", "R1");
    carica("BIONDA", "B1");
    // The new lot A3 has the same expiry as A1 and A2 and goes after them with id 7. It pushes
    // BIONDA and ROSSA on by one place, and the next two updates still reach R1 and B1.
    EXPECT_EQ(idsOf<REC_ARTICOLO>(giacenze), (Ids{1, 4, 7, 2, 5, 6, 3}));
    EXPECT_EQ(quantita(3), 4);
    EXPECT_EQ(quantita(2), 3);
    // the code gone: its lot is made anew, at the end of the codes
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{articolo(1, "AMBRA", "A1", 0, 1), articolo(2, "BIONDA", "B1", 0, 3)});
    // ROSSA has no lots any more, though this process last saw it further on than the file now
    // reaches. No article file exists here, so the lot is made from the movement itself and starts
    // at 1.
    carica("ROSSA", "R1");
    ASSERT_EQ(files::readRecords<REC_ARTICOLO>(giacenze).size(), 3u);
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(giacenze).back().LOTTO.text().trimmed(), QStringLiteral("R1"));
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(giacenze).back().QUANTITA, 1);
}

TEST(AggiornaGiacenza, MissingLotOfAnArticleIsCreatedAsACopyOfTheArticlePlacedByExpiry)
{
    struct Case {
        const char* name;
        char operazione;
        REC_ARTICOLO movimento;
        Ids order; // the new lot gets id 8: the highest id plus 1
    };
    // The lots of BIONDA have the expiries 100 and 300: a new one of 200 goes between them, one of
    // 300 after the equal, one of 50 before both. The pack with expiry 0 goes before P1. An unload
    // of a lot that is not there is no error, it creates the lot with a negative quantity.
    const Case cases[] = {
        {"unload creates it negative, between the expiries", '-', movimento("BIONDA", "L20", 3, 200),
         {3, 7, 8, 2, 5, 6, 4}},
        {"an equal expiry goes after", '+', movimento("BIONDA", "L31", 3, 300), {3, 7, 2, 8, 5, 6, 4}},
        {"an earlier expiry goes first among its code", '+', movimento("BIONDA", "L05", 3, 50),
         {3, 8, 7, 2, 5, 6, 4}},
        {"a pack takes the movement's weight", '+', movimento("PACCO", "P0", 3, 0, 3.5), {3, 7, 2, 8, 5, 6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Magazzino m;
        MOVIMENTO_GIACENZA = c.movimento;
        // A text and a reference that the article does not have. They must not turn up in the new
        // lot, which takes only lot, quantity, expiry and, for a pack, the weight from the
        // movement.
        MOVIMENTO_GIACENZA.DESCRIZIONE = QStringLiteral("testo del movimento");
        MOVIMENTO_GIACENZA.ID_RIFERIMENTO = 77;
        AGGIORNA_GIACENZA(c.operazione, m.giacenze);
        EXPECT_EQ(idsOf<REC_ARTICOLO>(m.giacenze), c.order);

        const REC_ARTICOLO& a = c.movimento.CODICE.trimmedBytes() == "PACCO" ? m.pacco : m.bionda;
        REC_ARTICOLO atteso = a;
        atteso.ID = 8;
        atteso.LOTTO = c.movimento.LOTTO.text();
        atteso.QUANTITA = c.operazione == '-' ? -c.movimento.QUANTITA : c.movimento.QUANTITA;
        atteso.SCADENZA = c.movimento.SCADENZA;
        // For a pack the weight comes from the movement, here 3.5; for the other article it stays
        // the one of the article, whatever the movement says.
        atteso.VALORE1 = a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB ? c.movimento.VALORE1 : a.VALORE1;
        // Fills the texts with blanks to their full width. The comparison that follows takes in
        // every byte of the record, so a lot name left short would differ from the stored one.
        RIEMPI_SPAZI(atteso);
        const REC_ARTICOLO nuovo = m.lottoConId(8);
        EXPECT_EQ(std::memcmp(&nuovo, &atteso, sizeof atteso), 0) << "the lot is the article with the movement's "
                                                                     "lot, quantity, expiry (and pack weight)";
        EXPECT_EQ(std::memcmp(&MOVIMENTO_GIACENZA, &atteso, sizeof atteso), 0) << "the new lot is left in the buffer";
        EXPECT_EQ(ARTICOLO.ID, a.ID) << "the article found";
        EXPECT_TRUE(TROVATO);
    }
}

// LUPPOLO is not in the article file, so there is nothing to copy and the movement itself becomes
// the lot, with its description, reference and kind. Only the id and the sign of the quantity
// change, and by its code the lot goes between BIONDA and PACCO.
TEST(AggiornaGiacenza, CodeThatIsNoArticleMakesTheMovementTheLotWithAnIdOfItsOwn)
{
    Magazzino m;
    REC_ARTICOLO mov = movimento("LUPPOLO", "H1", 2, 10);
    mov.ID = 3; // the id of a movement means nothing in the stock file, and 3 is taken
    mov.DESCRIZIONE = QStringLiteral("Luppolo Cascade – è");
    mov.ID_RIFERIMENTO = 77;
    mov.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    mov.EAN13 = "C";
    MOVIMENTO_GIACENZA = mov;
    AGGIORNA_GIACENZA('-', m.giacenze);

    EXPECT_EQ(idsOf<REC_ARTICOLO>(m.giacenze), (Ids{3, 7, 2, 8, 5, 6, 4}));
    REC_ARTICOLO atteso = mov;
    atteso.ID = 8;
    atteso.QUANTITA = -2;
    RIEMPI_SPAZI(atteso);
    const REC_ARTICOLO nuovo = m.lottoConId(8);
    EXPECT_EQ(std::memcmp(&nuovo, &atteso, sizeof atteso), 0);
    EXPECT_FALSE(TROVATO) << "no article was found";
}

// A quantity given back by a production operation: the lot keeps its expiry, and
// a lot that is gone is the old line itself again, with the next id, in its place.
TEST(AggiornaGiacenza, AQuantityGivenBackKeepsTheExpiryAndMakesAGoneLotFromTheLineItself)
{
    // Two lines are given back in one call. L10 exists and goes from 10 to 14, without taking over
    // the expiry of 999. L20 does not, and is made again from the line because the mode is
    // DallaRiga: the id is 8 and the place is between the expiries 100 and 300.
    Magazzino m;
    std::vector<dati::Aggiornamento> resi = {
        dati::RESTITUZIONE(movimento("BIONDA", "L10", 4, 999), dati::Restituzione::DallaRiga),
        dati::RESTITUZIONE(
            con(movimento("BIONDA", "L20", 3, 200), [](REC_ARTICOLO& r) { r.DESCRIZIONE = "RIGA DI COTTA"; }),
            dati::Restituzione::DallaRiga),
    };
    dati::AGGIORNA_GIACENZE(m.giacenze, resi);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(m.giacenze), (Ids{3, 7, 8, 2, 5, 6, 4}));
    EXPECT_EQ(m.lottoConId(7).QUANTITA, 14);
    EXPECT_EQ(m.lottoConId(7).SCADENZA, 100) << "the expiry stays";
    const REC_ARTICOLO rifatto = m.lottoConId(8);
    EXPECT_EQ(rifatto.QUANTITA, 3);
    EXPECT_EQ(rifatto.SCADENZA, 200);
    EXPECT_EQ(rifatto.DESCRIZIONE.text().trimmed(), QStringLiteral("RIGA DI COTTA")) << "the line, not the article";
}

// A quantity given back by a movement removed: the lot keeps its expiry and its
// weight; a lot that is gone comes back from its article with the movement's
// lot, quantity and expiry, and a code that is no article as the movement.
TEST(AggiornaGiacenza, AMovementGivenBackKeepsTheLotsExpiryAndMakesAGoneLotFromItsArticle)
{
    // Without a mode the article is the source for a lot that is gone, and the movement only when
    // there is no such article. L20 is made first and gets id 8, NERA comes next and gets 9; NERA
    // is not in the article file and goes between BIONDA and PACCO.
    Magazzino m;
    std::vector<dati::Aggiornamento> resi = {
        dati::RESTITUZIONE(movimento("BIONDA", "L10", 4, 999)),
        dati::RESTITUZIONE(movimento("PACCO", "P2", 1, 999, 2.5)),
        dati::RESTITUZIONE(
            con(movimento("BIONDA", "L20", 3, 200), [](REC_ARTICOLO& r) { r.DESCRIZIONE = "SCARICO MANUALE"; })),
        dati::RESTITUZIONE(movimento("NERA", "N1", 2, 300)),
    };
    dati::AGGIORNA_GIACENZE(m.giacenze, resi);
    EXPECT_EQ(idsOf<REC_ARTICOLO>(m.giacenze), (Ids{3, 7, 8, 2, 9, 5, 6, 4}));
    EXPECT_EQ(m.lottoConId(7).QUANTITA, 14);
    EXPECT_EQ(m.lottoConId(7).SCADENZA, 100) << "the expiry stays";
    EXPECT_EQ(m.lottoConId(6).SCADENZA, 100);
    EXPECT_EQ(m.lottoConId(6).VALORE1, 1.25) << "and the weight";
    const REC_ARTICOLO rifatto = m.lottoConId(8);
    EXPECT_EQ(rifatto.QUANTITA, 3);
    EXPECT_EQ(rifatto.SCADENZA, 200);
    EXPECT_EQ(rifatto.DESCRIZIONE.text(), m.bionda.DESCRIZIONE.text()) << "the article, not the movement";
    EXPECT_EQ(rifatto.TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
    EXPECT_EQ(m.lottoConId(9).SCADENZA, 300) << "no article: the movement";
}

// With neither a stock file nor an article file the update still succeeds: it creates the stock
// file, and the movement becomes its first lot, with id 1.
TEST(AggiornaGiacenza, MissingStockFileIsCreatedWithTheLot)
{
    TempFolder tmp;
    const QString path = FILE_GIACENZE(20000);
    MOVIMENTO_GIACENZA = movimento("BIONDA", "L1", 5, 0);
    AGGIORNA_GIACENZA('+', path);
    const auto lotti = files::readRecords<REC_ARTICOLO>(path);
    ASSERT_EQ(lotti.size(), 1u);
    EXPECT_EQ(lotti[0].ID, 1);
    EXPECT_EQ(lotti[0].QUANTITA, 5);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/MAGAZZINO/GIACENZE_20000.DAT")));
}

// The recoded lots leave their place and go, one by one in their order, before
// the first lot of a later code or of the new code with a later expiry: out of
// expiry order before, in it after; the other lots keep their order.
TEST(RicodificaGiacenze, TheLotsOfTheOldCodeJoinTheNewCodeInExpiryOrderAndAMissingFileStaysMissing)
{
    TempFolder tmp;
    const QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{
                                      articolo(1, "AMBRA", "A1", 300, 1), articolo(2, "AMBRA", "A2", 100, 1),
                                      articolo(3, "BIONDA", "B1", 0, 1), articolo(4, "ROSSA", "R1", 200, 1),
                                      articolo(5, "ZETA", "Z1", 0, 1)});
    // The new code is passed as a field already filled with blanks to its 20 characters, the form
    // in which codes are stored and ordered.
    ShortString<20> nuovo;
    nuovo = "ROSSA";
    nuovo.fillBlanks();
    EXPECT_EQ(dati::RICODIFICA_GIACENZE(giacenze, "AMBRA", nuovo), 2);
    // The lot with expiry 300 is placed first, after the ROSSA of 200 and before ZETA; then the
    // one with 100 goes before the ROSSA of 200. The two thus end up on either side of the lot
    // that was there, in the opposite order to the one they had.
    EXPECT_EQ(idsOf<REC_ARTICOLO>(giacenze), (Ids{3, 2, 4, 1, 5}));
    for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(giacenze))
        EXPECT_NE(l.CODICE.trimmedBytes(), "AMBRA");

    // For a missing file both routines answer 0 lots or movements changed. Unlike the finds and
    // deletions by id, they must not create it, as the last two checks confirm.
    const QString mancante = FILE_GIACENZE(20000);
    EXPECT_EQ(dati::RICODIFICA_GIACENZE(mancante, "AMBRA", nuovo), 0);
    EXPECT_EQ(dati::RICODIFICA_MOVIMENTI(FILE_MOVIMENTI(QStringLiteral("2024"), 0), "AMBRA", nuovo), 0);
    EXPECT_FALSE(QFileInfo::exists(mancante));
    EXPECT_FALSE(QFileInfo::exists(FILE_MOVIMENTI(QStringLiteral("2024"), 0)));
}

// --- articles and their default lines ---------------------------------------------

TEST(CercaCodifica, ArticleAndItsDefaultLineOrABlankLine)
{
    TempFolder tmp;
    files::writeRecords(fileIn(CARTELLA_DATI_GEN, "CODIFICHE.TAB"),
                        std::vector<REC_ARTICOLO>{articolo(50, "BIONDA"), articolo(51, "ROSSA")});
    const REC_DETTAGLIO riga = dettaglio(50, {}, 0, [](REC_DETTAGLIO& r) {
        r.CODICE_IVA = "22";
        r.DESCRIZIONE = QStringLiteral("Bionda – città");
        r.PREZZO = 1.5;
    });
    // The default line of an article is in a file named after its id, here 50 for BIONDA. ROSSA,
    // with id 51, has no such file at first.
    files::writeRecords(fileIn(CARTELLA_DATI_GEN, "50DSC.CDF"), std::vector<REC_DETTAGLIO>{riga});
    // The blank line to compare with is a new record with its texts trimmed, because the routine
    // hands over its line trimmed too. The comparison takes in all bytes, numbers included.
    const REC_DETTAGLIO vuota = dati::trimmed(dati::nuovo<REC_DETTAGLIO>());
    auto isBlank = [&](const REC_DETTAGLIO& d) { return std::memcmp(&d, &vuota, sizeof d) == 0; };

    EXPECT_TRUE(CERCA_CODIFICA(articolo(0, " BIONDA")));
    EXPECT_EQ(ARTICOLO.ID, 50);
    EXPECT_EQ(ARTICOLO.CODICE.bytes(), "BIONDA");
    EXPECT_EQ(DETTAGLIO.CODICE_IVA.bytes(), "22");
    EXPECT_EQ(DETTAGLIO.DESCRIZIONE.text(), QStringLiteral("Bionda – città"));
    EXPECT_EQ(DETTAGLIO.PREZZO, 1.5);

    EXPECT_TRUE(CERCA_CODIFICA(articolo(0, "ROSSA")));
    EXPECT_EQ(ARTICOLO.ID, 51);
    EXPECT_TRUE(isBlank(DETTAGLIO)) << "an article without a default line gets a blank one";
    EXPECT_FALSE(files::fileExists(fileIn(CARTELLA_DATI_GEN, "51DSC.CDF"))) << "the description file is not created";

    // Puts a full line in the buffer before the search, so that a blank one afterwards shows that
    // the failed search cleared it.
    DETTAGLIO = riga;
    EXPECT_FALSE(CERCA_CODIFICA(articolo(0, "NERA")));
    EXPECT_FALSE(TROVATO);
    EXPECT_TRUE(isBlank(DETTAGLIO));

    // An existing file with no records counts the same as no file. The buffer was filled just
    // before this call too, so a line left from earlier cannot pass for the result.
    writeBytesFile(fileIn(CARTELLA_DATI_GEN, "51DSC.CDF"), {});
    DETTAGLIO = riga;
    CARICA_DESCRIZIONE(articolo(51, "ROSSA"));
    EXPECT_TRUE(isBlank(DETTAGLIO)) << "an empty description file gives a blank line";
    CARICA_DESCRIZIONE(articolo(50, "BIONDA"));
    EXPECT_EQ(DETTAGLIO.CODICE_IVA.bytes(), "22");
}

// --- produced lots ------------------------------------------------------------------

TEST(CreaCotteProdotte, EachLotOnceInTheOrderOfItsFirstLoadWithTheBeerTypeOfTheFirstOwnBeerLot)
{
    TempFolder tmp;
    auto mov = [](const char* lotto, std::int32_t tipo) {
        return articolo(0, "X", QString::fromLatin1(lotto), 0, 0, [&](REC_ARTICOLO& m) { m.TIPO_MOVIMENTO = tipo; });
    };
    // Only some kinds of movement count as production: L9 and L4 do not enter the list. L1 and L2
    // occur twice and are listed once, at the place of their first movement, which gives L1, L2,
    // L3.
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{mov("L9", TIPO_MOVIMENTO::MANUALE), mov("L1", 101),
                                                  mov("L4", TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI), mov("L2", 103),
                                                  mov("L1", 103), mov("L3", 107), mov("L2", 101)});
    auto lot = [](std::int32_t classe, const char* lotto, const QString& birra) {
        return articolo(0, "X", QString::fromLatin1(lotto), 0, 0, [&](REC_ARTICOLO& l) {
            l.TIPO_ARTICOLO = classe;
            l.TIPO_BIRRA = birra;
        });
    };
    // For L1 the purchased beer comes first and is passed over, then the BF lot gives the type,
    // and the CB lot behind it no longer matters. L2 gets its type from a CB lot. L3 has no lot in
    // stock and keeps an empty description.
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lot(TIPO_ARTICOLO::PF, "L1", "Comprata"),
                                                  lot(TIPO_ARTICOLO::BF, "L1", QStringLiteral("Blanche d'été")),
                                                  lot(TIPO_ARTICOLO::CB, "L1", "Seconda"),
                                                  lot(TIPO_ARTICOLO::CB, "L2", "Regalo")});
    CREA_COTTE_PRODOTTE(QStringLiteral("2024"));

    const QString elenco = fileIn(CARTELLA_TEMP, "COTTE_PRODOTTE.DAT");
    const auto voci = files::readRecords<REC_LOTTO>(elenco);
    ASSERT_EQ(voci.size(), 3u);
    const std::pair<const char*, QString> attese[] = {
        {"L1", QStringLiteral("Blanche d'été")}, {"L2", "Regalo"}, {"L3", ""}};
    for (std::size_t i = 0; i < voci.size(); ++i) {
        SCOPED_TRACE(i);
        // The entries are numbered from 1 without gaps. This number is what CERCA_LOTTO_PER_ID
        // looks for further down.
        EXPECT_EQ(voci[i].NUMERO, static_cast<std::int32_t>(i + 1));
        // Two characters and 18 blanks make the 20 of the lot field: the entries are stored
        // filled.
        EXPECT_EQ(voci[i].LOTTO.bytes(), (std::string(attese[i].first) + std::string(18, ' ')));
        EXPECT_EQ(voci[i].DESCRIZIONE.length(), 50u);
        EXPECT_EQ(files::fromCp1252(voci[i].DESCRIZIONE.trimmedBytes()), attese[i].second);
    }

    std::int32_t posizione = 0;
    EXPECT_TRUE(CERCA_LOTTO_PER_ID(2, elenco, posizione));
    EXPECT_EQ(LOTTO_TROVATO.LOTTO.length(), 20u) << "the entry is not trimmed";
}

TEST(CreaCotteProdotte, MissingJournalGivesAnEmptyList)
{
    TempFolder tmp;
    const QString elenco = fileIn(CARTELLA_TEMP, "COTTE_PRODOTTE.DAT");
    // A list from an earlier run is already there. It has to be emptied when the year has no
    // journal; otherwise the old lots would be shown for the new year.
    files::writeRecords(elenco, std::vector<REC_LOTTO>{dati::nuovo<REC_LOTTO>()});
    CREA_COTTE_PRODOTTE(QStringLiteral("2031"));
    EXPECT_TRUE(files::fileExists(elenco));
    EXPECT_EQ(files::fileSize(elenco), 0);
    EXPECT_FALSE(files::fileExists(FILE_MOVIMENTI(QStringLiteral("2031"), 0))) << "the journal is not created";
}

// --- text list of parties -------------------------------------------------------------

namespace {

// The two flags say whether the party is a customer and whether it is a supplier. Everything else
// is the same for all parties, so the lines differ only in name and id.
REC_DITTA parte(std::int32_t id, const QString& nome, std::int32_t cliente, std::int32_t fornitore)
{
    return ditta(id, nome, [&](REC_DITTA& d) {
        d.CLIENT = cliente;
        d.FORNIT = fornitore;
        d.LOCALI = QStringLiteral("Bergamo");
        d.PROVIN = "BG";
        d.PARIVA = "01234567890";
        d.CODFIS = "RSSMRA80A01H501U";
    });
}

// Puts together one expected line: the text brought to 92 characters, a blank and a hyphen, the id
// and the line end. With an id of six characters that is 92 + 2 + 6 + 2 = 102 bytes. The caller
// sets the id to the right itself. A text longer than 92 would be cut by the same resize.
std::string riga(const std::string& testo92, const std::string& id)
{
    std::string r = testo92;
    r.resize(92, ' ');
    return r + " -" + id + "\r\n";
}

} // namespace

TEST(EsportaDitteTesto, LinesOfNinetyTwoCharactersAndTheIdInSixForTheChosenKind)
{
    TempFolder tmp;
    const QString ditte = fileIn(CARTELLA_DITTE, "DITTE.DAT");
    files::writeRecords(ditte, std::vector<REC_DITTA>{parte(42, QStringLiteral("Birrificio Ròssi"), 1, 0),
                                                      parte(7, "Malti Srl", 0, 1), parte(1234567, "Entrambi", 1, 1),
                                                      parte(9, "Nessuno", 0, 0)});
    // The list is written in Windows-1252, where ò is the single byte F2. The escape ends there
    // because the s that follows is no hexadecimal digit; before a letter from a to f the literal
    // would have to be split.
    const std::string rossi = riga("Birrificio R\xF2ssi  Bergamo BG 01234567890 RSSMRA80A01H501U ", "    42");
    const std::string malti = riga("Malti Srl  Bergamo BG 01234567890 RSSMRA80A01H501U ", "     7");
    // An id of seven digits is written in full, not cut to six, so this line is one byte longer
    // than the others.
    const std::string entrambi = riga("Entrambi  Bergamo BG 01234567890 RSSMRA80A01H501U ", "1234567");
    const std::string nessuno = riga("Nessuno  Bergamo BG 01234567890 RSSMRA80A01H501U ", "     9");
    // Kind 0 lists all parties, also the one that is neither customer nor supplier. Kinds 1 and 2
    // list customers and suppliers, and a party that is both appears in each. Another kind leaves
    // an empty list, not an error.
    const std::pair<int, std::string> cases[] = {
        {0, rossi + malti + entrambi + nessuno},
        {1, rossi + entrambi},
        {2, malti + entrambi},
        {3, ""},
    };
    for (const auto& [tipo, expected] : cases) {
        SCOPED_TRACE(tipo);
        const QString testo = fileIn(CARTELLA_TEMP, "DITTE.TXT");
        ESPORTA_DITTE_TESTO(ditte, testo, tipo);
        EXPECT_EQ(bytesOf(readBytes(testo)), expected);
    }
}

TEST(EsportaDitteTesto, LineWithALineFeedKeepsOnlyPrintableAsciiCharacters)
{
    TempFolder tmp;
    const QString ditte = fileIn(CARTELLA_DITTE, "DITTE.DAT");
    // The line feed inside the name would break the line in two. With it the whole line is reduced
    // to printable ASCII, so the tab and the accented letters go as well and BrraRossi remains;
    // the test before this one shows that an accent stays when there is no line feed.
    REC_DITTA d = parte(5, QStringLiteral("Bïrra\nRossi\tè"), 1, 1);
    files::writeRecords(ditte, std::vector<REC_DITTA>{d});
    const QString testo = fileIn(CARTELLA_TEMP, "DITTE.TXT");
    ESPORTA_DITTE_TESTO(ditte, testo, 0);
    EXPECT_EQ(bytesOf(readBytes(testo)), riga("BrraRossi  Bergamo BG 01234567890 RSSMRA80A01H501U ", "     5"));
}

TEST(EsportaDitteTesto, MissingPartyFileIsCreatedAndTheListIsEmpty)
{
    TempFolder tmp;
    const QString ditte = fileIn(CARTELLA_DITTE, "DITTE.DAT");
    const QString testo = fileIn(CARTELLA_TEMP, "DITTE.TXT");
    // An old list that must not survive: with no parties the text file is emptied, not left as it
    // was.
    writeBytesFile(testo, "vecchio");
    ESPORTA_DITTE_TESTO(ditte, testo, 0);
    EXPECT_TRUE(files::fileExists(ditte));
    EXPECT_TRUE(files::fileExists(testo));
    EXPECT_EQ(files::fileSize(testo), 0);
}

// --- text list of a code table ----------------------------------------------------------

TEST(EsportaTabellaTesto, FirstTextOfEveryRecordTrimmedOrAnEmptyListForAMissingTable)
{
    TempFolder tmp;
    const QString testo = fileIn(CARTELLA_TEMP, "TABELLA.TXT");
    const QString tabelle = fileIn(CARTELLA_DATI_GEN, "AGENTI.TAB");

    ESPORTA_TABELLA_TESTO(tabelle);
    EXPECT_TRUE(files::fileExists(tabelle)) << "a missing table is created empty";
    EXPECT_TRUE(files::fileExists(testo));
    EXPECT_EQ(files::fileSize(testo), 0);

    // The second text begins with a blank, which is trimmed away. The third is empty and still
    // gives a line, so the lines of the list match the records of the table one to one.
    files::writeRecords(tabelle, std::vector<REC_TABELLA>{tabella(1, "22"), tabella(2, QStringLiteral(" Città €")),
                                                          tabella(3, "")});
    ESPORTA_TABELLA_TESTO(tabelle);
    EXPECT_EQ(bytesOf(readBytes(testo)), "22\r\nCitt\xE0 \x80\r\n\r\n");
}

// --- deposit list -------------------------------------------------------------------------

TEST(CreaElencoMagazzini, ShopAndVanSalesThenEveryDepositUnchanged)
{
    TempFolder tmp;
    const QString elenco = fileIn(CARTELLA_TEMP, "MAGAZZINI.TAB");
    const QString depositi = fileIn(CARTELLA_DATI_GEN, "MAGAZZINI.TAB");
    // The list starts out as 1,680 bytes of the letter x. The comparison with the exact bytes of
    // the two fixed deposits then shows that the old content was replaced as a whole and nothing
    // of it was left at the end.
    writeBytesFile(elenco, QByteArray(560 * 3, 'x'));

    // A fixed deposit has its code both as its id and as its deposit code. The name is filled with
    // blanks by hand to 80 characters, since it is set as raw bytes; a name longer than 80 would
    // make the count of blanks wrap round.
    auto fisso = [](std::int32_t codice, const char* nome) {
        REC_DITTA d = dati::nuovo<REC_DITTA>();
        d.ID = codice;
        d.INTER1 = codice;
        d.RAGSOC.setBytes(std::string(nome) + std::string(80 - std::strlen(nome), ' '));
        return d;
    };
    const std::vector<REC_DITTA> fissi = {fisso(10000, "SPACCIO AZIENDALE"), fisso(20000, "TENTATA VENDITA")};
    // The records are seen as their raw bytes and compared with the file as it is, so a text that
    // was trimmed, filled or converted while being copied would show.
    auto bytesOfRecords = [](const std::vector<REC_DITTA>& v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(REC_DITTA));
    };

    CREA_ELENCO_MAGAZZINI();
    EXPECT_EQ(bytesOf(readBytes(elenco)), bytesOfRecords(fissi)) << "exactly the two fixed deposits";
    EXPECT_FALSE(files::fileExists(depositi)) << "the deposits file is not created";

    REC_DITTA d1 = ditta(1, QStringLiteral("Bar Ròssi"));
    d1.INTER1 = 15;
    REC_DITTA d2 = ditta(2, "Sagra");
    d2.INTER1 = 16;
    d2.RAGSOC.setBytes("Sagra"); // as written, not blank-filled: copied as it is
    files::writeRecords(depositi, std::vector<REC_DITTA>{d1, d2});
    CREA_ELENCO_MAGAZZINI();
    EXPECT_EQ(bytesOf(readBytes(elenco)), bytesOfRecords({fissi[0], fissi[1], d1, d2}));
}

// --- company header and seats ----------------------------------------------------------------

TEST(CaricaIntestazione, MissingOrEmptyHeaderIsCreatedBlankAndAStoredOneIsLoadedUntrimmed)
{
    // Blank, but for the REA answers: no sole shareholder, not in liquidation.
    REC_SEDE vuota = dati::nuovo<REC_SEDE>();
    // The field has 22 blanks, the two letters N and 36 blanks, 60 characters in all. The two
    // answers have fixed places in it, so the blanks before them cannot be left out.
    vuota.PERPDC = QString(22, QLatin1Char(' ')) + QStringLiteral("NN") + QString(36, QLatin1Char(' '));
    // A missing file and an empty one must give the same: a blank header in memory and the same
    // header written to disk, as a file of one record of 1536 bytes.
    for (bool fileVuoto : {false, true}) {
        SCOPED_TRACE(fileVuoto ? "empty file" : "missing file");
        TempFolder tmp;
        const QString timbro = fileIn(CARTELLA_DATI_GEN, "TIMBRO.DAT");
        if (fileVuoto)
            writeBytesFile(timbro, {});
        CARICA_INTESTAZIONE();
        EXPECT_EQ(std::memcmp(&INTESTAZIONE, &vuota, sizeof vuota), 0);
        EXPECT_EQ(INTESTAZIONE.RAGSOC.length(), 80u) << "texts full of blanks";
        const QByteArray stored = readBytes(timbro);
        ASSERT_EQ(stored.size(), 1536);
        EXPECT_EQ(std::memcmp(stored.constData(), &vuota, sizeof vuota), 0);
        // Checks the place of the two answers in the file itself: the field begins at 851, one
        // byte comes before its characters and 22 blanks before the letters, so they stand at 874.
        // A change in the record layout would show here even if memory and file still agreed.
        EXPECT_EQ(stored.mid(851 + 1 + 22, 2), QByteArray("NN"));
    }

    TempFolder tmp;
    const REC_SEDE timbro = sede(0, QStringLiteral("Birrificio Torvenal – Società agricola"));
    // Two records are written, the second one blank: the header is the first record of the file.
    files::writeRecords(fileIn(CARTELLA_DATI_GEN, "TIMBRO.DAT"), std::vector<REC_SEDE>{timbro, vuota});
    CARICA_INTESTAZIONE();
    EXPECT_EQ(INTESTAZIONE.RAGSOC.length(), 80u) << "the header is used as stored";
    EXPECT_EQ(INTESTAZIONE.RAGSOC.bytes(), timbro.RAGSOC.bytes());
}

TEST(LeggiSede, FirstSeatTrimmedOrFalseForAMissingOrEmptyFileWhichIsNotCreated)
{
    TempFolder tmp;
    const QString path = fileIn(CARTELLA_DITTE, "12.DTT");
    // The seats are only read here. A missing file gives false and stays missing, in contrast to
    // the finds by id, which create theirs.
    EXPECT_FALSE(LEGGI_SEDE(path));
    EXPECT_FALSE(TROVATO);
    EXPECT_FALSE(files::fileExists(path));

    writeBytesFile(path, {});
    EXPECT_FALSE(LEGGI_SEDE(path));

    // The second seat is there to show that the first is the one taken. The name is compared by
    // its bytes, so it must have come back without the blanks that fill it.
    files::writeRecords(path, std::vector<REC_SEDE>{sede(0, QStringLiteral("Sede legale")), record<REC_SEDE>(2)});
    EXPECT_TRUE(LEGGI_SEDE(path));
    EXPECT_TRUE(TROVATO);
    EXPECT_EQ(SEDE_DITTA.RAGSOC.bytes(), "Sede legale");
}

// The digits are weighted 1 and 3 in turn from the left and the check digit brings the sum to a
// multiple of ten. For 801234500001 the sum is 17 + 3 x 7 = 38, so 2. For 8012345 it is 17 + 3 x 6
// = 35, so 5, and the letter in the last case counts 0 and gives the same 35.
TEST(Barcode, CheckDigitCountsBlanksAndOtherCharactersAsZero)
{
    const struct {
        const char* dodici;
        char cifra;
    } casi[] = {
        {"400638133393", '1'}, // a published EAN-13: 4006381333931
        {"801234500001", '2'},
        {"            ", '0'},
        {"8012345", '5'},       // short: the missing characters count as 0
        {"80123450000A", '5'},  // a pasted letter counts as 0
    };
    for (const auto& c : casi)
        EXPECT_EQ(CIFRA_CONTROLLO_EAN13(QString::fromLatin1(c.dodici)), QChar(c.cifra)) << c.dodici;
    // A short code is first brought to twelve characters with blanks on the right, and the check
    // digit is put behind them. The digit thus always stands thirteenth: no code at all gives
    // twelve blanks and a 0.
    EXPECT_EQ(EAN13_COMPLETO(QString()), QStringLiteral("            0"));
    EXPECT_EQ(EAN13_COMPLETO(QStringLiteral("8012345")), QStringLiteral("8012345     5"));
}

TEST(Barcode, ProposalFollowsTheHighestItemReferenceOfEveryArticle)
{
    TempFolder tmp;
    const QString codifiche = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    // With no article file yet, the proposal starts at item reference 1 behind the company prefix.
    // It has twelve digits; the check digit is not part of it.
    EXPECT_EQ(dati::PROPOSTA_EAN13(QStringLiteral("8012345")), QStringLiteral("801234500001"));

    auto conEan = [](std::int32_t id, const char* codice, const char* ean) {
        return con(articolo(id, QString::fromLatin1(codice)), [&](REC_ARTICOLO& r) { r.EAN13 = QString::fromLatin1(ean); });
    };
    // The references are read from the digits before the check digit: 012 for article 1 and 007
    // for article 3, which stands last but is not the highest. Article 2 has a blank code and
    // counts for nothing. The next one is therefore 013.
    files::writeRecords<REC_ARTICOLO>(codifiche, {conEan(1, "A", "8012345000126"), conEan(2, "B", "             "),
                                                  conEan(3, "C", "8012345000074")});
    EXPECT_EQ(dati::PROPOSTA_EAN13(QStringLiteral("8012345")), QStringLiteral("801234500013"));
    // A longer prefix is cut to its first nine digits, which leaves three for the reference. The
    // 013 follows the same highest reference, although no article has this prefix.
    EXPECT_EQ(dati::PROPOSTA_EAN13(QStringLiteral("80123456789")), QStringLiteral("801234567013"));

    // The reference is 999, the last that three digits can hold, and the proposal goes round to
    // 000.
    files::writeRecords<REC_ARTICOLO>(codifiche, {conEan(1, "A", "8012345009990")});
    EXPECT_EQ(dati::PROPOSTA_EAN13(QStringLiteral("8012345")), QStringLiteral("801234500000"));
}
