#include "ULISTVIEW_STAMPA.h"

#include "ULISTVIEW_TIPI.h"

#include "platform/report/ReportCanvas.h"

#include <cmath>

namespace {

const QString CARATTERE = QStringLiteral("COURIER NEW");
constexpr double CORPO = 12;        // points, when the line fits the page
constexpr double CORPO_MINIMO = 3;  // points, however wide the line
constexpr int RIGA_VERTICALE = 90;  // the widest line, in characters, printed in portrait
constexpr double SPESSORE_PENNA = 0.17; // millimetres: four dots of a 600 dpi printer
constexpr double ASCESA = 0.735;    // the part of Courier New's text height above the baseline

// Positions in line heights from the top of the page.
constexpr double RIGA_PAGINA = 1;
constexpr double RIGA_TITOLO = 3;
constexpr double RIGA_TESTA_SOPRA = 5;
constexpr double RIGA_TITOLI_COLONNE = 5.5;
constexpr double RIGA_TESTA_SOTTO = 7;
constexpr double RIGA_PRIMA_RIGA = 8;
constexpr int RIGHE_LIBERE = 10;         // line heights of a page kept free of rows
constexpr int CARATTERI_PAGINA = 10;     // "Pagina" starts this many characters from the right edge

} // namespace

StampaElenco::StampaElenco(QString titolo, std::vector<ColonnaStampata> colonne, std::vector<QStringList> righe)
    : m_titolo(std::move(titolo))
    , m_colonne(std::move(colonne))
    , m_righe(std::move(righe))
{
}

int StampaElenco::larghezzaRiga() const
{
    int totale = 0;
    for (const ColonnaStampata& c : m_colonne)
        totale += c.larghezza + 1;
    return totale;
}

QPageLayout::Orientation StampaElenco::orientation() const
{
    return larghezzaRiga() <= RIGA_VERTICALE ? QPageLayout::Portrait : QPageLayout::Landscape;
}

double StampaElenco::inizioColonna(int colonna) const
{
    double x = m_sinistra;
    for (int k = 0; k < colonna; ++k)
        x += (m_colonne[std::size_t(k)].larghezza + 1) * m_carattere;
    return x;
}

double StampaElenco::base(const report::ReportCanvas& canvas, double y) const
{
    return y + canvas.textHeight() * ASCESA;
}

void StampaElenco::draw(report::ReportCanvas& canvas)
{
    const int totale = larghezzaRiga();
    canvas.setPen({Qt::black, Qt::SolidLine, SPESSORE_PENNA});
    canvas.setBrush({Qt::white, Qt::NoBrush});
    canvas.setFont(CARATTERE, CORPO);
    // A line too wide for the page takes the largest smaller size that fits.
    if (canvas.pageWidth() < canvas.textWidth(QStringLiteral("W")) * totale) {
        double corpo = CORPO;
        while (corpo > CORPO_MINIMO && canvas.textWidth(QStringLiteral("M")) * totale >= canvas.pageWidth())
            canvas.setFontSize(--corpo);
    }
    m_riga = canvas.textHeight();
    m_carattere = canvas.textWidth(QStringLiteral("W"));
    m_sinistra = canvas.pageWidth() / 2 - m_carattere * totale / 2;
    const int righePerPagina = int(std::floor(canvas.pageHeight() / m_riga)) - RIGHE_LIBERE;

    INTESTA_PAGINA(canvas);
    double y = RIGA_PRIMA_RIGA * m_riga;
    int righeNellaPagina = 0;
    for (std::size_t r = 0; r < m_righe.size(); ++r) {
        const QStringList& testi = m_righe[r];
        for (int k = 0; k < int(m_colonne.size()) && k < testi.size(); ++k)
            canvas.drawText(inizioColonna(k) + m_carattere, base(canvas, y), TOGLI_SPAZI_TESTO(testi[k]));
        y += m_riga;
        if (++righeNellaPagina > righePerPagina && r + 1 < m_righe.size()) {
            canvas.newPage();
            INTESTA_PAGINA(canvas);
            y = RIGA_PRIMA_RIGA * m_riga;
            righeNellaPagina = 0;
        }
    }
}

void StampaElenco::INTESTA_PAGINA(report::ReportCanvas& canvas) const
{
    const double destra = inizioColonna(int(m_colonne.size()));
    const double sopra = RIGA_TESTA_SOPRA * m_riga;
    const double sotto = RIGA_TESTA_SOTTO * m_riga;
    canvas.drawText(canvas.pageWidth() - CARATTERI_PAGINA * m_carattere, base(canvas, RIGA_PAGINA * m_riga),
                    QStringLiteral("Pagina ") + QString::number(canvas.pageNumber()));
    canvas.drawLine(m_sinistra, sopra, destra, sopra);
    canvas.drawLine(m_sinistra, sotto, destra, sotto);
    canvas.drawLine(destra, sopra, destra, sotto);
    for (int k = 0; k < int(m_colonne.size()); ++k) {
        const double x = inizioColonna(k);
        canvas.drawLine(x, sopra, x, sotto);
        canvas.drawText(x + m_carattere, base(canvas, RIGA_TITOLI_COLONNE * m_riga),
                        TOGLI_SPAZI_TESTO(m_colonne[std::size_t(k)].titolo));
    }
    canvas.drawText(canvas.pageWidth() / 2, base(canvas, RIGA_TITOLO * m_riga), m_titolo, report::Align::Center);
}
