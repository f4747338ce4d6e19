#pragma once

// The production operations the benchmarks write, built as the production forms
// hand them to their writers: lots taken from the generated stock files
// (CartellaBench's lotto), a brew, the rows of its raw materials, the rows of a
// lot grid, the head of a conditioning.

#include "core/UGLOBALI_ARTICOLI.h"

#include <cstdint>
#include <vector>

namespace bench {

// The raw-material lines of a brew: the first lots taken.
inline constexpr int kRigheCotta = 20;
// The materials a conditioning unloads.
inline constexpr int kMateriali = 5;

// The lot n of those the operations take, spread over the stock file of `lotti`
// lots.
REC_ARTICOLO lottoPreso(int n, int lotti);

// A brew of 1,000 litres as the brew form hands it over once its fields are
// checked.
REC_ARTICOLO cotta(std::int32_t numero, double data);

// The candidate rows of the brew form, the lots taken 0 to kRigheCotta - 1:
// copies of stock lots, the quantity available in DATA and the quantity used in
// QUANTITA.
std::vector<REC_ARTICOLO> candidati(int lotti, double usata);

// The rows of the conditioning and packaging forms' lot grids, `quanti` lots
// taken from the lot n `primo` on: copies of stock lots, the quantity available
// in VALORE1 and the quantity used in QUANTITA.
std::vector<REC_ARTICOLO> lottiUsati(int primo, int quanti, int lotti, double usata);

// The head of a conditioning of a brew as the conditioning form builds it:
// `pezzi` pieces of the article of the lot taken n `lotto`, under that lot.
REC_ARTICOLO testaCondizionamento(int lotto, const REC_ARTICOLO& cottaCondizionata, double data, double pezzi,
                                  int lotti);

} // namespace bench
