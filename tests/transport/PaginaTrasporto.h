#pragma once

// What the tests of the transport-document and returns printers measure a page
// with: the units of its grid and its texts.

#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportOutput.h"

#include <QLatin1Char>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <optional>

namespace test_pagina_trasporto {

// The units of the page: u the width of "O" and h the line height of Times New
// Roman 10, L the left edge of the 80 columns, B the lower limit of the rows.
struct Misure {
    double u, h, L, B;
    double colonna(double k) const { return L + k * u; }
};

inline Misure misure()
{
    const report::FontMetrics times({QStringLiteral("TIMES NEW ROMAN"), 10});
    const report::ReportCanvas pagina(QPageLayout::Portrait, {});
    const double u = times.width(QStringLiteral("O"));
    const double h = times.lineHeight();
    return {u, h, pagina.pageWidth() / 2 - 40 * u, pagina.pageHeight() - 20 * h};
}

inline QStringList testi(const report::ReportPage& pagina)
{
    QStringList out;
    for (const auto& t : pagina.texts())
        out << t.text;
    return out;
}

// The first text of the page that starts so.
inline std::optional<report::TextItem> comincia(const report::ReportPage& pagina, const QString& inizio)
{
    for (const auto& t : pagina.texts())
        if (t.text.startsWith(inizio))
            return t;
    return std::nullopt;
}

// Every text of the page between "|", to look for a whole text.
inline QString tuttiITesti(const report::ReportPage& pagina)
{
    return QLatin1Char('|') + testi(pagina).join(QLatin1Char('|')) + QLatin1Char('|');
}

} // namespace test_pagina_trasporto
