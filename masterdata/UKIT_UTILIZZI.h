#pragma once

// What still uses a code, asked by the editors before a code goes: an article
// or a pack that is deleted or given another code, a deposit that is deleted or
// renumbered, a row of a code table that is deleted. Each answer is the first
// user found, in the words the editor's message puts after its own; none when
// nothing uses the code. Only reads: a refusal writes nothing.

#include "core/UGLOBALI_TABELLE.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// A lot holds stock while its quantity is farther than this from 0.
inline constexpr double GIACENZA_MINIMA = 0.00009;

// What still holds the article code (trimmed): a lot with stock in the main
// warehouse, the shop, the van, a deposit of "MAGAZZINI.TAB" or the goods set
// aside for orders ("giacenza nel magazzino SPACCIO AZIENDALE"), a pack's
// composition ("componente della confezione PACCO6"), a category's or a
// customer's price list ("listino BAR", "listino del cliente BAR SPORT").
// `soloGiacenze`: the stock alone, what the editors ask when they show an
// article (the packs and the price lists, which may be many files, are asked
// when the code is about to go).
std::optional<QString> ARTICOLO_IN_USO(const QString& codice, bool soloGiacenze = false);

// What the deposit of that number still holds: a lot with stock ("giacenza di
// STOUT") or a journal with movements ("movimenti del 2025").
std::optional<QString> DEPOSITO_IN_USO(std::int32_t numero);

// Who names the row of the code table of DATI_GEN of that file name ("22" of
// "ALIQIVA.TAB"): "dall'articolo BIONDA", "dalla ditta BAR SPORT", "dall'aliquota
// IVA ES", "dall'intestazione aziendale". A table whose codes no record names
// has none.
std::optional<QString> CODICE_IN_USO(const QString& fileTabella, const REC_TABELLA& riga);

// The messages of the refusals.
QString MESSAGGIO_ARTICOLO_IN_USO(const QString& dove, bool cancellazione);
QString MESSAGGIO_DEPOSITO_IN_USO(const QString& cosa, bool cancellazione);
QString MESSAGGIO_CODICE_IN_USO(const QString& chi);

// An editor's check before a code goes: true when `utilizzo` finds nothing; else
// the user found is shown in its `messaggio`, or the error box of a file that
// cannot be read, and false.
bool NESSUN_UTILIZZO(const std::function<std::optional<QString>()>& utilizzo,
                     const std::function<QString(const QString&)>& messaggio);
