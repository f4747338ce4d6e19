// The disk image of every record type, checked against images built by hand from
// the layout tables: offsets, capacities, byte order and the Windows-1252 texts.
// The expected bytes never come from the structs; the structs only fill or read them.

#include "core/UGLOBALI.h"

#include "platform/files/RecordFile.h"

#include "tests/support/RecordImage.h"
#include "tests/support/RecordLayouts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The value each field carries in these tests, derived from its name and offset so
// that no two fields look alike. Texts carry accented letters, the euro sign and
// 0xFF, are cut to the capacity (short fields are then full) and never end in a blank.
std::int32_t intValue(std::size_t offset)
{
    // Offset 0 gives 100000 and offset 4 gives -131676. The sign alternates between neighbouring
    // 4-byte fields, so negative numbers are stored and read too.
    const auto v = static_cast<std::int32_t>(100000 + offset * 7919);
    return offset % 8 == 4 ? -v : v;
}

double realValue(std::size_t offset)
{
    // Offset 8 gives about -8.33 and offset 16 about 16.33. A third has no exact binary form, so
    // its digits fill the low bytes of the number and a wrong byte order shows.
    return (offset % 16 == 8 ? -1.0 : 1.0) * (static_cast<double>(offset) + 1.0 / 3.0);
}

// The name, an underscore and four Windows-1252 bytes, cut to the capacity: LOTTO with room for 20
// takes ten bytes, with room for 4 it becomes LOTT.
std::string textBytes(const std::string& name, std::size_t capacity)
{
    return (name + "_\xE0\xE9\x80\xFF").substr(0, capacity);
}

// The same text as textBytes in Unicode. Each character is one byte in Windows-1252, so both are
// cut at the same point; a change to one must be made in the other.
QString textValue(const std::string& name, std::size_t capacity)
{
    return (QString::fromLatin1(name.c_str()) + QStringLiteral("_àé€ÿ")).left(static_cast<qsizetype>(capacity));
}

// One field of a layout table with the value these tests give it: how it is
// written into the hand-made image, and how the struct sets and reads it.
template <class R>
struct Field {
    std::string name;
    std::size_t offset;
    std::size_t size;
    std::function<void(RecordImage&, bool initial)> expect; // the value, or the initialised state
    std::function<void(R&)> set;
    std::function<testing::AssertionResult(const R&, bool initial)> check; // after trimming
};

// Compares doubles exactly too, since a stored value must come back bit for bit.
template <class T>
testing::AssertionResult same(const std::string& name, T got, T want)
{
    if (got == want)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << " = " << got << ", expected " << want;
}

// Builds a numeric field from an accessor to the struct member and the RecordImage method that
// writes that type. The initialised state of a number is T{}, that is zero.
template <class R, class T>
Field<R> number(const LayoutField<R>& f, const std::function<T&(R&)>& ref, T v, void (RecordImage::*write)(std::size_t, T))
{
    // Name and offset are copied because the functions below outlive the layout entry f.
    const std::string name = f.name;
    const std::size_t offset = f.offset;
    return {name, offset, f.size, [=](RecordImage& im, bool initial) { (im.*write)(offset, initial ? T{} : v); },
            [=](R& r) { ref(r) = v; },
            [=](const R& r, bool initial) {
                // The accessor needs a record it may change, so a const one is copied first.
                R copy = r;
                return same(name, ref(copy), initial ? T{} : v);
            }};
}

template <class R>
Field<R> valued(const LayoutField<R>& f)
{
    const std::string name = f.name;
    const std::size_t offset = f.offset;
    switch (f.kind) {
    case FieldKind::Int32:
        return number<R, std::int32_t>(f, f.int32, intValue(offset), &RecordImage::int32);
    case FieldKind::Real64:
        return number<R, double>(f, f.real64, realValue(offset), &RecordImage::real64);
    case FieldKind::Text: {
        const std::size_t capacity = f.capacity;
        const std::string bytes = textBytes(name, capacity);
        const QString text = textValue(name, capacity);
        // Capturing by value copies f itself, although it is a reference here, so the field stays
        // usable once the layout table is gone.
        return {name, offset, f.size,
                [=](RecordImage& im, bool initial) { im.text(offset, capacity, initial ? std::string() : bytes); },
                [=](R& r) {
                    // Found when the value is set, because the struct's own capacity could differ
                    // from the table while short texts still matched.
                    if (f.memberCapacity != capacity)
                        ADD_FAILURE() << name << " has capacity " << f.memberCapacity << ", the table says " << capacity;
                    f.setText(r, text);
                },
                [=](const R& r, bool initial) -> testing::AssertionResult {
                    const std::string stored = f.textBytes(r);
                    const QString read = files::fromCp1252(stored);
                    const std::string want = initial ? std::string() : bytes;
                    // Both the raw bytes and the decoded text must match: the first checks what
                    // the record holds, the second the conversion from Windows-1252.
                    if (stored == want && read == (initial ? QString() : text))
                        return testing::AssertionSuccess();
                    return testing::AssertionFailure() << name << " reads \"" << read.toStdString() << "\" ("
                                                       << stored.size() << " bytes), expected \""
                                                       << (initial ? std::string() : text.toStdString()) << "\"";
                }};
    }
    case FieldKind::Filler:
        break;
    }
    // The empty functions mark a filler: layoutCase drops fields without an expect, while
    // tilingGaps still needs the offset and size.
    return {"filler", offset, f.size, {}, {}, {}}; // part of the table, never written by a field
}

template <class R>
std::vector<Field<R>> valued(const Layout<R>& layout)
{
    std::vector<Field<R>> fields;
    for (const LayoutField<R>& f : layout)
        fields.push_back(valued(f));
    return fields;
}

// The three routines of a record type: azzera puts it in its initial state, riempi pads the texts
// before writing, togli trims them after reading.
template <class R>
struct Routines {
    void (*azzera)(R&);
    void (*riempi)(R&);
    void (*togli)(R&);
};

// A record type (or a role of one) with its table, type-erased for the table-driven tests.
struct LayoutCase {
    std::string name;
    std::size_t size;
    std::string filled;      // hand-made image: every field of the case with its value
    std::string initialised; // hand-made image of an initialised record
    std::vector<std::string> gaps; // holes or overlaps in the table (it must tile the record)
    std::function<std::string()> storeFilled;      // set through the struct, padded, written to a file
    std::function<std::string()> storeInitialised; // initialised, written to a file
    std::function<std::vector<std::string>(const std::string&, bool initial)> readBack; // failures
};

// Sorts its own copy by offset and walks it with next at the end of the previous field. A 4-byte
// field at 0 followed by one at 8 is reported as a hole; an offset below next is an overlap.
template <class R>
std::vector<std::string> tilingGaps(std::vector<Field<R>> table, std::size_t size)
{
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::vector<std::string> gaps;
    std::size_t next = 0;
    for (const auto& f : table) {
        if (f.offset != next)
            gaps.push_back(f.name + " at " + std::to_string(f.offset) + ", previous field ends at " + std::to_string(next));
        next = f.offset + f.size;
    }
    // Catches a last field that ends before the record does or runs past it.
    if (next != size)
        gaps.push_back("the table ends at " + std::to_string(next));
    return gaps;
}

// Goes through a real file, so the bytes compared are those writeRecords puts on disk and not the
// struct's memory.
template <class R>
std::string storeOne(const R& r)
{
    TempFolder tmp;
    const QString path = tmp.file("RECORD.DAT");
    files::writeRecords(path, std::vector<R>{r});
    const QByteArray b = readBytes(path);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

template <class R>
R loadOne(const std::string& image)
{
    TempFolder tmp;
    const QString path = tmp.file("RECORD.DAT");
    writeBytesFile(path, QByteArray(image.data(), static_cast<qsizetype>(image.size())));
    const std::vector<R> all = files::readRecords<R>(path);
    // Only EXPECT is possible here, as a fatal assertion needs a function returning void. The
    // fallback on the next line therefore keeps front() from being called on an empty vector.
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? R{} : all.front();
}

// `table` is the whole layout table; `role`, when given, lists the only fields a
// role sets (under their role names), every other field staying initialised.
template <class R>
LayoutCase layoutCase(std::string name, std::size_t size, std::vector<Field<R>> table, Routines<R> routines,
                      std::vector<Field<R>> role = {})
{
    // Calling the empty expect of a filler would throw, so fillers are dropped from this copy.
    // Tiling must be checked on the complete table.
    std::erase_if(table, [](const auto& f) { return !f.expect; }); // fillers only tile
    LayoutCase c;
    c.name = name;
    c.size = size;
    RecordImage initial(size);
    for (const auto& f : table)
        f.expect(initial, true);
    c.initialised = initial.bytes();

    const bool isRole = !role.empty();
    const std::vector<Field<R>> valued = isRole ? role : table;
    // Starts from the initialised image, so fields outside a role keep their initial bytes in the
    // filled one.
    RecordImage filled = initial;
    for (const auto& f : valued)
        f.expect(filled, false);
    c.filled = filled.bytes();

    c.storeFilled = [valued, routines] {
        R r;
        // Gives a known value to bytes that azzera may not touch, such as padding; otherwise the
        // stored bytes could change from run to run.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        routines.azzera(r);
        for (const auto& f : valued)
            f.set(r);
        // Must follow all the sets, since it pads the texts they have just stored.
        routines.riempi(r);
        return storeOne(r);
    };
    c.storeInitialised = [routines] {
        R r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        routines.azzera(r);
        return storeOne(r);
    };
    c.readBack = [table, valued, routines, isRole](const std::string& image, bool initialImage) {
        R r = loadOne<R>(image);
        // Trims before the checks, which expect texts without their padding blanks.
        routines.togli(r);
        std::vector<std::string> failures;
        auto note = [&](const testing::AssertionResult& ok) {
            if (!ok)
                failures.push_back(ok.message());
        };
        for (const auto& f : valued)
            note(f.check(r, initialImage));
        if (isRole) {
            for (const auto& f : table) {
                // Role fields are recognised by offset, because a role gives the same place
                // another name. A role field must therefore start where a table field starts;
                // otherwise the field beneath it would be expected to be empty.
                const bool roleField = std::any_of(valued.begin(), valued.end(),
                                                   [&](const auto& v) { return v.offset == f.offset; });
                if (!roleField)
                    note(f.check(r, true));
            }
        }
        return failures;
    };
    return c;
}

// For a type tested through its whole table: adds the tiling and the size of the struct. Role
// cases call layoutCase directly, so their gaps stay empty.
template <class R>
LayoutCase layoutCaseChecked(std::string name, std::size_t size, std::vector<Field<R>> table, Routines<R> routines)
{
    LayoutCase c = layoutCase(name, size, table, routines);
    // layoutCase received a copy, so this table still has its fillers and can cover the whole
    // record.
    c.gaps = tilingGaps(table, size);
    EXPECT_EQ(sizeof(R), size) << name;
    return c;
}

// A case is made only by the tests of that case: making every case's images
// and routines is a good part of a test program's start, which every test of
// the program pays.
struct LayoutCaseMaker {
    std::string name;
    // A plain function pointer, so the lambdas that fill it cannot capture anything.
    LayoutCase (*make)(std::string name);
};

std::vector<LayoutCaseMaker> layoutCases()
{
    // The sizes are written out by hand and not taken from sizeof, so a struct that grows or
    // shrinks fails its test.
    return {
        {"REC_ARTICOLO", [](std::string n) {
             return layoutCaseChecked<REC_ARTICOLO>(std::move(n), 440, valued(layoutArticolo()),
                                                   {AZZERA_RECORD, RIEMPI_SPAZI, TOGLI_SPAZI});
         }},
        {"REC_LOTTO", [](std::string n) {
             return layoutCaseChecked<REC_LOTTO>(std::move(n), 76, valued(layoutLotto()),
                                                {dati::AZZERA<REC_LOTTO>, dati::RIEMPI<REC_LOTTO>, dati::TOGLI<REC_LOTTO>});
         }},
        {"REC_DETTAGLIO", [](std::string n) {
             return layoutCaseChecked<REC_DETTAGLIO>(std::move(n), 976, valued(layoutDettaglio()),
                                                    {AZZERA_DETTAGLIO, RIEMPI_SPAZI_DETTAGLIO, TOGLI_SPAZI_DETTAGLIO});
         }},
        {"REC_DETTAGLIO_LISTINO", [](std::string n) {
             // A role shares the record of another type: the price list fields are set in a
             // REC_DETTAGLIO, and the remaining fields must stay initialised.
             return layoutCase<REC_DETTAGLIO>(std::move(n), 976, valued(layoutDettaglio()),
                                             {AZZERA_DETTAGLIO, RIEMPI_SPAZI_DETTAGLIO, TOGLI_SPAZI_DETTAGLIO}, valued(layoutListino()));
         }},
        {"REC_DITTA", [](std::string n) {
             return layoutCaseChecked<REC_DITTA>(std::move(n), 560, valued(layoutDitta()),
                                                {AZZERA_DITTA, RIEMPI_SPAZI_DITTA, TOGLI_SPAZI_DITTA});
         }},
        {"REC_SEDE", [](std::string n) {
             return layoutCaseChecked<REC_SEDE>(std::move(n), 1536, valued(layoutSede()),
                                               {AZZERA_SEDE, RIEMPI_SPAZI_SEDE, TOGLI_SPAZI_SEDE});
         }},
        {"REC_DOCUMENTO", [](std::string n) {
             return layoutCaseChecked<REC_DOCUMENTO>(std::move(n), 416, valued(layoutDocumento()),
                                                    {AZZERA_DOCUMENTO, RIEMPI_SPAZI_DOCUMENTO, TOGLI_SPAZI_DOCUMENTO});
         }},
        {"REC_DATI_DOCUMENTO", [](std::string n) {
             return layoutCaseChecked<REC_DATI_DOCUMENTO>(std::move(n), 1848, valued(layoutDatiDocumento()),
                                                         {AZZERA_DATI_DOCUMENTO, RIEMPI_SPAZI_DATI_DOCUMENTO, TOGLI_SPAZI_DATI_DOCUMENTO});
         }},
        {"REC_PAGAMENTO", [](std::string n) {
             return layoutCase<REC_DATI_DOCUMENTO>(std::move(n), 1848, valued(layoutDatiDocumento()),
                                                  {AZZERA_DATI_DOCUMENTO, RIEMPI_SPAZI_DATI_DOCUMENTO, TOGLI_SPAZI_DATI_DOCUMENTO}, valued(layoutPagamento()));
         }},
        {"REC_STATO_SDI", [](std::string n) {
             return layoutCase<REC_DATI_DOCUMENTO>(std::move(n), 1848, valued(layoutDatiDocumento()),
                                                  {AZZERA_DATI_DOCUMENTO, RIEMPI_SPAZI_DATI_DOCUMENTO, TOGLI_SPAZI_DATI_DOCUMENTO}, valued(layoutStatoSdi()));
         }},
        {"REC_TABELLA", [](std::string n) {
             return layoutCaseChecked<REC_TABELLA>(std::move(n), 800, valued(layoutTabella()),
                                                  {AZZERA_TABELLA, RIEMPI_SPAZI_TABELLA, TOGLI_SPAZI_TABELLA});
         }},
    };
}

// The first differing byte, for a readable failure.
std::string firstDifference(const std::string& got, const std::string& want)
{
    // Sizes are compared first, so the loop can index both strings by the length of one.
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + ", expected " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The casts to unsigned char in the message print 0xFF as 255 instead of a negative
        // number.
        if (got[i] != want[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(static_cast<unsigned char>(got[i]))
                + ", expected " + std::to_string(static_cast<unsigned char>(want[i]));
    }
    return {};
}

// GoogleTest makes a new fixture for each test, so a case is built once per test, at the first
// call of layout(), and then reused within it.
class RecordLayout : public testing::TestWithParam<LayoutCaseMaker> {
protected:
    const LayoutCase& layout()
    {
        if (!m_case)
            m_case = GetParam().make(GetParam().name);
        return *m_case;
    }

private:
    std::optional<LayoutCase> m_case;
};

} // namespace

TEST_P(RecordLayout, TableTilesTheWholeRecord)
{
    for (const auto& gap : layout().gaps)
        ADD_FAILURE() << gap;
}

TEST_P(RecordLayout, RecordFilledThroughTheStructIsStoredAsTheHandMadeImage)
{
    // A reference to the cached case, valid for as long as the fixture lives.
    const LayoutCase& c = layout();
    EXPECT_EQ(firstDifference(c.storeFilled(), c.filled), "");
}

TEST_P(RecordLayout, HandMadeImageReadsBackEveryFieldTrimmed)
{
    const LayoutCase& c = layout();
    for (const auto& failure : c.readBack(c.filled, false))
        ADD_FAILURE() << failure;
}

TEST_P(RecordLayout, InitialisedRecordHasZerosAndFullLengthBlanksAndReadsBackEmpty)
{
    const LayoutCase& c = layout();
    EXPECT_EQ(firstDifference(c.storeInitialised(), c.initialised), "");
    // The same image read back must give zeros and empty texts: the blanks that fill it are
    // padding, not content.
    for (const auto& failure : c.readBack(c.initialised, true))
        ADD_FAILURE() << failure;
}

// The record name becomes the end of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, RecordLayout, testing::ValuesIn(layoutCases()),
                         [](const testing::TestParamInfo<LayoutCaseMaker>& info) { return info.param.name; });

TEST(RecordLayoutText, BytesAfterTheStoredLengthAreIgnoredWhenRead)
{
    RecordImage image(sizeof(REC_LOTTO));
    image.int32(0, 1);
    std::string bytes = image.bytes();
    // A length byte of 3, the three characters of the text, then rubbish within the field. The
    // literal is split before the 7, which would otherwise be read as another hexadecimal digit of
    // the escape.
    const std::string lotto = std::string("\x03L\xE0" "7") + "GARBAGE";
    // Replaces eleven bytes from offset 4 with eleven others, so the image keeps the size of one
    // record.
    bytes.replace(4, lotto.size(), lotto);
    const REC_LOTTO r = loadOne<REC_LOTTO>(bytes);
    EXPECT_EQ(r.LOTTO.text(), QStringLiteral("Là7"));
}

TEST(RecordLayoutText, TextOfExactlyItsCapacityIsStoredUnchangedAndLongerTextIsCut)
{
    REC_ARTICOLO r = dati::nuovo<REC_ARTICOLO>();
    // The euro sign takes a single byte in Windows-1252, so the twenty characters exactly fill the
    // field; counted in UTF-8 they would be too long.
    r.CODICE = QStringLiteral("ABCDEFGHIJKLMNOPQRS€");  // 20 characters
    // 26 letters for a capacity of 20: U to Z are lost.
    r.LOTTO = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Padding and then trimming must leave a full field as it was, with no room for a blank and
    // nothing to remove.
    RIEMPI_SPAZI(r);
    TOGLI_SPAZI(r);
    EXPECT_EQ(r.CODICE.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRS€"));
    EXPECT_EQ(r.LOTTO.text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
}
