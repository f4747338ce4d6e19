#pragma once

// What every price-list form works with, over the files named by
// core/UGLOBALI_LISTINI.h: the rows of a list as the editors build them (one per
// article offered in sales documents, in code order), the prices of a stored list
// carried into them by trimmed code, the list-wide settings written into every
// row, the rising chain of the band thresholds, a net price shown with its VAT and
// a gross one taken back to net, and a description as the lists show it.
//
// Band b is 1 to 5 (SOGLIA and PREZZO of core/UGLOBALI_LISTINI.h).

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace listini {

// A threshold or a discount counts as set above this.
inline constexpr double MINIMO_IMPOSTATO = 9e-6;
// The thresholds a form shows are below this: higher ones mean an unused band.
inline constexpr double MASSIMO_MOSTRATO = 9'999'000.0;
// A price typed is read with this many decimals, and a gross price is taken back
// to a net one rounded to them.
inline constexpr int DECIMALI_PREZZO = 3;
// Thresholds and the discount are read with this many decimals.
inline constexpr int DECIMALI_SOGLIA = 5;

// What holds for a whole list and stands in every row of its file.
struct ImpostazioniListino {
    std::array<double, 4> soglie{SOGLIA_NON_USATA, SOGLIA_NON_USATA, SOGLIA_NON_USATA, SOGLIA_NON_USATA}; // bands 2 to 5
    double sconto = 0;                // for payment in advance, in percent
    std::int32_t fasciaSuTotale = 0;  // 1: the band follows the document's total quantity
};

// The settings as a row holds them.
ImpostazioniListino IMPOSTAZIONI_DELLA_RIGA(const REC_DETTAGLIO& riga);

// The thresholds of bands 2 to 5 from the values typed for them: a band's
// threshold is set only when it is above the previous band's (band 2: above
// MINIMO_IMPOSTATO), and the chain stops at the first that is not; every band
// not set is SOGLIA_NON_USATA. So a list's thresholds rise strictly.
std::array<double, 4> SOGLIE_CRESCENTI(const std::array<double, 4>& digitate);

// The VAT of a net price at the rate, rounded half away from zero to `decimali`.
double IVA_DEL_PREZZO(double netto, double aliquota, int decimali);
// The net price with its VAT so rounded.
double PREZZO_CON_IVA(double netto, double aliquota, int decimali);
// The VAT a list shows on the price of a band: 3 decimals on band 1, 2 on the others.
int DECIMALI_IVA_MOSTRATA(int fascia);
// A gross price taken back to net: gross / (100 + rate) x 100, computed in
// extended precision, rounded half away from zero to DECIMALI_PREZZO.
double PREZZO_NETTO(double lordo, double aliquota);

// The customer as the customer-list forms name him: name, second name line and
// town, trimmed, one blank between those that are not empty.
QString NOME_CLIENTE(const REC_DITTA& ditta);

// The text with the letters A to Z in lower case; no other character changes.
QString MINUSCOLE_AZ(QString testo);
// The description in lower case with its first letter in upper case; only the
// letters A to Z change case.
QString DESCRIZIONE_MINUSCOLA(const QString& descrizione);

// A list with no price: one row per article of "CODIFICHE.TAB" whose ELENCO flag
// is 0, in file order, with the article's id, class, code, description and unit,
// and the VAT code of its default line with that code's rate in "ALIQIVA.TAB"
// (0 for a code the table lacks; no code and rate 0 without a default line).
// A missing article file is created empty.
std::vector<REC_DETTAGLIO> RIGHE_SENZA_PREZZI();

// No threshold, discount or price.
void AZZERA_PREZZI(REC_DETTAGLIO& riga);

// The prices of a stored list carried into the rows: each stored row into the
// first row of the same trimmed code, its thresholds, discount and five prices
// (with `conIva` also its VAT code and rate); stored rows of no such code are
// left out. The stored row that first found its place, whose settings a form
// shows; none when no row did.
std::optional<REC_DETTAGLIO> RIPORTA_PREZZI(std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_DETTAGLIO>& salvate,
                                            bool conIva = false);

// Rewrites the list file whole, atomically, with the rows in their order, each
// carrying the settings and padded with blanks.
void SCRIVI_LISTINO(const QString& percorso, std::vector<REC_DETTAGLIO> righe, const ImpostazioniListino& impostazioni);

} // namespace listini
