/*
 * Collects a search's rows and totals as plain texts and turns them into a ruled table when the
 * job is drawn. Rows and totals have to be given before draw, which sets the font, takes the
 * layout from disposizione and the widths from colonne, feeds the rows to a ColumnTable and ends
 * with the totals. The stored texts are only read there, so drawing again starts from the same
 * list.
 */
#include "core/UKIT_STAMPA_RICERCA.h"

#include "platform/report/ReportCanvas.h"

namespace stampa_ricerca {

const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
const report::ReportPen PENNA_RIGHE{Qt::black, Qt::SolidLine, 0.1};
// Has to follow PENNA_RIGHE, whose width it doubles: 2 * 0.1 = 0.2.
const report::ReportPen PENNA_CORNICE{Qt::black, Qt::SolidLine, 2 * PENNA_RIGHE.width};

// In line heights from the top of the page.
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double RIGA_TITOLI = 5;
constexpr double PASSO_RIGA = 1.3; // a row's line and the space over its rule
constexpr double RIGHE_SOTTO = 10; // no row starts this close to the page's bottom

constexpr double RIENTRO = 0.5; // "Z" between a right-aligned text and its column's edge

} // namespace stampa_ricerca

StampaRicerca::StampaRicerca(const QString& caption, AspettoRicerca aspetto, QList<ColonnaRicerca> colonne,
                             const QDateTime& momento)
    : m_titolo(TITOLO_STAMPA_RICERCA(caption, momento))
    , m_aspetto(aspetto)
    , m_colonne(std::move(colonne))
{
}

void StampaRicerca::riga(QStringList testi)
{
    m_righe.push_back(std::move(testi));
}

void StampaRicerca::draw(report::ReportCanvas& canvas)
{
    // disposizione measures the line height and the "Z" on this canvas, so the font has to be set
    // before it is called.
    canvas.setFont(stampa_ricerca::CARATTERE, m_aspetto.corpo);
    canvas.setPen(stampa_ricerca::PENNA_RIGHE);
    const double riga = canvas.lineHeight();
    const QString titolo = m_titolo;
    report::ColumnTable tabella(canvas, disposizione(canvas), colonne(), [titolo, riga](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, stampa_ricerca::RIGA_TITOLO * riga, titolo, report::Align::Center);
    });
    for (const QStringList& testi : m_righe)
        tabella.addRow(testi);
    tabella.finish(m_totali);
}

report::TableLayout StampaRicerca::disposizione(const report::ReportCanvas& canvas) const
{
    const double riga = canvas.lineHeight();
    const double z = canvas.textWidth(QStringLiteral("Z"));
    report::TableLayout d;
    d.left = canvas.pageWidth() / 2 - m_aspetto.mezzaLarghezza * z;
    d.unit = z;
    d.inset = stampa_ricerca::RIENTRO;
    d.headingTop = stampa_ricerca::TESTA_SOPRA * riga;
    d.headingBottom = m_aspetto.primaRiga * riga;
    d.titleBaseline = stampa_ricerca::RIGA_TITOLI * riga;
    d.titleAlign = report::Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.headingPen = stampa_ricerca::PENNA_CORNICE;
    d.firstRowTop = m_aspetto.primaRiga * riga;
    d.rowHeight = stampa_ricerca::PASSO_RIGA * riga;
    d.rowBaseline = riga;
    d.lineSpacing = riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - stampa_ricerca::RIGHE_SOTTO * riga;
    return d;
}

QList<report::TableColumn> StampaRicerca::colonne() const
{
    QList<report::TableColumn> colonne;
    double inizio = 0;
    // Turns right edges into widths: edges 9, 14 and 68 give 9, 5 and 54. A last column without an
    // edge has fine 0: after an edge of 76 its width is first -76, and with mezzaLarghezza 45 the
    // step after the loop makes it 90 - (0 + 76) = 14.
    for (const ColonnaRicerca& c : m_colonne) {
        colonne.append({c.titolo, c.fine - inizio, c.allineamento,
                        c.adatta ? std::optional<report::FontSizes>(m_aspetto.adatta) : std::nullopt});
        inizio = c.fine;
    }
    // the last column reaches the right edge, as far right of the centre as L is left of it
    if (!colonne.isEmpty())
        colonne.back().width = 2 * m_aspetto.mezzaLarghezza - (inizio - colonne.back().width);
    return colonne;
}

QString TITOLO_STAMPA_RICERCA(const QString& caption, const QDateTime& momento)
{
    // Without an AM/PM mark in the format, hh counts from 00 to 23.
    return caption + QStringLiteral(" (") + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
}
