#pragma once

// Fonts and units of the reports: points, millimetres and a form's screen pixels.
// Used by every report and by the forms that measure a text as printed. Example to
// copy: purchases/stampa/UACQ_STAMPA_DOC.cpp.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

namespace report {

// Report positions are millimetres; devices count dots per inch.
inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerInch = 72;

// Forms measure their boxes and fonts in screen pixels, 96 to the inch: a box of
// a form measured as a report measures.
inline constexpr double ScreenPixelsPerInch = 96;
constexpr double screenPixelsToMillimetres(double pixels)
{
    return pixels * MillimetresPerInch / ScreenPixelsPerInch;
}
constexpr double screenPixelsToPoints(double pixels)
{
    return pixels * PointsPerInch / ScreenPixelsPerInch;
}

// A font as a report names it: family, size in points, style, colour, and the
// angle of the text in degrees, counter-clockwise about the point it is drawn at.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    double rotation = 0;

    // The Qt font to draw with. "Arial", "Times New Roman" and "Courier New", in
    // any letter case, resolve to the metric-compatible Liberation fonts.
    QFont toQFont() const;

    bool operator==(const ReportFont&) const = default;
};

// Measures of a font in millimetres. They do not depend on the device the pages
// go to, so the preview, the printer, a PDF and a test break pages alike.
class FontMetrics {
public:
    explicit FontMetrics(const ReportFont& font);

    double width(const QString& text) const;
    // The distance from one print line to the next.
    double lineHeight() const;
    // Ascent plus descent.
    double height() const;
    // How far the font reaches above its baseline, and below it: a text whose
    // top must stand at y goes on the baseline y + ascent().
    double ascent() const;
    double descent() const;

private:
    QFontMetricsF m_metrics;
    // The widths of the texts measured lately: a report writes the same names,
    // dates and codes on many rows.
    mutable QHash<QString, double> m_larghezze;
};

} // namespace report
