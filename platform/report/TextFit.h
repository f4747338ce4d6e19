#pragma once

// Texts fitted into boxes of a report: broken into lines, or printed at the
// largest size that fits. Used by the document printers and the printed forms.
// Example to copy: transport/stampa/UKIT_PAGINA_TRASPORTO.cpp.

#include <QString>
#include <QStringList>

// Fitting texts into boxes on the canvas: breaking them into lines of a width,
// and choosing the largest font size at which they fit. Widths are millimetres;
// texts are measured in the canvas's current font, whose size alone is varied.
namespace report {

class ReportCanvas;
struct ReportFont;

// What becomes of a word wider than the width: broken where it reaches it, or
// kept whole on a line of its own, wider than the width (a text then shrunk to
// fit its lines is printed small rather than with a word cut).
enum class LongWords { Broken, KeptWhole };

// The lines of a text no wider than width: broken at blanks, the blanks of a
// break dropped and those inside a line kept; a word wider than the width as
// `longWords` says. A line feed (CR LF or LF) always breaks, so an empty
// paragraph is an empty line. An empty text has no lines.
QStringList wrapText(const ReportCanvas& canvas, const QString& text, double width,
                     LongWords longWords = LongWords::Broken);
// The same in a font of its own, whatever the canvas draws in: how a text box of
// a form, measured in millimetres (screenPixelsToMillimetres), breaks the text.
QStringList wrapText(const ReportFont& font, const QString& text, double width,
                     LongWords longWords = LongWords::Broken);

// The font sizes tried, in points: largest first, then smaller by step each
// time (a step of 0 goes straight to smallest), never below smallest, which is
// always the last one tried.
struct FontSizes {
    double largest;
    double smallest;
    double step = 1;
};

// A text fitted into a box: its lines and the size they are drawn at. When not
// even the smallest size fits, the whole text stands at that size and overflows
// the box: nothing of it is cut.
struct FittedText {
    QStringList lines;
    double pointSize = 0;
    bool fits = false;
};

// On one line: the largest size at which the text is no wider than width.
FittedText shrinkToWidth(const ReportCanvas& canvas, const QString& text, double width, const FontSizes& sizes);

// Wrapped at width (wrapText): the largest size at which the text takes no more
// than maxLines lines.
FittedText shrinkToLines(const ReportCanvas& canvas, const QString& text, double width, int maxLines,
                         const FontSizes& sizes);

} // namespace report
