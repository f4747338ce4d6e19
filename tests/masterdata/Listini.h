#pragma once

// What the tests of the price-list editors share: a few articles with their
// default lines and VAT rates, the categories, and rows of a stored list.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINI.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

class TFEDITORE_LISTINO;

inline constexpr double NON_USATA = listini::SOGLIA_NON_USATA;

// Four articles in code order: A1 (id 7) and C3 (id 9) at VAT "22" (rate 22, as
// "ALIQIVA.TAB" gives it, not as their default lines say), B2 (id 8) not offered
// in sales documents, D4 (id 10) without a default line. C3's description is too
// long for the grid. The categories BAR, PUB and RIST.
void semineArticoliListini();

// A row of a stored list: the article's code, its five band prices, and the
// list-wide thresholds of bands 2 to 5, discount and band rule.
struct RigaListino {
    const char* codice;
    std::vector<double> prezzi;
    std::vector<double> soglie = {1e7, 1e7, 1e7, 1e7};
    double sconto = 0;
    std::int32_t fasciaSuTotale = 0;
};
REC_DETTAGLIO rigaListino(const RigaListino& riga);
void scriviListino(const QString& percorso, std::initializer_list<RigaListino> righe);

// The texts of a price column of the grid, row 1 on, as an edit of each cell starts.
QStringList prezzi(const TFEDITORE_LISTINO& f, int fascia);

// The four thresholds of the row, bands 2 to 5.
std::vector<double> soglieDi(const REC_DETTAGLIO& riga);
