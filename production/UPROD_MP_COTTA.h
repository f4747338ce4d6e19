#pragma once

// The raw materials of one brew, lot by lot: the movements of the brew day and
// of the additions made in the brew's year, each valued at the purchase price of
// its lot. The movement chooser hands the brew (a record of COTTE.DAT) in
// ARTICOLO_IN_MODIFICA and runs the print: the list opens in the preview, no
// form is shown.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <vector>

// Whether a movement of the journal of the brew's year is a raw material of the
// brew: of its number, of kind 100, or of kind 105 made for a brew of its year
// (the addition keeps the brew's date in VALORE2: an addition to the brew of the
// year before with the same number stands in the same journal).
bool MATERIA_PRIMA_DELLA_COTTA(const REC_ARTICOLO& movimento, const REC_ARTICOLO& cotta);

// The work file "MPCOTTE.DAT" of the temporary folder.
QString PERCORSO_MP_COTTE();

namespace dati {

// The rows of the brew's list: its raw-material movements in the order of the
// journal MOV<ANNO>.DAT (none when it is missing), each with VALORE2 the unit
// price of the first purchase line of its code and lot, else of the first of its
// code (0 when none), searched in the supplier invoices of the brew's year and
// the five before it, and DESCRIZIONE the description of its article (a blank
// when the code is no article). Written into "MPCOTTE.DAT" and returned.
std::vector<REC_ARTICOLO> RIGHE_MP_COTTA(const REC_ARTICOLO& cotta);

} // namespace dati

// The list of the brew's rows: A4 portrait, "TIMES NEW ROMAN" 10, a table of
// 90 widths of "Z" centred on the page under a title naming the brew, the value
// of each row or "non trovato", and the totals under the last row.
class StampaMpCotta : public StampaElencoStock {
public:
    StampaMpCotta(const REC_ARTICOLO& cotta, const std::vector<REC_ARTICOLO>& righe);
};

// The list of the brew in ARTICOLO_IN_MODIFICA, in the preview; a data file that
// fails shows its error box and no list.
void STAMPA_MP_COTTA();
