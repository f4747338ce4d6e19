#include "DayCount.h"

#include <QRegularExpression>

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

std::optional<double> parseDayCount(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return dayCountFromDate(d);
}

} // namespace files
