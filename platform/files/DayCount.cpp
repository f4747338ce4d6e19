#include "DayCount.h"

#include <QRegularExpression>

#include <cmath>

namespace files {

namespace {
const QDate kEpoch(1899, 12, 30);
}

double dayCountFromDate(const QDate& date)
{
    return static_cast<double>(kEpoch.daysTo(date));
}

QDate dateFromDayCount(double days)
{
    return kEpoch.addDays(static_cast<qint64>(std::floor(days)));
}

QString formatDayCount(double days)
{
    return dateFromDayCount(days).toString(QStringLiteral("dd/MM/yyyy"));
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
