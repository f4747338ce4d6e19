#include "ULISTVIEW_STAMPA.h"

#include "ULISTVIEW_TIPI.h"

#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"

#include <cmath>

namespace {

const QString CARATTERE = QStringLiteral("COURIER NEW");
constexpr double CORPO = 12;        // points, when the line fits the page
constexpr double CORPO_MINIMO = 3;  // points, however wide the line
constexpr int RIGA_VERTICALE = 90;  // the widest line, in characters, printed in portrait
constexpr double SPESSORE_PENNA = 0.17; // millimetres: four dots of a 600 dpi printer

// Tops of texts and rules, in line heights from the top of the page.
constexpr double RIGA_PAGINA = 1;
constexpr double RIGA_TITOLO = 3;
constexpr double RIGA_TESTA_SOPRA = 5;
constexpr double RIGA_TITOLI_COLONNE = 5.5;
constexpr double RIGA_TESTA_SOTTO = 7;
constexpr double RIGA_PRIMA_RIGA = 8;
constexpr int RIGHE_LIBERE = 10;         // line heights of a page kept free of rows
constexpr int CARATTERI_PAGINA = 10;     // "Pagina" starts this many characters from the right edge
constexpr int SPAZIO_COLONNA = 1;        // characters between a column's edge and its texts, and added to its width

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
        totale += c.larghezza + SPAZIO_COLONNA;
    return totale;
}

QPageLayout::Orientation StampaElenco::orientation() const
{
    return larghezzaRiga() <= RIGA_VERTICALE ? QPageLayout::Portrait : QPageLayout::Landscape;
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

    report::ColumnTable tabella(canvas, disposizione(canvas), colonne(),
                                [this](report::ReportCanvas& c) { INTESTA_PAGINA(c); });
    for (const QStringList& testi : m_righe) {
        QStringList riga;
        for (const QString& testo : testi)
            riga << TOGLI_SPAZI_TESTO(testo);
        tabella.addRow(riga);
    }
    tabella.finish();
}

QList<report::TableColumn> StampaElenco::colonne() const
{
    QList<report::TableColumn> colonne;
    for (const ColonnaStampata& c : m_colonne)
        colonne.append({TOGLI_SPAZI_TESTO(c.titolo), double(c.larghezza + SPAZIO_COLONNA)});
    return colonne;
}

report::TableLayout StampaElenco::disposizione(const report::ReportCanvas& canvas) const
{
    const double ascesa = canvas.textAscent();
    report::TableLayout d;
    d.left = canvas.pageWidth() / 2 - m_carattere * larghezzaRiga() / 2;
    d.unit = m_carattere;
    d.inset = SPAZIO_COLONNA;
    d.headingTop = RIGA_TESTA_SOPRA * m_riga;
    d.headingBottom = RIGA_TESTA_SOTTO * m_riga;
    d.titleBaseline = RIGA_TITOLI_COLONNE * m_riga + ascesa;
    d.firstRowTop = RIGA_PRIMA_RIGA * m_riga;
    d.rowHeight = m_riga;
    d.rowBaseline = ascesa;
    // The page turns when its rows exceed the rows per page: it takes one more.
    d.rowsPerPage = int(std::floor(canvas.pageHeight() / m_riga)) - RIGHE_LIBERE + 1;
    return d;
}

void StampaElenco::INTESTA_PAGINA(report::ReportCanvas& canvas) const
{
    const double ascesa = canvas.textAscent();
    canvas.drawText(canvas.pageWidth() - CARATTERI_PAGINA * m_carattere, RIGA_PAGINA * m_riga + ascesa,
                    QStringLiteral("Pagina ") + QString::number(canvas.pageNumber()));
    canvas.drawText(canvas.pageWidth() / 2, RIGA_TITOLO * m_riga + ascesa, m_titolo, report::Align::Center);
}
