#pragma once

// Stock lots as the stock forms list and change them: the line of a lot in a
// chooser, and the change of a lot's expiry.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>

#include <cstdint>

// The line of a lot in a chooser (RIGA_SCELTA): code, " lotto:", lot, " scad.",
// expiry, description and quantity.
QString RIGA_SCELTA_LOTTO(const REC_ARTICOLO& lotto);
// The id of a lot's line.
inline std::int32_t ID_RIGA_SCELTA_LOTTO(const QString& riga)
{
    return ID_RIGA_SCELTA(riga);
}

namespace dati {

// The lot of the deposit's stock file with the id, code and lot (trimmed) of
// `lotto` takes the new expiry; with `ogniDeposito` so does the first lot of the
// same code and lot in the stock file of every other deposit that has one (shop,
// van sales, each deposit of the table, the goods set aside for orders). Only the
// expiry changes. One unit of work under the lock of each stock file it touches:
// every file changes, or none does (FileError). False, and nothing written, when
// the lot is no longer in the deposit's file: another workstation deleted it, or
// gave its id to another lot.
bool CAMBIA_SCADENZA_LOTTO(std::int32_t deposito, const REC_ARTICOLO& lotto, double scadenza, bool ogniDeposito);

} // namespace dati
