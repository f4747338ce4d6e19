#include "ReportFont.h"

#include <QImage>

namespace report {

namespace {

// Fonts are measured as on a 1200 dpi device: fine enough that rounding to
// device pixels is far below anything a report places.
constexpr int MeasuringDpi = 1200;

// Reports name the Windows core fonts; without the aliases that fontconfig
// usually carries they must still land on the fonts their layouts were made for.
void installSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)installed;
}

const QImage& measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(MeasuringDpi / MillimetresPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

double toMillimetres(double pixels)
{
    return pixels * MillimetresPerInch / MeasuringDpi;
}

} // namespace

QFont ReportFont::toQFont() const
{
    installSubstitutes();
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Unhinted outlines keep advances proportional to the size on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

FontMetrics::FontMetrics(const ReportFont& font)
    : m_metrics(font.toQFont(), &measuringDevice())
{
}

double FontMetrics::width(const QString& text) const
{
    constexpr qsizetype LARGHEZZE_TENUTE = 4096;
    if (const auto trovata = m_larghezze.constFind(text); trovata != m_larghezze.constEnd())
        return *trovata;
    if (m_larghezze.size() >= LARGHEZZE_TENUTE)
        m_larghezze.clear();
    const double larghezza = toMillimetres(m_metrics.horizontalAdvance(text));
    m_larghezze.insert(text, larghezza);
    return larghezza;
}

double FontMetrics::lineHeight() const
{
    return toMillimetres(m_metrics.lineSpacing());
}

double FontMetrics::height() const
{
    return toMillimetres(m_metrics.height());
}

double FontMetrics::ascent() const
{
    return toMillimetres(m_metrics.ascent());
}

double FontMetrics::descent() const
{
    return toMillimetres(m_metrics.descent());
}

} // namespace report
