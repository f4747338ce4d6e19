#pragma once

// The canvas every report draws on, in millimetres; what it draws goes to the
// preview, the printer, a PDF or a test unchanged. Used by every ReportJob.
// Example to copy: sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.cpp.

#include "ReportDocument.h"
#include "ReportFont.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace report {

// What a report draws on. Positions and sizes are millimetres from the top-left
// corner of the page, y growing downwards; font sizes are points. Text stands on
// its baseline: the y of a text, and the print line, are baselines.
// Everything drawn is kept in a ReportDocument that the back ends paint from.
class ReportCanvas {
public:
    ReportCanvas(QPageLayout::Orientation orientation, const QString& title);

    // --- pages ---
    double pageWidth() const;
    double pageHeight() const;
    // The current page, counted from 1 over the whole job.
    int pageNumber() const { return int(m_document.pages.size()); }
    // Stands for the number of pages of the whole job inside a text
    // ("Pagina 2 di " + pageCountText()); the number replaces it when the job
    // has drawn its last page, and widths and alignment follow the number.
    static QString pageCountText();
    void newPage();

    // --- font ---
    const ReportFont& font() const { return m_font; }
    void setFont(const ReportFont& font);
    // Family and size, with the rest plain: regular, black, upright.
    void setFont(const QString& family, double pointSize);
    void setFontSize(double pointSize);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setFontColor(const QColor& color);
    void setFontRotation(double degrees);

    double textWidth(const QString& text) const;
    // The distance from one print line to the next in the current font.
    double lineHeight() const;
    // Ascent plus descent of the current font.
    double textHeight() const;
    // The current font's ascent: a text whose top must stand at y is drawn on
    // the baseline y + textAscent().
    double textAscent() const;

    // --- pen and brush of lines and shapes ---
    const ReportPen& pen() const { return m_pen; }
    void setPen(const ReportPen& pen) { m_pen = pen; }
    const ReportBrush& brush() const { return m_brush; }
    void setBrush(const ReportBrush& brush) { m_brush = brush; }

    // --- the print line ---
    double lineY() const { return m_lineY; }
    void setLineY(double y) { m_lineY = y; }
    // Moves the print line down by the current font's line height.
    void newLine();
    void printLeft(double x, const QString& text);
    void printCenter(double x, const QString& text);
    void printRight(double x, const QString& text);

    // --- drawing ---
    // Text on the baseline y, starting at x, centred on x or ending at x.
    void drawText(double x, double y, const QString& text, Align align = Align::Left);
    void drawLine(double x1, double y1, double x2, double y2);
    // A line from the pen position, which then moves to its end.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Filled with the brush and outlined with the pen.
    void drawRect(double left, double top, double right, double bottom);
    void drawRoundedRect(double left, double top, double right, double bottom, double radius);
    // Filled with the brush, no outline.
    void fillRect(double left, double top, double right, double bottom);
    // The picture stretched into the rectangle.
    void drawImage(double left, double top, double right, double bottom, const QImage& image);

    // The pages drawn, the page count filled in. The canvas is spent.
    ReportDocument takeDocument();

    // The measures of the font set, kept until the font changes.
    const FontMetrics& metrics() const;

private:
    void add(ReportItem item);

    ReportDocument m_document;
    ReportFont m_font;
    ReportPen m_pen;
    ReportBrush m_brush;
    double m_lineY = 0;
    QPointF m_penPosition;
    // The measures of every font used, kept while the canvas lives: a register
    // turns bold and shrinks its fitted texts at every row, and measures each
    // font once.
    mutable std::vector<std::pair<ReportFont, std::unique_ptr<FontMetrics>>> m_misure;
    mutable const FontMetrics* m_metrics = nullptr;
};

} // namespace report
