/*
 * Renders a search list to pages in memory and checks where its texts and rules land. One helper
 * measures the font on a canvas of its own, another builds the same four-column list with as many
 * rows as asked, and each test renders that list and looks its texts up by content. Positions are
 * expected as multiples of the line height and of the width of "Z", so the checks do not depend on
 * what the font measures on a given machine.
 */
#include "core/UKIT_STAMPA_RICERCA.h"

#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"

#include <gtest/gtest.h>

#include <QDateTime>

using report::Align;

namespace {

const QString LUNGO = QStringLiteral(
    "Birrificio Artigianale del Monte Sereno Società Agricola a responsabilità limitata Via dei Campi 12 Brescia BS");

// Line height and "Z" of Times New Roman 9, the list's font.
struct Misure {
    double riga;
    double z;
    double centro;
    double altezza;
};

Misure misure()
{
    report::ReportCanvas canvas(QPageLayout::Portrait, QString());
    // The font must be set before anything is measured, since the line height and the width of "Z"
    // depend on it.
    canvas.setFont(QStringLiteral("TIMES NEW ROMAN"), 9);
    return {canvas.lineHeight(), canvas.textWidth(QStringLiteral("Z")), canvas.pageWidth() / 2, canvas.pageHeight()};
}

// Each column but the last gives its right edge in "Z" from the left edge of the table; the last
// runs to the full width, twice mezzaLarghezza, here 90. The fixed date and time make the title
// predictable.
StampaRicerca elenco(int righe)
{
    StampaRicerca stampa(QStringLiteral("Ricerca D.D.T."), {.corpo = 9, .mezzaLarghezza = 45},
                         {{QStringLiteral("Data"), 9},
                          {QStringLiteral("Titolare"), 68, Align::Center, true},
                          {QStringLiteral("Importo"), 76, Align::Right},
                          {QStringLiteral("Fattura")}},
                         QDateTime(QDate(2026, 12, 14), QTime(10, 5, 7)));
    for (int r = 1; r <= righe; ++r)
        stampa.riga({QStringLiteral("R%1").arg(r), QStringLiteral("Titolare %1").arg(r), QStringLiteral("1,00"),
                     QStringLiteral("da fatturare")});
    stampa.totali({QString(), QString(), QStringLiteral("TOTALE   5,00\n(Imponibile  4,10)")});
    return stampa;
}

const report::TextItem* testo(const report::ReportPage& pagina, const QString& t)
{
    const report::TextItem* trovato = pagina.findText(t);
    EXPECT_NE(trovato, nullptr) << qPrintable(t);
    return trovato;
}

} // namespace

// The page's measures follow the font: the edges, the title, the heading and
// the rows in line heights and "Z", the totals under the last row.
TEST(StampaRicerca, PlacesTitleHeadingRowsAndTotalsByTheFontsMeasures)
{
    const Misure m = misure();
    StampaRicerca stampa = elenco(2);
    const report::ReportDocument documento = report::render(stampa);
    ASSERT_EQ(documento.pageCount(), 1);
    const report::ReportPage& pagina = documento.pages[0];
    const double sinistra = m.centro - 45 * m.z;

    const report::TextItem* titolo = testo(pagina, QStringLiteral("Ricerca D.D.T. (14/12/2026 10:05:07)"));
    ASSERT_NE(titolo, nullptr);
    EXPECT_NEAR(titolo->pos.x(), m.centro, 0.01);
    EXPECT_NEAR(titolo->pos.y(), 3 * m.riga, 0.01);

    const report::TextItem* colonna = testo(pagina, QStringLiteral("Importo"));
    ASSERT_NE(colonna, nullptr);
    EXPECT_TRUE(colonna->font.bold);
    EXPECT_EQ(colonna->align, Align::Center);
    // Headings are centred in their column whatever the alignment of the cells: Importo runs from
    // 68 to 76, so its middle is 72, and Fattura from 76 to 90 gives 83.
    EXPECT_NEAR(colonna->pos.x(), sinistra + 72 * m.z, 0.01);
    EXPECT_NEAR(colonna->pos.y(), 5 * m.riga, 0.01);
    // the last column reaches the right edge
    EXPECT_NEAR(testo(pagina, QStringLiteral("Fattura"))->pos.x(), sinistra + 83 * m.z, 0.01);

    struct Atteso {
        QString testo;
        double x;
        Align allineamento;
        double riga; // baseline, in line heights from the top
    };
    // Rows start at 6.5 line heights and advance by 1.3, so the second sits at 7.8 and the totals
    // at 9.1, with a step of 1 for their second line. Centred cells use the middle of the column,
    // (9 + 68) / 2 = 38.5, while right-aligned ones stop half a "Z" before the edge, 76 - 0.5 =
    // 75.5.
    const Atteso attesi[] = {
        {QStringLiteral("R1"), sinistra + 4.5 * m.z, Align::Center, 6.5},
        {QStringLiteral("Titolare 2"), sinistra + 38.5 * m.z, Align::Center, 7.8},
        {QStringLiteral("TOTALE   5,00"), sinistra + 75.5 * m.z, Align::Right, 9.1},
        {QStringLiteral("(Imponibile  4,10)"), sinistra + 75.5 * m.z, Align::Right, 10.1},
    };
    for (const Atteso& a : attesi) {
        const report::TextItem* t = testo(pagina, a.testo);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->align, a.allineamento) << qPrintable(a.testo);
        EXPECT_NEAR(t->pos.x(), a.x, 0.01) << qPrintable(a.testo);
        EXPECT_NEAR(t->pos.y(), a.riga * m.riga, 0.01) << qPrintable(a.testo);
    }

    // a rule under each row, across the table; the frame's rules twice as thick
    int sottoRighe = 0;
    int cornice = 0;
    for (const report::LineItem& l : pagina.lines()) {
        const bool orizzontale = std::abs(l.from.y() - l.to.y()) < 0.001;
        if (orizzontale && std::abs(l.from.x() - sinistra) < 0.01 && std::abs(l.to.x() - (m.centro + 45 * m.z)) < 0.01) {
            // A row's rule lies 0.3 line heights under its baseline: 6.5 + 0.3 = 6.8 and 7.8 + 0.3
            // = 8.1.
            if (std::abs(l.from.y() - 6.8 * m.riga) < 0.01 || std::abs(l.from.y() - 8.1 * m.riga) < 0.01) {
                ++sottoRighe;
                EXPECT_DOUBLE_EQ(l.pen.width, 0.1);
            }
        }
        if (!orizzontale) {
            ++cornice;
            EXPECT_DOUBLE_EQ(l.pen.width, 0.2);
            EXPECT_NEAR(l.from.y(), 4 * m.riga, 0.01);
            EXPECT_NEAR(l.to.y(), 8.1 * m.riga, 0.01); // down to the last row's rule
        }
    }
    EXPECT_EQ(sottoRighe, 2);
    EXPECT_EQ(cornice, 5); // the left edge, three boundaries, the right edge
}

// A page takes rows while they start above its last ten lines; a holder too
// wide for its column is drawn smaller, never below 4.5 points.
TEST(StampaRicerca, TurnsThePageAboveItsLastTenLinesAndShrinksWideTexts)
{
    const Misure m = misure();
    // Row k, counted from 0, starts at 5.5 + 1.3k line heights and is taken while that is less
    // than the page height minus 10. On a page of 70 lines (70 - 15.5) / 1.3 = 41.9, so rows 0 to
    // 41 fit: the quotient cut to 41, plus 1, gives 42.
    const int perPagina = int((m.altezza - 10 * m.riga - 5.5 * m.riga) / (1.3 * m.riga)) + 1;
    StampaRicerca stampa = elenco(perPagina + 1);
    stampa.riga({QString(), QString(500, QLatin1Char('W'))});
    stampa.riga({QString(), LUNGO});
    const report::ReportDocument documento = report::render(stampa);
    ASSERT_EQ(documento.pageCount(), 2);
    EXPECT_NE(documento.pages[0].findText(QStringLiteral("R%1").arg(perPagina)), nullptr);
    const report::TextItem* primaDellaSeconda = documento.pages[1].findText(QStringLiteral("R%1").arg(perPagina + 1));
    ASSERT_NE(primaDellaSeconda, nullptr);
    EXPECT_NEAR(primaDellaSeconda->pos.y(), 6.5 * m.riga, 0.01);
    EXPECT_NE(documento.pages[1].findText(QStringLiteral("Ricerca D.D.T. (14/12/2026 10:05:07)")), nullptr);

    const report::TextItem* enorme = documento.pages[1].findText(QString(500, QLatin1Char('W')));
    ASSERT_NE(enorme, nullptr);
    EXPECT_DOUBLE_EQ(enorme->font.pointSize, 4.5);
    const report::TextItem* lungo =
        documento.pages[1].findText(LUNGO);
    ASSERT_NE(lungo, nullptr);
    EXPECT_LT(lungo->font.pointSize, 9.5);
    EXPECT_GT(lungo->font.pointSize, 4.5);
    // The column runs from 9 to 68, so a shrunk text has 59 "Z" to fit in.
    EXPECT_LE(lungo->width, 59 * m.z + 0.01);
    // The amount's column is not marked for shrinking and keeps the list's 9 points.
    EXPECT_DOUBLE_EQ(documento.pages[1].findText(QStringLiteral("1,00"))->font.pointSize, 9);
}
