#pragma once

// What the printed VAT registers share, purchase and sales alike, on a page
// drawn by a report::ColumnTable: the company line of each page, the titles of
// the five rate columns (the rates met so far, "__" for a column still free),
// the texts of a row's amounts and the totals blocks under a register file's
// rows (the period's, then the carried and the progressive ones).
//
//     dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, colonne);
//     tabella.addRow(QStringList{...} + dati::TESTI_IMPORTI(riga.importi, riga.codiciEsenti));
//     dati::STAMPA_TOTALI_REGISTRO(tabella, disposizione, titoli, dal, al, periodo, riporto, conRiporto);

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_REGISTRO_IVA.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

namespace report {
class ReportCanvas;
}

namespace dati {

// ---- The page ----------------------------------------------------------------

// A text too wide for its cell: 8, 7, 6, 5 or 4 points.
inline const report::FontSizes ADATTA_REGISTRO{8, 4, 1};
// A row whose total is below it is drawn bold (a credit note).
constexpr double TOTALE_IN_GRASSETTO = -0.0009;

// Where a register's heading stands, in line heights from the top, and its pens
// in millimetres (the rows' and the heading's rules).
struct IntestazioneRegistro {
    double primaRegola = 0;
    double secondaRegola = 0; // the rows start under it
    double titoliColonne = 0; // the first line of the column titles
    double penna = 0;
    double pennaDoppia = 0;
};

// A register's page: Times New Roman 8, u the width of "Z", h the line height,
// the table from the page's centre - 75 u to + 77 u; rows of two lines 0.8 h
// apart, 2 h high with their rule; the headings (titles centred and bold, the
// column rules down to the last row, the heading's pen) drawn when the page
// ends; a row goes to a new page below the page's height - 10 h; a blank
// amount draws nothing.
struct PaginaRegistro {
    double u = 0;
    double h = 0;
    double centro = 0;
    double sinistra = 0;
    double destra = 0;
    report::ReportPen pennaDoppia;
    report::TableLayout tabella;
};

// Sets the canvas's font and pen for a register and measures its page.
PaginaRegistro PAGINA_REGISTRO(report::ReportCanvas& canvas, const IntestazioneRegistro& intestazione);

// A party as a row shows it: its name (and second name) over its VAT country
// and number, " - " and its fiscal code.
QString DITTA_REGISTRO(const REC_DOCUMENTO& documento);

// The company line of a register's pages: name, second name, address, street
// number, postcode, town and province a blank apart, then " - " and the VAT
// number, " - " and the fiscal code.
QString RIGA_DITTA_REGISTRO(const REC_SEDE& intestazione);

// A rate column's title on three lines: "Aliquota " + the rate + "%",
// "Imponibile", "I.V.A.".
QString TITOLO_COLONNA_ALIQUOTA(double aliquota);

// The titles of the five rate columns, from the table's column `prima` on.
void TITOLI_ALIQUOTE(report::ColumnTable& tabella, int prima, const ColonneAliquota& aliquote);

// The texts of a row's value columns: each of the five rate columns and the
// column set apart its taxable over its VAT (blank within 0.001 of 0; a VAT
// text followed by `dopoIva`), then the exempt taxable over `codiciEsenti`.
QStringList TESTI_IMPORTI(const IMPORTI_REGISTRO& importi, const QString& codiciEsenti,
                          const QString& dopoIva = {});

// Where the totals blocks stand in the register's table: the block's title
// centred in its column, the total, the rate columns and after them the column
// set apart and the exempt one; the rules (pen `penna`) from the total's column
// to the table's right edge, the column rules from the total's column down to
// the last block.
struct DisposizioneTotali {
    int colonnaTitolo = 0;
    int colonnaTotale = 0;
    int primaAliquota = 0;
    double destra = 0; // the table's right edge
    double h = 0;      // the line height
    report::ReportPen penna;
};

// The texts before the dates of the three blocks ("Totali vendite dal ").
struct TitoliTotali {
    QString periodo;
    QString riporto;
    QString progressivo;
};

// Under the last row: a rule, the period block (bold): its title + the first
// day + " al " + the last day and the total on 1.5 lines, the taxable on the
// first line and the VAT on the second, and a rule 2.3 lines under its top;
// with `conRiporto` the carried block (from 1 January of the period's year to
// the day before the period) and the progressive one (carried plus period,
// from 1 January to the last day), plain, laid out alike.
void STAMPA_TOTALI_REGISTRO(report::ColumnTable& tabella, const DisposizioneTotali& disposizione,
                            const TitoliTotali& titoli, double dal, double al, const IMPORTI_REGISTRO& periodo,
                            const IMPORTI_REGISTRO& riporto, bool conRiporto);

} // namespace dati
