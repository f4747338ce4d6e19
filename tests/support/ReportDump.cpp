/*
 * Writes a recorded report as sorted lines of text, compares two such dumps, and extracts the text
 * of a PDF through the pdftotext program. Each item becomes an Entry that carries its sort key
 * beside its finished line; the entries are sorted page by page and joined. The comparison splits
 * those lines into words again, so it depends on the word order that entryOf writes.
 */
#include "ReportDump.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace report;

namespace {

QString millimetres(double value)
{
    // Rounding comes before the test for zero, so that -0.001, which rounds to negative zero,
    // prints as "0.00" and not "-0.00".
    const double rounded = std::round(value * 100) / 100;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString alignment(Align align)
{
    switch (align) {
    case Align::Left: return QStringLiteral("L");
    case Align::Center: return QStringLiteral("C");
    case Align::Right: return QStringLiteral("R");
    }
    return {};
}

QString corners(const QRectF& rect)
{
    return QStringList{millimetres(rect.left()), millimetres(rect.top()), millimetres(rect.right()),
                       millimetres(rect.bottom())}
        .join(QLatin1Char(' '));
}

// What a line of the dump is sorted by within its page.
struct Entry {
    int kind;
    double y;
    double x;
    QString line;

    bool operator<(const Entry& other) const
    {
        // From top to bottom, then left to right, on the unrounded coordinates. The line itself
        // comes last, so items at the same place have a fixed order whatever order they were drawn
        // in.
        return std::tie(kind, y, x, line) < std::tie(other.kind, other.y, other.x, other.line);
    }
};

Entry entryOf(const ReportItem& item)
{
    if (const auto* text = std::get_if<TextItem>(&item)) {
        // The text goes last because it may hold blanks: the words before it keep their places
        // when the line is split.
        return {0, text->pos.y(), text->pos.x(),
                QStringList{QStringLiteral("T"), millimetres(text->pos.x()), millimetres(text->pos.y()),
                            alignment(text->align), QString::number(text->font.pointSize),
                            text->font.bold ? QStringLiteral("B") : QStringLiteral("-"), text->text}
                    .join(QLatin1Char(' '))};
    }
    if (const auto* line = std::get_if<LineItem>(&item)) {
        return {1, line->from.y(), line->from.x(),
                QStringList{QStringLiteral("L"), millimetres(line->from.x()), millimetres(line->from.y()),
                            millimetres(line->to.x()), millimetres(line->to.y()), millimetres(line->pen.width)}
                    .join(QLatin1Char(' '))};
    }
    if (const auto* rect = std::get_if<RectItem>(&item))
        return {2, rect->rect.top(), rect->rect.left(), QStringLiteral("R ") + corners(rect->rect)};
    const auto& image = std::get<ImageItem>(item);
    return {3, image.rect.top(), image.rect.left(), QStringLiteral("I ") + corners(image.rect)};
}

// The positions of a dump line: x and y of a text, the corners of the others.
bool isPosition(const QStringList& words, qsizetype index)
{
    // Word 0 is the page and word 1 the kind. A text has its x and y in words 2 and 3, the other
    // kinds their coordinates in words 2 to 5. A text's point size (word 5) and a line's pen width
    // (word 6) are therefore not positions and must match exactly.
    const qsizetype last = words.value(1) == QStringLiteral("T") ? 3 : 5;
    return index >= 2 && index <= last;
}

// Words equal, positions within the tolerance.
bool agree(const QString& expected, const QString& actual, double tolerance)
{
    if (expected == actual)
        return true;
    const QStringList e = expected.split(QLatin1Char(' '));
    const QStringList a = actual.split(QLatin1Char(' '));
    // Empty parts are kept by the split, so one blank more or less inside a text also changes the
    // count.
    if (e.size() != a.size())
        return false;
    for (qsizetype i = 0; i < e.size(); ++i) {
        if (e[i] == a[i])
            continue;
        bool numbers = false;
        bool ok = false;
        const double x = e[i].toDouble(&numbers);
        const double y = a[i].toDouble(&ok);
        // The 1e-9 absorbs binary rounding: with a tolerance of 0.01, 10.00 against 10.01 agrees
        // whatever the last bits of the subtraction.
        if (!isPosition(e, i) || !numbers || !ok || std::abs(x - y) > tolerance + 1e-9)
            return false;
    }
    return true;
}

} // namespace

QStringList pageTexts(const ReportPage& page)
{
    QStringList t;
    for (const ReportItem& item : page.items)
        if (const auto* x = std::get_if<TextItem>(&item))
            t << x->text;
    return t;
}

QString dumpReport(const ReportDocument& document)
{
    QString dump;
    for (int p = 0; p < document.pageCount(); ++p) {
        std::vector<Entry> entries;
        for (const ReportItem& item : document.pages[p].items)
            entries.push_back(entryOf(item));
        std::sort(entries.begin(), entries.end());
        for (const Entry& entry : entries)
            dump += QString::number(p + 1) + QLatin1Char(' ') + entry.line + QLatin1Char('\n');
    }
    return dump;
}

QString compareReportDumps(const QString& expected, const QString& actual, double tolerance)
{
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QString wanted = i < e.size() ? e[i] : QStringLiteral("(nothing)");
        const QString got = i < a.size() ? a[i] : QStringLiteral("(nothing)");
        if (!agree(wanted, got, tolerance))
            return QStringLiteral("line %1: expected %2 / actual %3").arg(i + 1).arg(wanted, got);
    }
    return {};
}

QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // waitForFinished is also false when the program cannot be started or is still running after
    // 60 seconds.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitStatus() != QProcess::NormalExit || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << path.toStdString() << ": " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}
