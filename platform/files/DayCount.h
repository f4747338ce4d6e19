#pragma once

// Dates as the data files store them (a day count) and as every screen, file and
// report shows them ("DD/MM/YYYY"). Used wherever a record's date is read, shown
// or typed. Example to copy: a typed date read back, as
// transport/UKIT_IMPORTA_ORDINI.cpp reads one.

#include <QDate>
#include <QString>

#include <optional>
#include <string_view>

namespace files {

// Dates are stored as day counts: day 0 is 30/12/1899, the fraction is the time of day.

double dayCountFromDate(const QDate& date);
QDate dateFromDayCount(double days);

// "DD/MM/YYYY", the short date format of every screen, file and report.
QString formatDayCount(double days);
// The same ten characters as bytes, for a date of the years 1 to 9999; false for
// any other (formatDayCount then writes what the calendar makes of it).
bool formatDayCountDigits(double days, char (&text)[10]);

// Reads "DD/MM/YYYY" (day and month of one or two digits); nothing for an invalid date.
std::optional<double> parseDayCount(const QString& text);
// The same from bytes (ASCII digits, "/" and blanks).
std::optional<double> parseDayCount(std::string_view text);

} // namespace files
