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

#include <QString>

#include <cstdint>
#include <optional>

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

} // namespace listini
