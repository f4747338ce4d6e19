#pragma once

// What the transport-document printer and the returns printer draw alike: the
// page's grid of columns and rows, the logo, the company block of both layouts,
// the two boxes, the customer, the number and date, the grid of the rows with
// its footer, the page number, and the text of a line wrapped as a form's text
// box wraps it.
//
// The grid: the column u is the width of "O" and the row h the line height of
// Times New Roman 10; column 0 lies 40 columns left of the page centre; the
// rows' lower limit B lies 20 rows above the bottom of the page.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace report {
class ReportCanvas;
}

namespace pagina_trasporto {

// The units of a page, in millimetres.
struct MISURE {
    double u = 0, h = 0, W = 0, H = 0, C = 0, L = 0, R = 0, B = 0;
    double col(double k) const { return L + k * u; }
};

// The page measured; the canvas is left in Times New Roman 10.
MISURE MISURA_PAGINA(report::ReportCanvas& canvas);

// The rows start on row 25.3; the descriptions are wrapped in screen pixels:
// without amounts, with amounts, with amounts once the rows are drawn.
inline constexpr double RIGA_INIZIO_RIGHE = 25.3;
inline constexpr double NOTFAT_SENZA_IMPORTI = 650;
inline constexpr double NOTFAT_CON_IMPORTI = 400;
inline constexpr double NOTFAT_PRIMA_PAGINA = 365;
// The smallest size a text is shrunk to; a text that does not fit even there is
// printed whole at it.
inline constexpr double CORPO_MINIMO = 4;

// Bold Arial ('A') or regular Times New Roman ('R') from 10 pt down until the
// text is at most that wide; the font is left set.
void ADATTA_TESTO(report::ReportCanvas& canvas, const QString& testo, QChar famiglia, double larghezza);

// "REA ", the register's province and number, the share capital and the sole
// shareholder; empty without registration data.
QString TESTO_REA(const REC_SEDE& sede);

// The logo's pixel counts taken as lengths in inches, brought within the box:
// wider than `larghezza` scaled down to it, then higher than `altezza` scaled
// down to it, then lower than `minima` stretched up to it. A missing logo is a
// picture of no size: its box keeps its place and everything else stands as
// with a logo.
QSizeF MISURA_LOGO(const QImage& logo, double larghezza, double altezza, double minima);
// The logo so measured, its top left corner at column 5 of row `riga`; its size.
QSizeF DISEGNA_LOGO(report::ReportCanvas& canvas, const MISURE& m, const QImage& logo, double larghezza, double riga,
                    double minima);
// The title, "N." and "del" in Times New Roman 10 at `colonna`, on the three rows.
void DISEGNA_TITOLO(report::ReportCanvas& canvas, const MISURE& m, const QString& titolo, double colonna,
                    const double (&righe)[3]);

// The company block under a logo at the top left: one text a line, each fitted
// into its columns in Times New Roman; a printer adds lines of its own after it.
class COLONNA_DITTA {
public:
    COLONNA_DITTA(report::ReportCanvas& canvas, const MISURE& m, double y);
    // The next line, `scarto` rows below the previous one.
    void riga(const QString& testo, double larghezza = 34, double colonna = 5, double scarto = 0.85);
    // From the name to the IBAN.
    void righeDitta(const REC_SEDE& sede);

private:
    report::ReportCanvas& m_canvas;
    const MISURE& m_m;
    double m_y;
    bool m_prima = true;
};

// The company in one paragraph under a logo across the sheet, centred, wrapped
// as the form's text box wraps it (780 pixels, bold Arial 8) and printed in Arial
// 7.5, its first line at y, 0.8 row apart.
void DISEGNA_PARAGRAFO_DITTA(report::ReportCanvas& canvas, const MISURE& m, const REC_SEDE& sede, double y);

// The destination box, its top left corner at (`colonna`, `riga`), and the
// customer's box at (41, 12), with their captions.
void DISEGNA_RIQUADRI(report::ReportCanvas& canvas, const MISURE& m, double colonna, double riga,
                      const QString& etichettaCliente);

// The customer's lines from row 14 at `colonna`, each fitted into 31 columns in
// bold Arial, and its VAT number and fiscal code.
void DISEGNA_CLIENTE(report::ReportCanvas& canvas, const MISURE& m, const REC_DOCUMENTO& documento,
                     const REC_DATI_DOCUMENTO& generali, double colonna);

// The number and the date in bold Arial 12: at column 24 on rows 7.5 and 9, or
// with a logo across the sheet at column 59 on rows 6.2 and 7.5.
void DISEGNA_NUMERO_DATA(report::ReportCanvas& canvas, const MISURE& m, const QString& numero, double data,
                         bool traverso);

// The grid of the rows and the footer's boxes and captions; with amounts its
// price columns; `omaggi` heads the gift column of a grid without amounts.
void DISEGNA_GRIGLIA(report::ReportCanvas& canvas, const MISURE& m, bool importi, bool omaggi);

// "Pagina " and, when the job was started from the menu, the page within the
// document (`contatore`, raised here), else the page of the job " di " its count.
void DISEGNA_NUMERO_PAGINA(report::ReportCanvas& canvas, const MISURE& m, bool daMenu, int& contatore);

// The general data and the lines of a registered document (ID above 0) from the
// register folder of its kind (1, 2, 3, 10) and year: <id>.DGD into
// DATI_DOCUMENTO, blank when missing or empty; the lines of <id>.DTT, none when
// missing. A damaged file throws files::FileError.
std::vector<REC_DETTAGLIO> LEGGI_DOCUMENTO_SALVATO(const REC_DOCUMENTO& documento);

// A line's text: its code, description, lot and, when `scadenze` and the expiry
// falls after the document's date and before 2050, its expiry; then its notes.
QString TESTO_RIGA(const REC_DETTAGLIO& riga, double dataDocumento, bool scadenze);

// A text broken as the form's text box of `pixel` screen pixels in bold Arial
// of `corpo` points breaks it.
QStringList A_CAPO(double pixel, double corpo, const QString& testo);

// The size of every description of a document: the largest, from 9 (8 with
// amounts) down, at which each wrapped line of each text, in bold Arial, fits
// 46 columns (40 with amounts).
double CORPO_DESCRIZIONI(report::ReportCanvas& canvas, const MISURE& m, const QStringList& testi, bool importi);

} // namespace pagina_trasporto
