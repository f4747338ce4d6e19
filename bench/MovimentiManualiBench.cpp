// Measures the manual stock movements of the stock forms (stock/UKIT_MOVIMENTI)
// on the data folder of bench_registrazione, ten years at each of its two sizes:
// a manual load of a lot into the main warehouse dated in the last month of the
// newest year, the usual case; that load modified into the last month of the
// year before, which takes it out of one year's journal and puts it into the
// other's; and a confirmation of the unload form that takes one unit from each
// of 20 lots, dated in the last month of the newest year. For each operation it
// prints what bench_registrazione prints (CartellaBench.h): its time against
// streaming the files it read, the bytes it read and wrote against the bytes it
// had to change, the most times one byte of a file was read from the disk and
// how long the lock markers were held; then the targets: no byte read twice,
// bytes written within twice the bytes that had to change. A movement changes
// one record or two of each file, and the unit of work's journal (the old
// bytes of each record rewritten in place, a line for each write, its commit
// line, the markers and the facts of each file) weighs as much again: beside
// each ratio its floor, the bytes written over those of the same save made safe
// against a crash (the bytes that must change and the old bytes rewritten in
// place, which any such save must keep first to undo it).
//
// The rounds leave their movements where they wrote them. The load is dated the
// last day of the year and the unloads the day before, so that every round's
// movements go to the end of their journals as the first round's did (a load
// goes before the unloads of its own day) and each round changes as many bytes
// as the others. The first round is the first time the process meets the
// journals and learns their facts; the figures are those of the later rounds,
// and one more round, not timed, weighs what had to change.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_movimenti_manuali [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <optional>
#include <vector>

namespace {

constexpr int kLottiScaricati = 20;

// A manual load of the lot i of the stock file, as the load form hands it over.
REC_ARTICOLO caricoManuale(int i, double data, double quantita)
{
    REC_ARTICOLO m = bench::lotto(i);
    m.ID = 0;
    m.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    m.DATA = data;
    m.QUANTITA = quantita;
    m.EAN13.setText(DIREZIONE(TIPO_CARICO::CARICO));
    return m;
}

// The lots the unload form hands over: copies of lots of the stock file spread
// over it, each with the quantity to take.
std::vector<REC_ARTICOLO> lottiDaScaricare(int lotti)
{
    std::vector<REC_ARTICOLO> scelti;
    for (int i = 0; i < kLottiScaricati; ++i) {
        REC_ARTICOLO l = bench::lotto(i * 997 % lotti);
        l.QUANTITA = 1;
        scelti.push_back(l);
    }
    return scelti;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_movimenti_manuali"), anni, d);
    // The newest year and the one before it change.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 2));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    const int lottoCaricato = d.lotti / 2;
    const std::vector<REC_ARTICOLO> lotti = lottiDaScaricare(d.lotti);
    std::vector<bench::Misura> misure = {
        {.nome = "load", .meseCorrente = true, .pavimentoScrittura = true},
        {.nome = "modify to last year", .meseCorrente = false, .pavimentoScrittura = true},
        {.nome = "unload 20 lots", .meseCorrente = true, .pavimentoScrittura = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        std::optional<REC_ARTICOLO> caricato;
        banco.misura(misure[0], [&] {
            caricato = dati::SALVA_MOVIMENTO_MANUALE(CODICE_DEPOSITO::PRINCIPALE,
                                                     caricoManuale(lottoCaricato, giorni.ultimo, 24), std::nullopt);
            return caricato.has_value();
        }, pesa);

        banco.misura(misure[1], [&] {
            return caricato
                   && dati::SALVA_MOVIMENTO_MANUALE(CODICE_DEPOSITO::PRINCIPALE,
                                                    caricoManuale(lottoCaricato, giorni.annoPrima, 30), caricato)
                          .has_value();
        }, pesa);

        banco.misura(misure[2], [&] {
            const auto scritti = dati::SCARICA_LOTTI(CODICE_DEPOSITO::PRINCIPALE, giorni.vigilia,
                                                     QStringLiteral("Scarico manuale"), lotti);
            return scritti.size() == lotti.size();
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The modification goes into the year before the newest: two years at least.
    return bench::misuraControObiettivi(argc, argv, 2, esegui);
}
