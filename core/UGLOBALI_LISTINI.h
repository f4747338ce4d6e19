#pragma once

// The price-list files of DATI_GEN: a category's general list
// LISTINO_<category>_G.DAT and a customer's own list LISTINO_<customer id>.DAT,
// both a sequence of REC_DETTAGLIO rows, one per article, matched by the trimmed
// article code. The list-wide settings (four thresholds, the discount for payment
// in advance, the band rule) stand in every row of a file.
//
// A category is a name of "CATLISTINI.TAB" and becomes part of a file name: a new
// one is 1 to 20 letters A-Z and digits. The one routine that names a category's
// file refuses only what would lead out of the data folder, so a category stored
// earlier with another character (a blank, say) keeps its list.

#include "UGLOBALI_DETTAGLI.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace listini {

// The threshold of a band that is not used.
inline constexpr double SOGLIA_NON_USATA = 10'000'000.0;
// The longest category name.
inline constexpr int LUNGHEZZA_CATEGORIA = 20;

// A name a new category may take: 1 to 20 of A-Z and 0-9.
bool CATEGORIA_AMMESSA(const QString& categoria);
// The pattern of the field a category is typed into.
QString MODELLO_CATEGORIA();

// The general list of the category (trimmed); none for a name that is empty or
// holds "\", "/", ":", ".." or a control character: such a category has no list.
std::optional<QString> PERCORSO_LISTINO_CATEGORIA(const QString& categoria);
// The customer's own list.
QString PERCORSO_LISTINO_CLIENTE(std::int32_t idCliente);

// The rows of a list file; a missing file has none. A category whose name can
// name no file (PERCORSO_LISTINO_CATEGORIA) has no list.
std::vector<REC_DETTAGLIO> LEGGI_LISTINO(const QString& percorso);
std::vector<REC_DETTAGLIO> LEGGI_LISTINO_CATEGORIA(const QString& categoria);

// Band b of a row is 1 to 5. A row holds the thresholds of bands 2, 5, 3 and 4
// in that order; SOGLIA and PREZZO find a band's member wherever it stands.
double& SOGLIA(REC_DETTAGLIO& riga, int fascia); // fascia 2 to 5
double SOGLIA(const REC_DETTAGLIO& riga, int fascia);
double& PREZZO(REC_DETTAGLIO& riga, int fascia); // fascia 1 to 5
double PREZZO(const REC_DETTAGLIO& riga, int fascia);

// The VAT-rate table of DATI_GEN.
QString FILE_ALIQUOTE_IVA();
// The rate of each VAT code of "ALIQIVA.TAB" (its first real), by the code
// trimmed; the first row of a code counts, as a search by code finds it.
std::map<std::string, double> ALIQUOTE_PER_CODICE();

} // namespace listini
