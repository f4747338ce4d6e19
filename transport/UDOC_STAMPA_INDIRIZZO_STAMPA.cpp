/*
 * Draws the address sheet twice on one page, so that each half is a complete label. The draw
 * method first measures the two line heights and the column width that every position depends on,
 * then calls copia once for each half. Each copy holds the sender at the left margin, then
 * "Spett.le", the destination and the note, all centred.
 */
#include "transport/UDOC_STAMPA_INDIRIZZO_STAMPA.h"

#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"

#include <utility>

namespace {

const QString TIMES_INDIRIZZO = QStringLiteral("TIMES NEW ROMAN");

// The left margin, in columns left of the page centre; the width a destination
// line fits into, in columns, and its sizes.
constexpr double MARGINE_INDIRIZZO = 35;
// Counted in widths of "O" at 11 points, whatever size the line ends up in: 73 columns against the
// 70 between the left margin and its mirror.
constexpr double LARGHEZZA_RIGA_INDIRIZZO = 73;
constexpr report::FontSizes CORPI_RIGA_INDIRIZZO{19, 4.5, 0.5};
constexpr double CORPO_SPETTABILE_INDIRIZZO = 19;
constexpr double CORPO_NOTA_INDIRIZZO = 24;

} // namespace

STAMPA_INDIRIZZO::STAMPA_INDIRIZZO(REC_SEDE intestazione, QString numero, QStringList destinazione, QString nota)
    : m_intestazione(std::move(intestazione)),
      m_numero(std::move(numero)),
      m_destinazione(std::move(destinazione)),
      m_nota(std::move(nota))
{
}

void STAMPA_INDIRIZZO::draw(report::ReportCanvas& canvas)
{
    canvas.setPen({Qt::black, Qt::SolidLine, 0.01 * report::MillimetresPerInch});
    canvas.setFont(TIMES_INDIRIZZO, 19);
    canvas.setBold(true);
    // Must be measured while the bold 19 font is current, because the next setFont changes what
    // lineHeight returns.
    m_r19 = canvas.lineHeight();
    canvas.setFont(TIMES_INDIRIZZO, 11);
    m_colonna = canvas.textWidth(QStringLiteral("O"));
    m_r11 = canvas.lineHeight();
    m_centro = canvas.pageWidth() / 2;
    m_sinistra = m_centro - MARGINE_INDIRIZZO * m_colonna;
    const double meta = canvas.pageHeight() / 2;
    // Both copies leave five small rows from sender to "Spett.le" (3 to 8, then 1 to 6). The
    // sender takes at most five lines, so its last one falls on the fourth row after the first.
    copia(canvas, 3 * m_r11, 8 * m_r11);
    copia(canvas, meta + m_r11, meta + 6 * m_r11);
}

void STAMPA_INDIRIZZO::copia(report::ReportCanvas& canvas, double mittente, double spettabile) const
{
    const REC_SEDE& sede = m_intestazione;
    QStringList righe{QStringLiteral("Doc. n. ") + m_numero + QStringLiteral(" Mittente:"), sede.RAGSOC.text()};
    if (stampa::PIENO(sede.DENOM2.text()))
        righe << sede.DENOM2.text();
    righe << sede.INDIRI.text() + QLatin1Char(' ') + sede.NUMCIV.text();
    righe << sede.CODPST.text() + QLatin1Char(' ') + sede.LOCALI.text() + QLatin1Char(' ') + sede.PROVIN.text();
    canvas.setFont(TIMES_INDIRIZZO, 11);
    double y = mittente;
    for (const QString& riga : righe) {
        canvas.drawText(m_sinistra, y, riga);
        y += m_r11;
    }

    canvas.setFont(TIMES_INDIRIZZO, CORPO_SPETTABILE_INDIRIZZO);
    canvas.drawText(m_centro, spettabile, QStringLiteral("Spett.le"), report::Align::Center);

    y = spettabile;
    for (const QString& letta : m_destinazione) {
        const QString riga = letta.trimmed();
        if (riga.isEmpty()) {
            y += m_r11;
            continue;
        }
        y += m_r19;
        // Set again for each line, because the previous one may have been shrunk. The step down
        // stays m_r19 even for a shrunk line.
        canvas.setFont(TIMES_INDIRIZZO, CORPI_RIGA_INDIRIZZO.largest);
        canvas.setBold(true);
        canvas.setFontSize(
            report::shrinkToWidth(canvas, riga, LARGHEZZA_RIGA_INDIRIZZO * m_colonna, CORPI_RIGA_INDIRIZZO).pointSize);
        canvas.drawText(m_centro, y, riga, report::Align::Center);
    }

    // The note follows the last destination line, so its height on the page depends on how many
    // lines were typed.
    y += 2 * m_r19;
    canvas.setFont(TIMES_INDIRIZZO, CORPO_NOTA_INDIRIZZO);
    canvas.setBold(true);
    canvas.drawText(m_centro, y, m_nota.trimmed(), report::Align::Center);
}
