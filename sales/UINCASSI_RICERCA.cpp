/*
 * Lists the takings of a period twice, as a CSV file and as a printed table with a summary per
 * payment mode, with the same columns in the same order. cerca() drives both: it stores the
 * selected takings in m_incassi, writes them to the CSV, then builds a StampaScontrini from a copy
 * of them and a ready-made title. draw() works from that copy, so it does not go back to the
 * registers. The form's caption, the report title and the file name come from the constants at the
 * top.
 */
#include "sales/UINCASSI_RICERCA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"
#include "platform/ui/Form.h"

#include <array>

namespace incassi_ricerca {

const QString NOME_CSV = QStringLiteral("RICERCA_SCONTRINI.CSV");
const QString TITOLO = QStringLiteral("Ricerca scontrini e ricevute");

// The list.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 10;
constexpr int NOTA = 40;           // characters of the note printed
constexpr int LARGHEZZA_TOTALE = 8;
// Widths in "Z" of the list's font.
constexpr double COLONNA_DATA = 9;
constexpr double COLONNA_MODALITA = 10;
constexpr double COLONNA_CONTO = 8;
constexpr double COLONNA_MAGAZZINO = 9;
constexpr double COLONNA_INCASSO = 10;
constexpr double COLONNA_IVA = 6;
constexpr double COLONNA_NOTE = 30;
// The sum is 82 "Z". It sets the page layout and also the room given to the summary line, so a new
// column must be added here as well as in draw().
constexpr double LARGHEZZA_TABELLA = COLONNA_DATA + COLONNA_MODALITA + COLONNA_CONTO + COLONNA_MAGAZZINO
                                     + COLONNA_INCASSO + COLONNA_IVA + COLONNA_NOTE;
const report::FontSizes RIDOTTO{CORPO, 4.5, 0.5};

// Number of slots in draw()'s per-mode totals: modes 0 to 9 can appear in the summary.
constexpr int MODALITA = 10;

} // namespace incassi_ricerca

void SCRIVI_CSV_INCASSI(const std::vector<dati::Incasso>& incassi, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Modalità"), QStringLiteral("P.Conti"),
                      QStringLiteral("Magazzino"), QStringLiteral("Incasso"), QStringLiteral("Al.IVA"),
                      QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;"));
    for (const dati::Incasso& i : incassi) {
        const REC_DOCUMENTO& d = i.documento;
        // Each call appends the next column, so the order must follow the headings above. Whatever
        // their names say, SCADENZA_RATA_1 goes under "P.Conti", SCADENZA_RATA_4 under "Incasso"
        // and SCADENZA_RATA_2 under "Al.IVA". The note goes out whole here, while the printed list
        // cuts it to NOTA characters.
        csv.data(d.DATA)
            .testo(dati::MODALITA_INCASSO(i.dati.TIPO_ATTO))
            .numero(d.SCADENZA_RATA_1, 4)
            .intero(d.MAGAZZINO_SCARICO)
            .numero(d.SCADENZA_RATA_4, 5)
            .numero(d.SCADENZA_RATA_2, 2)
            .campoFinale({i.dati.NOTE.trimmedBytes()})
            .fineRiga();
    }
}

QString TITOLO_ELENCO_INCASSI(const QString& caption, const Periodo& periodo, const QDateTime& momento)
{
    return caption + QStringLiteral(" dal ") + files::formatDayCount(periodo.dal) + QStringLiteral(" al ")
           + files::formatDayCount(periodo.al) + QStringLiteral("      (")
           + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
}

StampaScontrini::StampaScontrini(std::vector<dati::Incasso> incassi, const QString& titolo)
    : m_titolo(titolo)
    , m_incassi(std::move(incassi))
{
}

void StampaScontrini::draw(report::ReportCanvas& canvas)
{
    using namespace incassi_ricerca;
    using report::Align;
    using numeri::FORMATTA_NUMERO;
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    // Measured after setFont, because the table width in "Z" is turned into canvas units with it;
    // at another font size the summary would be fitted to the wrong width.
    const double z = canvas.textWidth(QStringLiteral("Z"));
    const QList<report::TableColumn> colonne = {
        {QStringLiteral("Data"), COLONNA_DATA, Align::Left},
        {QStringLiteral("Modalità"), COLONNA_MODALITA, Align::Left, RIDOTTO},
        {QStringLiteral("P. Conti"), COLONNA_CONTO, Align::Right},
        {QStringLiteral("Magazzino"), COLONNA_MAGAZZINO, Align::Right},
        {QStringLiteral("Incasso"), COLONNA_INCASSO, Align::Right},
        {QStringLiteral("al.IVA"), COLONNA_IVA, Align::Right},
        {QStringLiteral("Note"), COLONNA_NOTE, Align::Left, RIDOTTO}};

    const ImpaginazioneIncassi pagina = IMPAGINAZIONE_INCASSI(canvas, LARGHEZZA_TABELLA);
    report::TableLayout d = pagina.tabella;
    d.rowRules = report::RowRules::UnderEachRow;

    report::ColumnTable tabella(canvas, d, colonne, [&](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, pagina.rigaTitolo, m_titolo, Align::Center);
    });
    std::array<double, MODALITA> perModalita{};
    double totale = 0;
    for (const dati::Incasso& i : m_incassi) {
        const REC_DOCUMENTO& r = i.documento;
        const std::int32_t modalita = i.dati.TIPO_ATTO;
        // The range test guards the array index. Takings with a mode outside 0 to 9 still count in
        // the grand total below, so the summary entries can add up to less than that total.
        if (modalita >= 0 && modalita < MODALITA)
            perModalita[static_cast<std::size_t>(modalita)] += r.SCADENZA_RATA_4;
        totale += r.SCADENZA_RATA_4;
        tabella.addRow({files::formatDayCount(r.DATA), dati::MODALITA_INCASSO(modalita),
                        FORMATTA_NUMERO(0, 4, r.SCADENZA_RATA_1), QString::number(r.MAGAZZINO_SCARICO),
                        FORMATTA_NUMERO(0, 2, r.SCADENZA_RATA_4), FORMATTA_NUMERO(0, 0, r.SCADENZA_RATA_2),
                        i.dati.NOTE.text().trimmed().left(NOTA)});
    }
    // Four empty cells put the total under the fifth column, "Incasso".
    tabella.finish({QString(), QString(), QString(), QString(), FORMATTA_NUMERO(LARGHEZZA_TOTALE, 2, totale)});

    QString riepilogo = QStringLiteral("Riepilogo: ");
    for (int m = 0; m < MODALITA; ++m) {
        // A mode whose sum is zero or negative gets no entry. With 30 under one mode and 12.50
        // under another, the line shows those two amounts, each followed by a dash.
        if (perModalita[static_cast<std::size_t>(m)] > 0)
            riepilogo += MODALITA_PAGAMENTO::TESTO_STAMPA(m)
                         + FORMATTA_NUMERO(0, 2, perModalita[static_cast<std::size_t>(m)]) + QStringLiteral("  - ");
    }
    // the page ends ten lines above its bottom: the summary always fits under the total
    const report::FittedText adattato = report::shrinkToWidth(canvas, riepilogo, LARGHEZZA_TABELLA * z, RIDOTTO);
    canvas.setFontSize(adattato.pointSize);
    canvas.drawText(d.left, tabella.bottom() + 2 * riga, riepilogo);
    // Puts back the list's size after the summary, which may have been drawn smaller.
    canvas.setFontSize(CORPO);
}

QString PERCORSO_RICERCA_SCONTRINI_CSV()
{
    return FILE_TEMP(incassi_ricerca::NOME_CSV);
}

TFINCASSI_RICERCA::TFINCASSI_RICERCA()
    : TFRICERCA_SCONTRINI(QStringLiteral("FINCASSI_RICERCA"), incassi_ricerca::TITOLO, incassi_ricerca::NOME_CSV)
{
}

std::unique_ptr<report::ReportJob> TFINCASSI_RICERCA::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_incassi = selezionati(periodo, false);
    SCRIVI_CSV_INCASSI(m_incassi, csv);
    // m_incassi is passed as a copy, so a later search can replace it without changing a report
    // already built. The time in the title is that of the search, not of the drawing.
    return std::make_unique<StampaScontrini>(
        m_incassi, TITOLO_ELENCO_INCASSI(incassi_ricerca::TITOLO, periodo, QDateTime::currentDateTime()));
}

void MOSTRA_INCASSI_RICERCA()
{
    ui::Form::instance<TFINCASSI_RICERCA>().showModal();
}
