#pragma once

// The frame of a page of the purchase document printer: the supplier's box and
// the receiving deposit's or the own company's, the title, the grid of the
// lines, the notes, the page number and, on the last page of a document, the
// VAT rows, the exemptions, the totals, the amount to pay, the due date and
// the installments.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/report/TextFit.h"

#include <QString>

#include <vector>

namespace report {
class ReportCanvas;
}

namespace FACQ_STAMPA_DOC {

inline const QString ARIAL = QStringLiteral("ARIAL");
inline const QString TIMES = QStringLiteral("Times New Roman");

// The smallest size a fitted text is shrunk to; a text that does not fit even
// there is printed whole at it.
inline constexpr double CORPO_MINIMO = 4;

// The units of a page, measured on the canvas: the centre C, the left and right
// edges L and R 40 widths of "O" (wO, Times New Roman 10) either side of it,
// the header line hH (Times New Roman 10), the body line h and the width wX of
// "X" in the body font (bold Arial 8). A column k is L + k wX, a row k is k h.
struct MISURE {
    double C = 0, L = 0, R = 0, wO = 0, hH = 0, h = 0, wX = 0;

    double colonna(double k) const { return L + k * wX; }
};

// C, L, R, wO and hH of the page, then the body font selected with its h and wX.
MISURE MISURA_PAGINA(report::ReportCanvas& canvas);
// Bold Arial 8, with its line height and X-width taken again.
void CARATTERE_CORPO(report::ReportCanvas& canvas, MISURE& m);

// The font at the largest of `corpi` at which `testo` is no wider than `larghezza`.
void ADATTA_TESTO(report::ReportCanvas& canvas, const QString& testo, const QString& famiglia, bool grassetto,
                  bool corsivo, const report::FontSizes& corpi, double larghezza);

// What the frame of a page shows of the document being printed.
struct CORNICE {
    const REC_DOCUMENTO& documento;      // trimmed
    const REC_DATI_DOCUMENTO& generali;  // trimmed
    const dati::Totali& totali;          // of its lines
    const stampa::ESENZIONI_DOCUMENTO& esenzioni;
    const REC_SEDE& intestazione;        // the own company, trimmed
    const std::vector<REC_DITTA>& magazzini; // the deposit list of CREA_ELENCO_MAGAZZINI
    int& paginaDocumento;                // pages of the document drawn so far (DA_MENU)
};

// The frame of the current page, with the totals on the last page of a
// document. The units are measured again; on return the body font is selected
// and `m` holds its h and wX.
void DISEGNA_CORNICE(report::ReportCanvas& canvas, const CORNICE& cornice, MISURE& m, bool conTotali);

// The title of a kind of document, before the supplier's number.
QString TITOLO_DEL_TIPO(std::int32_t tipo);

// What the left box says of the deposit receiving the goods: its name, address
// and province, or "MAGAZZINO PRINCIPALE" for a code not in the list.
QString TESTO_MAGAZZINO(const std::vector<REC_DITTA>& magazzini, std::int32_t codice);

} // namespace FACQ_STAMPA_DOC
