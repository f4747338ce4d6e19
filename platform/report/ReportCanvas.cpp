/*
 * Records drawing calls as items of a document instead of painting them. Each item goes to the
 * last page with the font, pen or brush current at the call, so these must be set before drawing.
 * Texts are measured as they are added, through a small store of font measures. Taking the
 * document fills in the page count and hands everything over, which makes it the final call on a
 * canvas.
 */
#include "ReportCanvas.h"

namespace report {

namespace {

// A private-use character: record texts are Windows-1252 and never hold one.
const QChar PageCountMark(0xE000);

QRectF corners(double left, double top, double right, double bottom)
{
    // Corners may come in any order: (50, 40) and (10, 20) give a rectangle from (10, 20), 40 wide
    // and 20 high.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

} // namespace

ReportCanvas::ReportCanvas(QPageLayout::Orientation orientation, const QString& title)
{
    m_document.title = title;
    m_document.orientation = orientation;
    // add() writes to the last page, so the list must never be empty while drawing.
    m_document.pages.append(ReportPage{});
}

double ReportCanvas::pageWidth() const
{
    return m_document.pageSize().width();
}

double ReportCanvas::pageHeight() const
{
    return m_document.pageSize().height();
}

QString ReportCanvas::pageCountText()
{
    // The count is unknown until the report is complete, so the text carries a mark that
    // takeDocument replaces.
    return QString(PageCountMark);
}

void ReportCanvas::newPage()
{
    m_document.pages.append(ReportPage{});
}

// The measures of a font are made once: a table sets its font again at every
// row and cell. A report of many fonts keeps the last ones.
constexpr std::size_t MISURE_TENUTE = 32;

void ReportCanvas::setFont(const ReportFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    // Null makes the next measurement look the font up again; the measures already made stay in
    // m_misure.
    m_metrics = nullptr;
}

void ReportCanvas::setFont(const QString& family, double pointSize)
{
    ReportFont font;
    font.family = family;
    font.pointSize = pointSize;
    setFont(font);
}

void ReportCanvas::setFontSize(double pointSize)
{
    if (pointSize == m_font.pointSize)
        return;
    m_font.pointSize = pointSize;
    m_metrics = nullptr;
}

void ReportCanvas::setBold(bool on)
{
    if (on == m_font.bold)
        return;
    m_font.bold = on;
    m_metrics = nullptr;
}

void ReportCanvas::setItalic(bool on)
{
    if (on == m_font.italic)
        return;
    m_font.italic = on;
    m_metrics = nullptr;
}

void ReportCanvas::setUnderline(bool on)
{
    // The measures in use are kept, as they are for colour and rotation, while size, bold and
    // italic drop them.
    m_font.underline = on;
}

void ReportCanvas::setFontColor(const QColor& color)
{
    m_font.color = color;
}

void ReportCanvas::setFontRotation(double degrees)
{
    m_font.rotation = degrees;
}

const FontMetrics& ReportCanvas::metrics() const
{
    if (m_metrics)
        return *m_metrics;
    for (const auto& [font, misure] : m_misure) {
        if (font == m_font) {
            m_metrics = misure.get();
            return *m_metrics;
        }
    }
    // The whole store is emptied at the limit, which frees every measure in it. m_metrics is null
    // at this point, so it is not left pointing at one, but a reference returned earlier would be.
    if (m_misure.size() >= MISURE_TENUTE)
        m_misure.clear();
    // Held by pointer, so m_metrics stays valid when m_misure grows and moves its entries.
    m_misure.emplace_back(m_font, std::make_unique<FontMetrics>(m_font));
    m_metrics = m_misure.back().second.get();
    return *m_metrics;
}

double ReportCanvas::textWidth(const QString& text) const
{
    return metrics().width(text);
}

double ReportCanvas::lineHeight() const
{
    return metrics().lineHeight();
}

double ReportCanvas::textHeight() const
{
    return metrics().height();
}

double ReportCanvas::textAscent() const
{
    return metrics().ascent();
}

void ReportCanvas::newLine()
{
    // The step is that of the font set now, so changing the font before or after the call gives
    // different lines.
    m_lineY += lineHeight();
}

void ReportCanvas::printLeft(double x, const QString& text)
{
    drawText(x, m_lineY, text, Align::Left);
}

void ReportCanvas::printCenter(double x, const QString& text)
{
    drawText(x, m_lineY, text, Align::Center);
}

void ReportCanvas::printRight(double x, const QString& text)
{
    drawText(x, m_lineY, text, Align::Right);
}

void ReportCanvas::drawText(double x, double y, const QString& text, Align align)
{
    // The width is taken in the current font; for a text holding the page count mark it is
    // provisional.
    add(TextItem{QPointF(x, y), text, align, m_font, textWidth(text)});
}

void ReportCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    add(LineItem{QPointF(x1, y1), QPointF(x2, y2), m_pen});
}

void ReportCanvas::moveTo(double x, double y)
{
    m_penPosition = QPointF(x, y);
}

void ReportCanvas::lineTo(double x, double y)
{
    drawLine(m_penPosition.x(), m_penPosition.y(), x, y);
    // Leaves the position at the line's end, so successive calls draw a connected path.
    moveTo(x, y);
}

void ReportCanvas::drawRect(double left, double top, double right, double bottom)
{
    add(RectItem{corners(left, top, right, bottom), m_pen, m_brush, 0});
}

void ReportCanvas::drawRoundedRect(double left, double top, double right, double bottom, double radius)
{
    add(RectItem{corners(left, top, right, bottom), m_pen, m_brush, radius});
}

void ReportCanvas::fillRect(double left, double top, double right, double bottom)
{
    // No pen is passed, so the area is filled without the outline drawRect gives.
    add(RectItem{corners(left, top, right, bottom), std::nullopt, m_brush, 0});
}

void ReportCanvas::drawImage(double left, double top, double right, double bottom, const QImage& image)
{
    add(ImageItem{corners(left, top, right, bottom), image});
}

void ReportCanvas::add(ReportItem item)
{
    m_document.pages.last().items.append(std::move(item));
}

ReportDocument ReportCanvas::takeDocument()
{
    const QString count = QString::number(m_document.pageCount());
    for (ReportPage& page : m_document.pages) {
        for (ReportItem& item : page.items) {
            TextItem* text = std::get_if<TextItem>(&item);
            if (text && text->text.contains(PageCountMark)) {
                text->text.replace(PageCountMark, count);
                // The number is not as wide as the mark it replaces, and the canvas may now be set
                // to another font, so the text is measured again in its own.
                text->width = FontMetrics(text->font).width(text->text);
            }
        }
    }
    // A member is not moved from implicitly on return; without std::move the pages would be
    // copied. Afterwards m_document can no longer be counted on to hold a page for add().
    return std::move(m_document);
}

} // namespace report
