/*
 * Hands line-record upkeep, id search and deletion to the dati helpers, with results landing in
 * global line buffers; the discounted price is computed here.
 */
#include "UGLOBALI_DETTAGLI.h"

void AZZERA_DETTAGLIO(REC_DETTAGLIO& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_DETTAGLIO(REC_DETTAGLIO& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_DETTAGLIO(REC_DETTAGLIO& r) { dati::TOGLI(r); }

double PREZZO_SCONTATO(const REC_DETTAGLIO& r)
{
    // Percentages compound: price 100 with discounts 10 and 5 gives 100 * 90 * 95 / 10000 = 85.5,
    // not 85.
    if (r.SCONTO1 + r.SCONTO2 > 0.0001)
        return r.PREZZO * (100 - r.SCONTO1) * (100 - r.SCONTO2) / 10000;
    return r.PREZZO;
}

bool CERCA_DETTAGLIO_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_DETTAGLIO>(percorso, id), DETTAGLIO_TROVATO, &posizione);
}

void CANCELLA_DETTAGLIO_PER_ID(std::int32_t id, const QString& percorso)
{
    const auto esito = dati::cancellaPerId<REC_DETTAGLIO>(percorso, id);
    // When no line was read, DETTAGLIO keeps its earlier content.
    if (esito.ultimoLetto)
        DETTAGLIO = *esito.ultimoLetto;
}
