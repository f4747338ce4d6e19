/*
 * Lays out the accounting reports' page in units of the font itself: widths in "Z", heights in
 * lines. PAGINA_PROSPETTO must run first, as it sets the font and measures the page;
 * RIQUADRO_DITTA then draws with those measures and hands back the height from which the report
 * goes on.
 */
#include "reports/UKIT_PAGINA_PROSPETTO.h"

#include "platform/report/ReportCanvas.h"

#include <QStringList>

namespace pagina_prospetto {

const QString FONT = QStringLiteral("Times New Roman");
constexpr double PUNTI = 10;
constexpr double MEZZA_LARGHEZZA = 45;
constexpr double RIGHE_SOTTO_AL_LIMITE = 10;
constexpr double ALTEZZA_RIQUADRO = 5.3;
constexpr double RIENTRO = 3;

QString testo(const auto& campo)
{
    return campo.text().trimmed();
}

// The texts joined by a blank, as the fields stand.
QString uniti(std::initializer_list<QString> parti)
{
    // Empty parts are not skipped: a missing second name leaves a trailing blank.
    return QStringList(parti).join(QLatin1Char(' '));
}

} // namespace pagina_prospetto

PaginaProspetto PAGINA_PROSPETTO(report::ReportCanvas& canvas)
{
    using namespace pagina_prospetto;
    // Font and weight must be set before z and h are measured, since every position derives from
    // them.
    canvas.setFont(FONT, PUNTI);
    canvas.setBold(false);
    canvas.setPen(report::ReportPen{});
    PaginaProspetto p;
    p.z = canvas.textWidth(QStringLiteral("Z"));
    p.h = canvas.lineHeight();
    p.centro = canvas.pageWidth() / 2;
    p.sinistra = p.centro - MEZZA_LARGHEZZA * p.z;
    p.destra = p.centro + MEZZA_LARGHEZZA * p.z;
    p.limite = canvas.pageHeight() - RIGHE_SOTTO_AL_LIMITE * p.h;
    return p;
}

// With y at 5 h the box spans 5 h to 10.3 h, the texts stand at 6, 7 and 8 h, and 8 h is returned.
// That is inside the box, so the caller must still move past its lower edge.
double RIQUADRO_DITTA(report::ReportCanvas& canvas, const PaginaProspetto& p, double y, const REC_SEDE& d)
{
    using namespace pagina_prospetto;
    canvas.drawRect(p.sinistra, y, p.destra, y + ALTEZZA_RIQUADRO * p.h);
    const double aSinistra = p.x(RIENTRO);
    const double aDestra = p.destra - RIENTRO * p.z;
    y += p.h;
    canvas.drawText(aSinistra, y, uniti({testo(d.RAGSOC), testo(d.DENOM2)}));
    y += p.h;
    canvas.drawText(aSinistra, y, uniti({testo(d.INDIRI), testo(d.NUMCIV)}));
    if (!testo(d.PARIVA).isEmpty())
        canvas.drawText(aDestra, y, QStringLiteral("Partita IVA:   ") + testo(d.PARIVA), report::Align::Right);
    y += p.h;
    canvas.drawText(aSinistra, y, uniti({testo(d.CODPST), testo(d.LOCALI), testo(d.PROVIN)}));
    if (!testo(d.CODFIS).isEmpty())
        canvas.drawText(aDestra, y, QStringLiteral("Codice Fiscale:   ") + testo(d.CODFIS), report::Align::Right);
    return y;
}
