#pragma once

// What the VAT registers share, purchase and sales alike: a document's totals
// spread over the register's value columns. Five rate columns each hold one
// VAT rate, claimed in the order the rates are met; a sixth column holds the
// share the totals set apart by the lines' deductible percentage (a purchase's
// non-deductible costs); a seventh the taxable of the zero-rate lines.
//
//     dati::ColonneAliquota colonne{};            // every column free
//     dati::IMPORTI_REGISTRO somma;
//     for (...each document of a section...)
//         somma.somma(dati::IMPORTI_DOCUMENTO(totali, notaCredito, colonne));
//
// A rate that finds no column (the five hold other rates) keeps its amounts in
// the document's total only; a register that tells the user which those are
// passes a list to collect them.

#include "core/UGLOBALI_TOTALI.h"

#include <QString>

#include <array>
#include <vector>

namespace dati {

constexpr int COLONNE_ALIQUOTE = 5; // the rate columns

// The rate of each rate column; 0 (below 0.0001) for a column still free.
using ColonneAliquota = std::array<double, COLONNE_ALIQUOTE>;

// The amounts of a row or of a section's totals. Taxable columns 0 to 4 are
// the rate columns, 5 the share set apart by the deductible percentage, 6 the
// exempt, not taxable and out-of-scope amounts; VAT columns 0 to 4 the VAT of
// the rate columns, 5 the VAT of that share.
struct IMPORTI_REGISTRO {
    static constexpr int INDEDUCIBILI = 5;
    static constexpr int ESENTI = 6;

    double TOTALE = 0;
    std::array<double, 7> IMPONIBILE{};
    std::array<double, 6> IVA{};

    void somma(const IMPORTI_REGISTRO& altri);
};

// The totals a register prints under a section's rows: those of the period,
// those carried from 1 January to the day before it, and their sum, the
// progressive ones, printed with the carried ones when the carried total is not
// within 0.001 of 0.
struct TOTALI_REGISTRO {
    IMPORTI_REGISTRO periodo;
    IMPORTI_REGISTRO riporto;

    bool conRiporto() const;
    IMPORTI_REGISTRO progressivi() const;
};

// A rate whose amounts found no column: its taxable and VAT summed over the
// documents of a section, in no column total.
struct AliquotaSenzaColonna {
    double aliquota = 0;
    double imponibile = 0;
    double iva = 0;
};

// The column of a rate as the registers claim it while valuing a document:
// going through the five, a free column takes the rate, and the first whose
// rate is within 0.0001 of it is the one; -1 when the five hold other rates.
int COLONNA_ALIQUOTA(ColonneAliquota& colonne, double aliquota);

// The claim made ahead of the values (a register that names its columns before
// its first row): each rate above 0 of slots 1 to 5, whatever its taxable, is
// the rate of the first column within `tolleranza` of it, or takes the first
// column whose rate is exactly 0.
void PRENOTA_COLONNE(ColonneAliquota& colonne, const Totali& totali, double tolleranza);

// A document's row from its totals: every amount negated for a credit note;
// each slot's deductible share moved to column 5 (INDEDUCIBILI); the rest of
// each slot 1 to 5 whose taxable is not within 0.00001 of 0 in the column of
// its rate (COLONNA_ALIQUOTA, which may claim one), else into `senzaColonna`
// when given; slot 6 in column 6 (ESENTI); the total as it is.
IMPORTI_REGISTRO IMPORTI_DOCUMENTO(const Totali& totali, bool notaCredito, ColonneAliquota& colonne,
                                   std::vector<AliquotaSenzaColonna>* senzaColonna = nullptr);

// An amount as a register prints it: blank within 0.001 of 0, else two
// decimals with "." thousands and "," decimals.
QString IMPORTO_REGISTRO(double importo);

// The rate a column's heading shows: automatic decimals, "__" while free.
QString ALIQUOTA_COLONNA(double aliquota);

} // namespace dati
