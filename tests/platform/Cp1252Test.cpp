#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/ShortString.h"

#include <gtest/gtest.h>

#include <string>

using namespace files;

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const auto back = toCp1252(fromCp1252(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, EuroAndAccentedLettersHaveTheirBytes)
{
    EXPECT_EQ(*toCp1252(QStringLiteral("€àèéìòù")), std::string("\x80\xE0\xE8\xE9\xEC\xF2\xF9"));
    EXPECT_EQ(fromCp1252("\x80"), QStringLiteral("€"));
}

TEST(Cp1252, CharactersOutsideTheCodePageAreRefused)
{
    EXPECT_FALSE(toCp1252(QStringLiteral("Łódź")).has_value());
    EXPECT_FALSE(isCp1252Representable(QChar(0x4E2D)));
    EXPECT_TRUE(isCp1252Representable(QStringLiteral("Perché più")));
}

// The ASCII way must answer as the text upper-cased does, and bytes past ASCII
// go that way: a lower-case accented letter matches its capital, "ß" its "SS".
TEST(Cp1252, UpperContainsAnswersAsTheUpperCasedText)
{
    const struct {
        std::string bytes;
        QString what;
        bool holds;
    } cases[] = {
        {"Via Roma 12", QStringLiteral("ROMA"), true},
        {"via roma", QStringLiteral("A R"), true},
        {"RARA", QStringLiteral("RARA"), true},
        {"rar", QStringLiteral("RARA"), false},
        {"Roma", QStringLiteral("roma"), false}, // the filter is not upper-cased
        {"abc", QStringLiteral(""), true},
        {"", QStringLiteral(""), true},
        {"", QStringLiteral("A"), false},
        {"ROMA", QStringLiteral("RÒMA"), false},
        {"r\xF2" "ma", QStringLiteral("RÒMA"), true},
        {"stra\xDF" "e", QStringLiteral("STRASSE"), true},
        {"\x9C" "uvre", QStringLiteral("ŒUVRE"), true},
        {"a\tb", QStringLiteral("A\tB"), true},
        {std::string("a\0b", 3), QStringLiteral("B"), true},
        {"xxxab", QStringLiteral("XAB"), true},
        {"xxab", QStringLiteral("XXXAB"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upperContains(c.bytes, c.what), c.holds) << c.bytes << " / " << c.what.toStdString();
        EXPECT_EQ(upperContains(c.bytes, c.what), fromCp1252(c.bytes).toUpper().contains(c.what)) << c.bytes;
    }
}

TEST(ShortString, TrimFillAndCut)
{
    ShortString<5> s{};
    s.setText(QStringLiteral("  ab\t"));
    s.trim();
    EXPECT_EQ(s.bytes(), "ab");
    s.fillBlanks();
    EXPECT_EQ(s.bytes(), "ab   ");
    EXPECT_EQ(s.trimmedBytes(), "ab");
    s.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(s.bytes(), "abcde");
    EXPECT_THROW(s.setText(QStringLiteral("Ω")), std::invalid_argument);
}

TEST(ShortString, TrimmingTakesEveryControlAndBlankAtBothEnds)
{
    const struct {
        std::string text;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {"        ", ""},
        {"                 ", ""},
        {"ab" + std::string(248, ' '), "ab"},
        {std::string(9, ' ') + "ab", "ab"},
        {"ab       \t        ", "ab"},
        {"ab\x01\x02\x03\x04\x05\x06\x07\x08       ", "ab"},
        {"a       b        ", "a       b"},
        {"\xA0        ", "\xA0"}, // a no-break space is a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimControls(c.text), c.trimmed) << c.text;
}

TEST(ShortString, PaddedComparisonIsBytewiseUnsigned)
{
    ShortString<10> a{}, b{};
    a.setText(QStringLiteral("Zeta"));
    b.setText(QStringLiteral("Èva"));
    EXPECT_LT(comparePadded(a, b), 0); // an accented letter sorts after "Z"
    b.setText(QStringLiteral("Zeta "));
    EXPECT_EQ(comparePadded(a, b), 0);
}

// A day count made while the statics of the program are built, as a constant of
// a test or a unit is: it must not depend on another unit's statics.
const double kDayOfAStatic = dayCountFromDate(QDate(2026, 3, 10));

TEST(DayCount, DayZeroIsThe30thOfDecember1899)
{
    EXPECT_EQ(kDayOfAStatic, 46091.0);
    EXPECT_EQ(formatDayCount(0), QStringLiteral("30/12/1899"));
    EXPECT_EQ(*parseDayCount(QStringLiteral("01/01/2024")), 45292.0);
    EXPECT_EQ(formatDayCount(45292.75), QStringLiteral("01/01/2024"));
    EXPECT_FALSE(parseDayCount(QStringLiteral("31/02/2024")).has_value());
    EXPECT_FALSE(parseDayCount(QStringLiteral("__/__/____")).has_value());
}

// A date is read from a typed field and from the bytes of a file alike: a table
// of what is taken and what is refused, through both.
TEST(DayCount, ParsesDayMonthYearWithBlanksAroundAndRefusesAnythingElse)
{
    struct Case {
        const char* text;
        double expected; // 0: refused
    };
    const Case cases[] = {
        {"01/01/2024", 45292},  {"1/1/2024", 45292},     {" \t1/01/2024\r\n", 45292}, {"29/02/2024", 45351},
        {"31/12/9999", 2958465}, {"", 0},                {"01/01/24", 0},             {"001/01/2024", 0},
        {"01/001/2024", 0},     {"01/01/20245", 0},      {"01/01/2024x", 0},          {"01-01-2024", 0},
        {"29/02/2023", 0},      {"00/01/2024", 0},       {"01/13/2024", 0},           {"01/01/0000", 0},
        {"1 /01/2024", 0},      {"01/01/ 2024", 0},      {"+1/01/2024", 0},           {"01/01/2024 10:00", 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> expected = c.expected ? std::optional<double>(c.expected) : std::nullopt;
        EXPECT_EQ(parseDayCount(QString::fromLatin1(c.text)), expected) << c.text;
        EXPECT_EQ(parseDayCount(std::string_view(c.text)), expected) << c.text;
    }
    // digits of another script are no digits of a date
    EXPECT_FALSE(parseDayCount(QStringLiteral("\uFF10\uFF11/01/2024")).has_value());
    EXPECT_FALSE(parseDayCount(QStringLiteral("01/01/2024\u00A0")).has_value());
}
