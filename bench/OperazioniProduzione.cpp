/*
 * Builds in memory the records the benchmarks save. Lots are copied from the generated stock
 * through one picker, so the same n gives the same lot in each builder, and the copies are then
 * adjusted.
 */
#include "OperazioniProduzione.h"

#include "CartellaBench.h"

#include "core/UGLOBALI_CARTELLE.h"

namespace bench {

REC_ARTICOLO lottoPreso(int n, int lotti)
{
    // 997 is prime: while `lotti` is not a multiple of it, n from 0 to lotti - 1 never repeat a
    // lot. With 5000 lots, n = 6 gives 5982 % 5000 = 982.
    return lotto(n * 997 % lotti);
}

REC_ARTICOLO cotta(std::int32_t numero, double data)
{
    REC_ARTICOLO c = dati::nuovo<REC_ARTICOLO>();
    c.TIPO_BIRRA.setText(QStringLiteral("BIONDA"));
    c.DATA = data;
    c.ANNO = ANNO_DI(data).toInt();
    c.NUMERO = numero;
    c.QUANTITA = 1000;
    c.LOTTO.setText(QStringLiteral("C%1").arg(numero));
    c.SCADENZA = data + 365;
    c.VALORE1 = 12.5; // Plato
    c.VALORE2 = 5.2;  // alcohol
    c.DESCRIZIONE.setText(QStringLiteral("Cotta di prova"));
    return c;
}

std::vector<REC_ARTICOLO> candidati(int lotti, double usata)
{
    std::vector<REC_ARTICOLO> righe;
    for (int n = 0; n < kRigheCotta; ++n) {
        REC_ARTICOLO r = lottoPreso(n, lotti);
        // Must precede the next assignment, or the available quantity would be lost.
        r.DATA = r.QUANTITA;
        r.QUANTITA = usata;
        righe.push_back(r);
    }
    return righe;
}

std::vector<REC_ARTICOLO> lottiUsati(int primo, int quanti, int lotti, double usata)
{
    std::vector<REC_ARTICOLO> righe;
    // primo = 20 and quanti = 5 take n 20 to 24, clear of the brew's 0 to 19.
    for (int n = primo; n < primo + quanti; ++n) {
        REC_ARTICOLO m = lottoPreso(n, lotti);
        m.VALORE1 = m.QUANTITA;
        m.QUANTITA = usata;
        righe.push_back(m);
    }
    return righe;
}

REC_ARTICOLO testaCondizionamento(int lotto, const REC_ARTICOLO& cottaCondizionata, double data, double pezzi,
                                  int lotti)
{
    REC_ARTICOLO t = lottoPreso(lotto, lotti);
    // The copy drops the stock lot's ID but keeps the fields not set below.
    t.ID = 0;
    t.DATA = data;
    t.NUMERO = cottaCondizionata.NUMERO;
    t.ANNO = cottaCondizionata.ANNO;
    t.QUANTITA = pezzi;
    t.DESCRIZIONE.setText(QStringLiteral("Condizionamento cotta n. %1/%2").arg(t.NUMERO).arg(t.ANNO));
    return t;
}

} // namespace bench
