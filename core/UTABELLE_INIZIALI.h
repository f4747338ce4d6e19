#pragma once

// The code tables a new data folder starts with: the FatturaPA lists of tax
// regimes, document kinds, payment terms, payment modes and natures, the common
// Italian VAT rates with a zero rate for every nature (so that every line of a
// received e-invoice finds its code) and one price-list category, so that a new
// office can write its company header, its first customer, article and
// e-invoice at once.

#include "UGLOBALI_TABELLE.h"

#include <QString>

#include <vector>

namespace dati {

struct TABELLA_INIZIALE {
    const char* file;                 // its name in DATI_GEN
    std::vector<REC_TABELLA> righe;   // in key order, ids from 1, blank-filled
};

// Every table above with the rows a new data folder gets.
const std::vector<TABELLA_INIZIALE>& TABELLE_INIZIALI();

// Each of those tables that DATI_GEN lacks is written with its rows, each in a
// unit of work under its file's lock; a table that exists, even empty, is left
// as it is, so whatever an office keeps in it stays.
void CREA_TABELLE_INIZIALI();

} // namespace dati
