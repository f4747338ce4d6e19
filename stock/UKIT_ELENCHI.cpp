/*
 * Lays out a list described by an ElencoStock and draws it through report::ColumnTable. The
 * constructor only stores the description; draw converts its measures, widths in "Z" and heights
 * in lines, into canvas units, then adds the rows and closes with the totals. The page heading is
 * a callback given to the table, which also draws the boxes of the column groups. The separate
 * totals text and the note are placed last, from the position the table reports after the totals
 * line.
 */
#include "stock/UKIT_ELENCHI.h"

#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"

namespace {

const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO_MINIMO = 4;

// In line heights of the report's font: the rule under a row, under its baseline.
constexpr double RIGA_SOTTO_RIGA = 0.3;
// The rules around a title between rules, in line heights from its baseline.
constexpr double RIGA_SOPRA_TITOLO = 1;
constexpr double RIGA_SOTTO_TITOLO = 0.4;

// The groups' boxes over the titles' box, whose top is `sopra`, each group's
// title centred in bold in its box.
void disegnaGruppi(report::ReportCanvas& c, const std::vector<GruppoColonne>& gruppi, const std::vector<double>& bordi,
                   double sopra, double altezzaGruppi)
{
    // The boxes grow upwards from the titles' box: with its top at 7 line heights and a group
    // height of 1.3, they run from 5.7 to 7.
    const double altezza = altezzaGruppi * c.lineHeight();
    c.setBold(true);
    for (const GruppoColonne& g : gruppi) {
        // Edge i is the left side of column i and one more edge closes the table, so prima 1 and
        // quante 2 span edges 1 to 3. The sum prima + quante must not exceed the number of
        // columns.
        const double sinistra = bordi[std::size_t(g.prima)];
        const double destra = bordi[std::size_t(g.prima + g.quante)];
        c.drawRect(sinistra, sopra - altezza, destra, sopra);
        c.drawText((sinistra + destra) / 2, sopra - altezza + (altezza - c.textHeight()) / 2 + c.textAscent(), g.titolo,
                   report::Align::Center);
    }
    c.setBold(false);
}

} // namespace

StampaElencoStock::StampaElencoStock(ElencoStock elenco)
    : m_elenco(std::move(elenco))
{
}

void StampaElencoStock::draw(report::ReportCanvas& canvas)
{
    const DisposizioneElenco& p = m_elenco.disposizione;
    // The font must be set before measuring, since every distance below derives from its line
    // height and its "Z".
    canvas.setFont(CARATTERE, p.corpo);
    const double riga = canvas.lineHeight();
    const double unita = canvas.textWidth(QStringLiteral("Z"));

    QList<report::TableColumn> colonne;
    double larghezza = 0;
    std::vector<double> bordi = {0}; // the columns' left edges, then the right edge, from the table's left
    for (const ColonnaElenco& c : m_elenco.colonne) {
        report::TableColumn colonna{c.titolo, c.larghezza, c.allinea};
        // With the default size of 8 the text tries 8, 7, 6, 5 and 4 points.
        if (c.adatta)
            colonna.shrink = c.corpi.value_or(report::FontSizes{p.corpo, CORPO_MINIMO, 1});
        colonna.fitWidth = c.larghezzaAdatta;
        colonna.lowerAlign = c.allineaSotto;
        colonna.halves = c.meta;
        colonna.paragraphs = c.paragrafi;
        colonne << colonna;
        larghezza += c.larghezza;
        // Widths 15, 10 and 20 give edges at 0, 15, 25 and 45 "Z".
        bordi.push_back(larghezza * unita);
    }

    report::TableLayout d;
    d.left = p.sinistraDalCentro ? canvas.pageWidth() / 2 - *p.sinistraDalCentro * unita
                                 : (canvas.pageWidth() - larghezza * unita) / 2;
    // From here the edges are page positions, as disegnaGruppi expects.
    for (double& x : bordi)
        x += d.left;
    d.unit = unita;
    d.inset = p.rientro;
    d.headingTop = p.testaSopra * riga;
    d.headingBottom = p.testaSotto * riga;
    // Without a baseline of its own, the title's text height is centred between the box's top and
    // bottom, and the ascent then leads from the text's top to its baseline.
    d.titleBaseline = p.baseTitoli ? *p.baseTitoli * riga
                                   : (d.headingTop + d.headingBottom - canvas.textHeight()) / 2 + canvas.textAscent();
    d.titleAlign = report::Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.headingPen = p.pennaCornice;
    d.firstRowTop = p.primaRiga * riga;
    d.rowHeight = p.passoRiga * riga;
    // the rule under a row stands 0.3 line heights under its baseline
    d.rowBaseline = (p.passoRiga - RIGA_SOTTO_RIGA) * riga;
    d.lineSpacing = p.interlinea * riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - p.righeSotto * riga;

    const QString titolo = m_elenco.titolo;
    const double rigaTitolo = p.rigaTitolo;
    const bool traRighe = p.titoloTraRighe;
    const double sinistra = d.left;
    const double destra = d.left + larghezza * unita;
    // The callback holds references to bordi and d, which are declared before the table and so
    // outlive it.
    report::ColumnTable tabella(canvas, d, colonne,
                                [titolo, riga, rigaTitolo, traRighe, sinistra, destra, &bordi, &d,
                                 this](report::ReportCanvas& c) {
                                    c.drawText(c.pageWidth() / 2, rigaTitolo * riga, titolo, report::Align::Center);
                                    disegnaGruppi(c, m_elenco.gruppi, bordi, d.headingTop, m_elenco.disposizione.altezzaGruppi);
                                    if (!traRighe)
                                        return;
                                    // With the title's baseline at 5.5 line heights, the rules
                                    // stand at 4.5 and 5.9.
                                    for (const double y : {rigaTitolo - RIGA_SOPRA_TITOLO, rigaTitolo + RIGA_SOTTO_TITOLO})
                                        c.drawLine(sinistra, y * riga, destra, y * riga);
                                });
    for (std::size_t i = 0; i < m_elenco.righe.size(); ++i)
        tabella.addRow(m_elenco.righe[i], {.bold = m_elenco.righeInGrassetto.contains(i)});
    const double sottoTotali = m_elenco.nota ? m_elenco.nota->righeSotto * riga : 0;
    // The totals are measured against the full page height, not bottomLimit, so they may use the
    // space kept free under the rows. The note's distance counts too, which keeps it on the same
    // page as the totals.
    if (!m_elenco.totali.isEmpty() && tabella.bottom() + d.rowHeight + sottoTotali > canvas.pageHeight())
        tabella.turnPage();
    tabella.finish(m_elenco.totali);
    if (m_elenco.totali.isEmpty())
        return;
    // With the default row of 1.3 line heights and its baseline at 1, this is 0.3 above the bottom
    // of the totals line.
    const double base = tabella.bottom() - d.rowHeight + d.rowBaseline;
    if (m_elenco.testoTotale)
        canvas.drawText(d.left + m_elenco.testoTotale->posizione * unita, base, m_elenco.testoTotale->testo,
                        m_elenco.testoTotale->allinea);
    if (!m_elenco.nota)
        return;
    const NotaElenco& nota = *m_elenco.nota;
    if (nota.corpi)
        canvas.setFontSize(report::shrinkToWidth(canvas, nota.testo, nota.larghezza * unita, *nota.corpi).pointSize);
    canvas.drawText(canvas.pageWidth() / 2, base + sottoTotali, nota.testo, report::Align::Center);
    // Restores the list's size, which the fitting of the note may have changed.
    canvas.setFont(CARATTERE, p.corpo);
}
