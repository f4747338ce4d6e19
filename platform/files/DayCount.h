#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace files {

// Dates are stored as day counts: day 0 is 30/12/1899, the fraction is the time of day.

double dayCountFromDate(const QDate& date);
QDate dateFromDayCount(double days);

// "DD/MM/YYYY", the short date format of every screen, file and report.
QString formatDayCount(double days);

// Reads "DD/MM/YYYY" (day and month of one or two digits); nothing for an invalid date.
std::optional<double> parseDayCount(const QString& text);

} // namespace files
