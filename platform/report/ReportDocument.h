#pragma once

// The pages of a report as drawn, kept for the back ends and read by tests
// (tests/support/ReportDump.cpp). A report never builds one itself: it draws on a
// ReportCanvas.

#include "ReportFont.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

// The pages of a report as drawn: every text, line, rectangle and picture in
// millimetres from the top-left corner of an A4 sheet, in the order drawn. The
// preview, the printer and PDF files paint from it; tests read it.
namespace report {

enum class Align { Left, Center, Right };

// Width in millimetres; 0 is the thinnest line the device draws.
struct ReportPen {
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0.1;

    bool operator==(const ReportPen&) const = default;
};

// Qt::NoBrush leaves shapes unfilled.
struct ReportBrush {
    QColor color = Qt::white;
    Qt::BrushStyle style = Qt::SolidPattern;

    bool operator==(const ReportBrush&) const = default;
};

// A text on its baseline: pos is the baseline's left end, centre or right end
// as align says. width is the text's width in its font.
struct TextItem {
    QPointF pos;
    QString text;
    Align align = Align::Left;
    ReportFont font;
    double width = 0;

    // Horizontal extent of unrotated text.
    double left() const;
    double right() const;
};

struct LineItem {
    QPointF from;
    QPointF to;
    ReportPen pen;
};

// A rectangle filled with its brush and outlined with its pen; without a pen it
// is only filled. A radius above 0 rounds the corners.
struct RectItem {
    QRectF rect;
    std::optional<ReportPen> pen;
    ReportBrush brush;
    double radius = 0;
};

// A picture stretched into a rectangle.
struct ImageItem {
    QRectF rect;
    QImage image;
};

using ReportItem = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct ReportPage {
    QList<ReportItem> items;

    QList<TextItem> texts() const;
    QList<LineItem> lines() const;
    QList<RectItem> rects() const;
    QList<ImageItem> images() const;
    // The first text equal to this one, or nullptr.
    const TextItem* findText(const QString& text) const;
};

struct ReportDocument {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // A4 in millimetres, turned as the orientation says.
    QSizeF pageSize() const;
};

// The size in millimetres of an A4 sheet in this orientation.
QSizeF a4Size(QPageLayout::Orientation orientation);

} // namespace report
