/*
 * Shows the candidate articles in a two-column grid and lets the user mark them. The constructor
 * ties each column to functions over REC_ARTICOLO, one giving the cell's text and, for "Sel.",
 * another putting what was typed back into the record. FormShow then loads the list file through
 * that binding, so the grid must be built first. Drawing goes through one function that colours a
 * cell by title, row parity and current row.
 */
#include "stock/UPROD_SCEGLI_PRODOTTI_GIACENTI.h"

#include "core/UKIT_FORM.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace scegli_prodotti_giacenti {

constexpr int ALTEZZA_RIGA = 23;
constexpr int LARGHEZZA_PRODOTTO = 685;
constexpr int LARGHEZZA_SCELTA = 50;
// The text of a product is shortened until it fits this many pixels.
constexpr int LARGHEZZA_TESTO = 515;
// In points, unlike the pixel measures above.
constexpr int CORPO_RIGA_SCELTA = 12;

// The light cream of the odd rows, the system's colour under the even ones; the
// row last chosen in dark red, larger.
void disegna(const ui::StringGrid& griglia, QPainter& painter, const QRect& rect, const ui::GridCell& cella,
             const ui::CellText& testo)
{
    // The title is left out, so it keeps its own colours even if it is reported as part of the
    // current row.
    const bool scelta = cella.inCurrentRow && !cella.title;
    QColor sfondo = QApplication::palette().color(QPalette::Button);
    if (cella.title)
        sfondo = Qt::white;
    else if (cella.row % 2 == 1)
        sfondo = QColor(255, 251, 240);
    painter.fillRect(rect, sfondo);
    // shortened as the form's own font measures it
    const QString mostrato =
        cella.col == 0 && !cella.title ? ui::shortenToFit(griglia.fontMetrics(), testo, testo.fitWidth) : testo.text;
    // The chosen row is drawn bold and larger than the font the text was measured with, so it can
    // exceed 515 pixels; the column's 685 leave 170 to spare.
    QFont font = painter.font();
    font.setBold(cella.title || (scelta && cella.col == 0));
    if (scelta)
        font.setPointSize(CORPO_RIGA_SCELTA);
    painter.setFont(font);
    painter.setPen(cella.title ? QColor(0, 128, 0) : scelta ? QColor(128, 0, 0) : QColor(Qt::blue));
    const Qt::Alignment allinea = cella.col == 0 && !cella.title ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    painter.drawText(rect.adjusted(2, 0, -2, 0), allinea, mostrato);
}

} // namespace scegli_prodotti_giacenti

TFPROD_SCEGLI_PRODOTTI_GIACENTI::TFPROD_SCEGLI_PRODOTTI_GIACENTI()
    : Form(QStringLiteral("FPROD_SCEGLI_PRODOTTI_GIACENTI"))
{
    namespace k = scegli_prodotti_giacenti;
    setWindowTitle(QStringLiteral("Scegli i prodotti "));
    // 685 + 50 + 60 = 795 pixels: both columns and some room around them.
    resize(k::LARGHEZZA_PRODOTTO + k::LARGHEZZA_SCELTA + 60, 600);
    auto* colonna = new QVBoxLayout(this);
    Label1 = ui::named(new QLabel(QStringLiteral("Aggiungi un carattere qualsiasi per selezionare  i prodotti"), this),
                       "Label1");
    colonna->addWidget(Label1);
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    colonna->addWidget(STGRID, 1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { accept(); }},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { FormShow(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));

    STGRID->setDefaultRowHeight(k::ALTEZZA_RIGA);
    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_ARTICOLO>>{
            colonnaFissaAdattata<REC_ARTICOLO>(
                QStringLiteral("Materia prima / U.M."), k::LARGHEZZA_PRODOTTO, k::LARGHEZZA_TESTO,
                [](const REC_ARTICOLO& a) {
                    // Code "A1", description "Malto" and unit "KG" give the text "A1-Malto" and,
                    // from the second function, "-KG".
                    return a.CODICE.text().trimmed() + QLatin1Char('-') + a.DESCRIZIONE.text().trimmed().left(250);
                },
                [](const REC_ARTICOLO& a) { return QLatin1Char('-') + a.UNITA_MISURA.text().trimmed(); }),
            {QStringLiteral("Sel."), k::LARGHEZZA_SCELTA,
             [](const REC_ARTICOLO& a) { return a.ANNO == 1 ? QStringLiteral("X") : QString(); },
             [](REC_ARTICOLO& a, const QString& testo) {
                 // ANNO serves as the mark here, not as a year. "X" or "7" gives 1, while "" or "
                 // X" gives 0; whichever character was typed, the cell then reads "X".
                 a.ANNO = !testo.isEmpty() && testo.front() != QLatin1Char(' ') ? 1 : 0;
                 return true;
             }}},
        0, BCONF);
    m_griglia->impostaDisegno([this](QPainter& painter, const QRect& rect, const ui::GridCell& cella,
                                     const ui::CellText& testo) {
        scegli_prodotti_giacenti::disegna(*STGRID, painter, rect, cella, testo);
    });
    // Any character marks; a cell that keeps more than one takes no more (a key
    // typed over a selected text replaces it).
    STGRID->setCellEditorSetup([](ui::TextEdit& editor, int, int) {
        // The limit is checked on what would remain once the selection is replaced. With "A" in
        // the cell a "B" is accepted; with "AB" and nothing selected a further key becomes a null
        // character; with "AB" wholly selected nothing remains, so the key passes.
        editor.setCharFilter([](QChar tasto, const QLineEdit& cella) {
            QString resta = cella.text();
            if (cella.hasSelectedText())
                resta.remove(cella.selectionStart(), cella.selectedText().size());
            return resta.trimmed().size() > 1 ? QChar() : tasto;
        });
        editor.setAlignment(Qt::AlignCenter);
    });
}

// Serves both the showing of the form and "&Svuota": each time the list is loaded again from its
// file and the focus goes back to the grid.
void TFPROD_SCEGLI_PRODOTTI_GIACENTI::FormShow()
{
    OPERAZIONE_PROTETTA([this] { m_griglia->carica(PERCORSO_CODIFICHE_DI_LAVORO()); });
    STGRID->setFocus();
}

// The dialog's result is not looked at: the marks are already in the list's records, so confirming
// and abandoning leave the same ones.
void MOSTRA_PROD_SCEGLI_PRODOTTI_GIACENTI()
{
    ui::Form::instance<TFPROD_SCEGLI_PRODOTTI_GIACENTI>().showModal();
}
