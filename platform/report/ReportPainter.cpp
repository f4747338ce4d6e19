/*
 * Replays a recorded document on a Qt device. paintDocument() walks the pages in order and
 * std::visit sends each item to the ItemPainter overload for its type, which turns millimetres
 * into device dots. Items are painted in the order drawn, so later ones cover earlier ones.
 */
#include "ReportPainter.h"
#include "ReportFont.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

namespace {


// Paints items given in millimetres on a device counted in its own dots; fonts
// keep their point sizes, which the device converts itself.
class ItemPainter {
public:
    // Dots per millimetre: a 1200 dpi device gives about 47.24, so 25.4 mm span 1200 dots.
    ItemPainter(QPainter& painter, const QPaintDevice& device)
        : m_painter(painter)
        , m_xScale(device.logicalDpiX() / MillimetresPerInch)
        , m_yScale(device.logicalDpiY() / MillimetresPerInch)
    {
    }

    void operator()(const TextItem& item)
    {
        double offset = 0;
        if (item.align == Align::Center)
            offset = item.width / 2;
        else if (item.align == Align::Right)
            offset = item.width;
        // Moving the origin to the anchor first makes the text turn about that point. The
        // alignment offset is applied after the rotation, so it runs along the slanted baseline;
        // restore() keeps both from reaching the next item.
        m_painter.save();
        m_painter.setFont(item.font.toQFont());
        m_painter.setPen(item.font.color);
        m_painter.translate(map(item.pos));
        // QPainter turns clockwise for positive angles, ReportFont counter-clockwise.
        m_painter.rotate(-item.font.rotation);
        m_painter.drawText(QPointF(-offset * m_xScale, 0), item.text);
        m_painter.restore();
    }

    void operator()(const LineItem& item)
    {
        m_painter.setPen(pen(item.pen));
        m_painter.drawLine(map(item.from), map(item.to));
    }

    void operator()(const RectItem& item)
    {
        m_painter.setPen(item.pen ? pen(*item.pen) : QPen(Qt::NoPen));
        m_painter.setBrush(QBrush(item.brush.color, item.brush.style));
        const QRectF rect = map(item.rect);
        if (item.radius > 0)
            m_painter.drawRoundedRect(rect, item.radius * m_xScale, item.radius * m_yScale);
        else
            m_painter.drawRect(rect);
    }

    void operator()(const ImageItem& item)
    {
        m_painter.drawImage(map(item.rect), item.image);
    }

private:
    QPointF map(const QPointF& mm) const { return QPointF(mm.x() * m_xScale, mm.y() * m_yScale); }
    QRectF map(const QRectF& mm) const { return QRectF(map(mm.topLeft()), map(mm.bottomRight())); }

    QPen pen(const ReportPen& p) const
    {
        QPen qpen(p.color, p.width * m_xScale, p.style);
        // A cosmetic pen ignores scaling, and at width 0 it draws the device's thinnest line.
        qpen.setCosmetic(p.width <= 0);
        return qpen;
    }

    QPainter& m_painter;
    double m_xScale;
    double m_yScale;
};

} // namespace

QPageLayout a4Layout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool paintDocument(const ReportDocument& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    ItemPainter paintItem(painter, device);
    for (int i = 0; i < document.pageCount(); ++i) {
        // begin() has already opened the first page, so three pages need two calls of newPage().
        if (i > 0 && !device.newPage())
            return false;
        for (const ReportItem& item : document.pages[i].items)
            std::visit(paintItem, item);
    }
    return painter.end();
}

} // namespace report
