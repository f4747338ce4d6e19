/*
 * Writes a report as a header line followed by its pages and their items, keeping the order in
 * which they were drawn. One function turns an item into a line, built from small formatters for
 * numbers, points, boxes, fonts and quoted text. The output has no tolerance of its own beyond the
 * rounding to a tenth.
 */
#include "ReportText.h"

#include <QStringList>

#include <variant>

namespace {

QString mm(double value)
{
    // The sign is checked on the formatted text, which catches values that round to zero: -0.04
    // gives "-0.0" and becomes "0.0".
    const QString text = QString::number(value, 'f', 1);
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}

QString point(const QPointF& p)
{
    return mm(p.x()) + QLatin1Char(' ') + mm(p.y());
}

QString box(const QRectF& r)
{
    // Corner and size, not two corners: a rectangle from 10,10 to 60,30 reads "10.0 10.0 50.0
    // 20.0".
    return point(r.topLeft()) + QLatin1Char(' ') + mm(r.width()) + QLatin1Char(' ') + mm(r.height());
}

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    // Line breaks are escaped so that an item stays on one line, and backslashes so that a typed
    // \n differs from a real line break.
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString font(const report::ReportFont& f)
{
    // A plain font gives only family and size; each attribute adds a word only when set.
    QStringList parts{f.family, QString::number(f.pointSize)};
    if (f.bold)
        parts << QStringLiteral("bold");
    if (f.italic)
        parts << QStringLiteral("italic");
    if (f.underline)
        parts << QStringLiteral("underline");
    if (f.rotation != 0)
        parts << QStringLiteral("rotated %1").arg(f.rotation);
    return parts.join(QLatin1Char(' '));
}

QString align(report::Align a)
{
    switch (a) {
    case report::Align::Left: return QStringLiteral("left");
    case report::Align::Center: return QStringLiteral("centre");
    case report::Align::Right: return QStringLiteral("right");
    }
    return {};
}

QString item(const report::ReportItem& item)
{
    // One arg call fills all four places at once, so a "%4" inside the report's text is not taken
    // for a place to fill.
    if (const auto* t = std::get_if<report::TextItem>(&item))
        return QStringLiteral("text %1 %2 %3 %4").arg(point(t->pos), align(t->align), quoted(t->text), font(t->font));
    if (const auto* l = std::get_if<report::LineItem>(&item))
        return QStringLiteral("line %1 %2").arg(point(l->from), point(l->to));
    if (const auto* r = std::get_if<report::RectItem>(&item))
        return QStringLiteral("rect %1").arg(box(r->rect));
    const auto& i = std::get<report::ImageItem>(item);
    // The box is in millimetres, the size after it in the image's own pixels.
    return QStringLiteral("image %1 %2x%3")
        .arg(box(i.rect), QString::number(i.image.width()), QString::number(i.image.height()));
}

} // namespace

QString reportText(const report::ReportDocument& document)
{
    QString out = QStringLiteral("report %1 %2 %3 page(s)\n")
                      .arg(quoted(document.title),
                           document.orientation == QPageLayout::Portrait ? QStringLiteral("portrait")
                                                                         : QStringLiteral("landscape"),
                           QString::number(document.pageCount()));
    for (int p = 0; p < document.pageCount(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        for (const report::ReportItem& i : document.pages[p].items)
            out += item(i) + QLatin1Char('\n');
    }
    return out;
}
