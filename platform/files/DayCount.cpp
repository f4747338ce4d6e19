#include "DayCount.h"


#include <algorithm>
#include <cmath>
#include <iterator>

namespace files {

namespace {
// The Julian day of day 0, 30/12/1899: a constant, so that a date turned into a
// day count while the program's statics are still being built is right too.
constexpr qint64 kEpochJulianDay = 2415019;
} // namespace

double dayCountFromDate(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(date.toJulianDay() - kEpochJulianDay);
}

QDate dateFromDayCount(double days)
{
    return QDate::fromJulianDay(kEpochJulianDay + static_cast<qint64>(std::floor(days)));
}

bool formatDayCountDigits(double days, char (&text)[10])
{
    const QDate date = dateFromDayCount(days);
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999)
        return false;
    // Written digit by digit: lists of many thousand rows format a date on each,
    // and the calendar's general formatter costs more than the rest of the row.
    const char digits[10] = {char('0' + day / 10),    char('0' + day % 10),        '/',
                             char('0' + month / 10),  char('0' + month % 10),      '/',
                             char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                             char('0' + year % 10)};
    std::copy(std::begin(digits), std::end(digits), std::begin(text));
    return true;
}

QString formatDayCount(double days)
{
    char text[10];
    if (!formatDayCountDigits(days, text))
        return dateFromDayCount(days).toString(QStringLiteral("dd/MM/yyyy"));
    return QString::fromLatin1(text, 10);
}

namespace {

char16_t unit(QChar c)
{
    return c.unicode();
}

char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

// White space as a date typed or read from a file may have around it: the ASCII blanks.
bool blank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Read by hand rather than by a pattern: an import reads a date on every order
// of its file, and a pattern match costs more than the rest of the order's fields.
template <class Text>
std::optional<double> parseDigits(Text text)
{
    std::size_t i = 0;
    const std::size_t n = static_cast<std::size_t>(text.size());
    while (i < n && blank(unit(text[i])))
        ++i;
    // A number of `least` to `most` ASCII digits at i, then `after` (none: 0).
    const auto number = [&](std::size_t least, std::size_t most, char16_t after) -> std::optional<int> {
        const std::size_t start = i;
        int value = 0;
        while (i < n && i - start < most && unit(text[i]) >= u'0' && unit(text[i]) <= u'9')
            value = value * 10 + (unit(text[i++]) - u'0');
        if (i - start < least)
            return std::nullopt;
        if (after) {
            if (i >= n || unit(text[i]) != after)
                return std::nullopt;
            ++i;
        }
        return value;
    };
    const auto day = number(1, 2, u'/');
    const auto month = day ? number(1, 2, u'/') : std::nullopt;
    const auto year = month ? number(4, 4, 0) : std::nullopt;
    if (!year)
        return std::nullopt;
    while (i < n && blank(unit(text[i])))
        ++i;
    if (i != n)
        return std::nullopt;
    const QDate d(*year, *month, *day);
    if (!d.isValid())
        return std::nullopt;
    return dayCountFromDate(d);
}

} // namespace

std::optional<double> parseDayCount(const QString& text)
{
    return parseDigits(QStringView(text));
}

std::optional<double> parseDayCount(std::string_view text)
{
    return parseDigits(text);
}

} // namespace files
