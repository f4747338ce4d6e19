#include "TextFit.h"

#include "ReportCanvas.h"
#include "ReportFont.h"

#include <algorithm>

namespace report {

namespace {

const QChar Blank(QLatin1Char(' '));

// Cuts from the front of text the longest part that fits, at least one
// character so that every call makes progress.
QString cutFront(const FontMetrics& metrics, QString& text, double width)
{
    qsizetype length = 1;
    while (length < text.size() && metrics.width(text.left(length + 1)) <= width)
        ++length;
    QString front = text.left(length);
    text.remove(0, length);
    return front;
}

// A paragraph holds no line feed. Its leading blanks stay with its first word;
// the blanks where it breaks are dropped.
void wrapParagraph(const FontMetrics& metrics, const QString& paragraph, double width, LongWords longWords,
                   QStringList& lines)
{
    const qsizetype linesBefore = lines.size();
    QString line;
    qsizetype at = 0;
    while (at < paragraph.size()) {
        const auto isWord = [](QChar c) { return c != Blank; };
        const qsizetype wordStart = std::find_if(paragraph.begin() + at, paragraph.end(), isWord) - paragraph.begin();
        if (wordStart == paragraph.size())
            break; // trailing blanks
        const qsizetype wordEnd = std::find(paragraph.begin() + wordStart, paragraph.end(), Blank) - paragraph.begin();
        const bool afterBreak = line.isEmpty() && lines.size() > linesBefore;
        const QString gap = afterBreak ? QString() : paragraph.mid(at, wordStart - at);
        const QString word = paragraph.mid(wordStart, wordEnd - wordStart);
        at = wordEnd;

        QString candidate = line + gap + word;
        if (metrics.width(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
            candidate = word;
        }
        while (longWords == LongWords::Broken && metrics.width(candidate) > width)
            lines << cutFront(metrics, candidate, width);
        line = candidate;
    }
    if (!line.isEmpty() || lines.size() == linesBefore)
        lines << line; // an empty paragraph is an empty line
}

QStringList wrap(const FontMetrics& metrics, const QString& text, double width,
                 LongWords longWords = LongWords::Broken)
{
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (paragraphs.last().isEmpty())
        paragraphs.removeLast(); // a final line feed ends the last line; it starts none
    QStringList lines;
    for (QString& paragraph : paragraphs) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        wrapParagraph(metrics, paragraph, width, longWords, lines);
    }
    return lines;
}

// Tries the sizes from the largest down; fit() measures the text in a font of
// that size, fills the lines and says whether they fit.
template <class Fit>
FittedText largestFitting(const ReportCanvas& canvas, const FontSizes& sizes, Fit fit)
{
    ReportFont font = canvas.font();
    FittedText fitted;
    double size = std::max(sizes.largest, sizes.smallest);
    for (int tried = 1;; ++tried) {
        font.pointSize = size;
        fitted.pointSize = size;
        fitted.lines.clear();
        // the canvas's own measures while the size tried is the font's
        fitted.fits = font == canvas.font() ? fit(canvas.metrics(), fitted.lines) : fit(FontMetrics(font), fitted.lines);
        if (fitted.fits || size <= sizes.smallest)
            return fitted;
        // Computed from the largest, so that half points do not drift.
        size = sizes.step > 0 ? std::max(sizes.largest - tried * sizes.step, sizes.smallest) : sizes.smallest;
    }
}

} // namespace

QStringList wrapText(const ReportCanvas& canvas, const QString& text, double width, LongWords longWords)
{
    return wrap(FontMetrics(canvas.font()), text, width, longWords);
}

QStringList wrapText(const ReportFont& font, const QString& text, double width, LongWords longWords)
{
    return wrap(FontMetrics(font), text, width, longWords);
}

FittedText shrinkToWidth(const ReportCanvas& canvas, const QString& text, double width, const FontSizes& sizes)
{
    return largestFitting(canvas, sizes, [&](const FontMetrics& metrics, QStringList& lines) {
        lines << text;
        return metrics.width(text) <= width;
    });
}

FittedText shrinkToLines(const ReportCanvas& canvas, const QString& text, double width, int maxLines,
                         const FontSizes& sizes)
{
    return largestFitting(canvas, sizes, [&](const FontMetrics& metrics, QStringList& lines) {
        lines = wrap(metrics, text, width);
        return lines.size() <= maxLines;
    });
}

} // namespace report
