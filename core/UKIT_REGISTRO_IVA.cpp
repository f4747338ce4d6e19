/*
 * Spreads a document's totals over the columns of a VAT register row, adds rows into section
 * totals and formats both for print. The column array is state shared between calls: a rate
 * claimed by PRENOTA_COLONNE or COLONNA_ALIQUOTA keeps its column for the documents that follow,
 * so their order decides the headings. Rows are valued by IMPORTI_DOCUMENTO, which claims columns
 * as it goes.
 */
#include "core/UKIT_REGISTRO_IVA.h"

#include "core/UGLOBALI_NUMERI.h"

#include <algorithm>
#include <cmath>

namespace dati {

void IMPORTI_REGISTRO::somma(const IMPORTI_REGISTRO& altri)
{
    TOTALE += altri.TOTALE;
    for (std::size_t k = 0; k < IMPONIBILE.size(); ++k)
        IMPONIBILE[k] += altri.IMPONIBILE[k];
    for (std::size_t k = 0; k < IVA.size(); ++k)
        IVA[k] += altri.IVA[k];
}

bool TOTALI_REGISTRO::conRiporto() const
{
    // The absolute value matters because credit notes can carry a negative total forward.
    return std::abs(riporto.TOTALE) > 0.001;
}

IMPORTI_REGISTRO TOTALI_REGISTRO::progressivi() const
{
    IMPORTI_REGISTRO p = riporto;
    p.somma(periodo);
    return p;
}

int COLONNA_ALIQUOTA(ColonneAliquota& colonne, double aliquota)
{
    for (int k = 0; k < COLONNE_ALIQUOTE; ++k) {
        double& c = colonne[std::size_t(k)];
        // Claim and match share one pass: with 22, 10, 0, 0, 0 and a rate of 4, the third column
        // becomes 4, matches at once and gives 2.
        if (c < 0.0001)
            c = aliquota;
        if (std::abs(aliquota - c) < 0.0001)
            return k;
    }
    return -1;
}

void PRENOTA_COLONNE(ColonneAliquota& colonne, const Totali& totali, double tolleranza)
{
    for (int s = 1; s <= SLOT_ALIQUOTE; ++s) {
        const double aliquota = totali.ALIQUOTA[s];
        if (aliquota <= 0)
            continue;
        // All five are searched before any is claimed, so a rate already held is not given a
        // second column.
        const auto sua = std::find_if(colonne.begin(), colonne.end(),
                                      [&](double c) { return std::abs(c - aliquota) < tolleranza; });
        if (sua != colonne.end())
            continue;
        const auto libera = std::find(colonne.begin(), colonne.end(), 0.0);
        if (libera != colonne.end())
            *libera = aliquota;
    }
}

IMPORTI_REGISTRO IMPORTI_DOCUMENTO(const Totali& t, bool notaCredito, ColonneAliquota& colonne,
                                   std::vector<AliquotaSenzaColonna>* senzaColonna)
{
    const double segno = notaCredito ? -1 : 1;
    IMPORTI_REGISTRO riga;
    for (int s = 1; s <= SLOT_ESENTI; ++s) {
        const double indeducibile = segno * t.IMPONIBILE_DETRAIBILE[s];
        const double ivaIndeducibile = segno * t.IVA_DETRAIBILE[s];
        // A slot of 100 with 40 set apart gives 60 here and 40 in column 5; for a credit note, -60
        // and -40.
        const double imponibile = segno * t.IMPONIBILE_ALIQUOTA[s] - indeducibile;
        const double iva = segno * t.IVA_ALIQUOTA[s] - ivaIndeducibile;
        riga.IMPONIBILE[IMPORTI_REGISTRO::INDEDUCIBILI] += indeducibile;
        riga.IVA[IMPORTI_REGISTRO::INDEDUCIBILI] += ivaIndeducibile;
        if (s == SLOT_ESENTI) {
            // IVA has six entries, so ESENTI would index past its end: this slot stores its
            // taxable only.
            riga.IMPONIBILE[IMPORTI_REGISTRO::ESENTI] = imponibile;
            continue;
        }
        if (std::abs(imponibile) <= 0.00001)
            continue;
        const int k = COLONNA_ALIQUOTA(colonne, t.ALIQUOTA[s]);
        if (k >= 0) {
            riga.IMPONIBILE[std::size_t(k)] = imponibile;
            riga.IVA[std::size_t(k)] = iva;
        } else if (senzaColonna) {
            auto voce = std::find_if(senzaColonna->begin(), senzaColonna->end(), [&](const AliquotaSenzaColonna& a) {
                return std::abs(a.aliquota - t.ALIQUOTA[s]) < 0.0001;
            });
            // The list outlives the call, so a later document with the same rate adds to its
            // entry.
            if (voce == senzaColonna->end())
                voce = senzaColonna->insert(senzaColonna->end(), {t.ALIQUOTA[s], 0, 0});
            voce->imponibile += imponibile;
            voce->iva += iva;
        }
    }
    riga.TOTALE = segno * t.totale;
    return riga;
}

QString IMPORTO_REGISTRO(double importo)
{
    return std::abs(importo) > 0.001 ? numeri::FORMATTA_NUMERO(0, 2, importo) : QString();
}

QString ALIQUOTA_COLONNA(double aliquota)
{
    return aliquota < 0.001 ? QStringLiteral("__") : numeri::FORMATTA_NUMERO(0, 0, aliquota);
}

} // namespace dati
