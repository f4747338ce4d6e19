#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

// A recorded report as text for golden files: one item a line, positions in
// millimetres to two decimals.
//   <page> T <x> <y> <L|C|R> <points> <B|-> <text>   a text on its baseline
//   <page> L <x1> <y1> <x2> <y2> <pen width>          a line
//   <page> R <left> <top> <right> <bottom>            a rectangle
//   <page> I <left> <top> <right> <bottom>            a picture
// Within a page the items are sorted by kind and position: the dump says what
// stands where, not the order in which the report drew it.
QString dumpReport(const report::ReportDocument& document);

// The texts of a page in the order the report drew them.
QStringList pageTexts(const report::ReportPage& page);

// The first line where two dumps differ beyond the tolerance allowed to every
// number, as "line n: expected ... / actual ..."; empty when they agree.
QString compareReportDumps(const QString& expected, const QString& actual, double tolerance);

// The text of a PDF file as pdftotext reads it, every run of blanks and line
// ends collapsed into one blank: what a reader of the file sees, to search for
// a phrase. A file pdftotext cannot read fails the test and gives empty text.
QString pdfText(const QString& path);
