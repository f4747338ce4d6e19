#include "stock/UKIT_ELENCHI.h"

#include "platform/report/ReportCanvas.h"

namespace {

const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO_MINIMO = 4;

// In line heights of the report's font.
constexpr double PASSO_RIGA = 1.3;
constexpr double RIGHE_SOTTO = 10; // a row starting lower than the page less these goes to the next page
// A right-aligned text stands this many widths of "Z" inside its column's edge.
constexpr double RIENTRO = 0.5;

} // namespace

StampaElencoStock::StampaElencoStock(ElencoStock elenco)
    : m_elenco(std::move(elenco))
{
}

void StampaElencoStock::draw(report::ReportCanvas& canvas)
{
    const DisposizioneElenco& p = m_elenco.disposizione;
    canvas.setFont(CARATTERE, p.corpo);
    const double riga = canvas.lineHeight();
    const double unita = canvas.textWidth(QStringLiteral("Z"));

    QList<report::TableColumn> colonne;
    double larghezza = 0;
    for (const ColonnaElenco& c : m_elenco.colonne) {
        report::TableColumn colonna{c.titolo, c.larghezza, c.allinea};
        if (c.adatta)
            colonna.shrink = report::FontSizes{p.corpo, CORPO_MINIMO, 1};
        colonne << colonna;
        larghezza += c.larghezza;
    }

    report::TableLayout d;
    d.left = (canvas.pageWidth() - larghezza * unita) / 2;
    d.unit = unita;
    d.inset = RIENTRO;
    d.headingTop = p.testaSopra * riga;
    d.headingBottom = p.testaSotto * riga;
    d.titleBaseline = p.baseTitoli ? *p.baseTitoli * riga
                                   : (d.headingTop + d.headingBottom - canvas.textHeight()) / 2 + canvas.textAscent();
    d.titleAlign = report::Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.firstRowTop = p.primaRiga * riga;
    d.rowHeight = PASSO_RIGA * riga;
    // the rule under a row stands 0.3 line heights under its baseline
    d.rowBaseline = riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;

    const QString titolo = m_elenco.titolo;
    const double rigaTitolo = p.rigaTitolo;
    report::ColumnTable tabella(canvas, d, colonne, [titolo, riga, rigaTitolo](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, rigaTitolo * riga, titolo, report::Align::Center);
    });
    for (const QStringList& r : m_elenco.righe)
        tabella.addRow(r);
    tabella.finish(m_elenco.totali);
    if (m_elenco.testoTotale && !m_elenco.totali.isEmpty()) {
        const double base = tabella.bottom() - d.rowHeight + d.rowBaseline;
        canvas.drawText(d.left + m_elenco.testoTotale->posizione * unita, base, m_elenco.testoTotale->testo,
                        report::Align::Center);
    }
}
