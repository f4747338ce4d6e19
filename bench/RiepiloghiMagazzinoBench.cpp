// Benchmark: the loads and unloads per account (reports/UPROD_PIANO_CONTI) and
// the products sold in litres and hectolitre-degrees (reports/UPROD_SIT_VENDITE),
// each confirmed as its form runs it (its CSV written, its report made; the
// preview's drawing of the pages is not counted).
//
// The folder: ten years (or `years`) of the main warehouse's journal at the
// size of bench_registrazione (20,000 movements a year at 1x, 200,000 at 10x:
// genera), the journals of three deposits, the company shop (10000) and two of
// "MAGAZZINI.TAB" (1 and 2), a tenth of that each, of loads and unloads of
// several kinds (generaGiornali), and the sales of every year (generaVendite),
// which give every article its default line of 0.33 litres at 12 degrees Plato.
//
// The operations, each on the newest year (01/01/2026 to 31/12/2026):
// - the loads and unloads per account: every journal of every deposit from
//   2014 read (the opening), each movement's article found by its code;
// - the products sold: the newest year's journals of every deposit.
// Target of each: within twice the stream of the files it read, each whole
// once, in the same round. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_riepiloghi_magazzino [runs=5] [years=10]

#include "CartellaBench.h"
#include "RicercaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "reports/UPROD_PIANO_CONTI.h"
#include "reports/UPROD_SIT_VENDITE.h"

#include <vector>

#include <unistd.h>

namespace {

// The deposits besides the main warehouse: the company shop and two of "MAGAZZINI.TAB".
constexpr std::int32_t kDepositiElenco[] = {1, 2};
// A deposit's journal holds this fraction of the main warehouse's movements.
constexpr int kFrazioneDeposito = 10;
constexpr int kRigheVendita = 5;

// A search form confirmed without its preview, for the period of the newest year.
template <class F>
class Confermata : public bench::RicercaConfermata<F> {
public:
    bool prepara() { return bench::RicercaConfermata<F>::prepara(1); }
};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepiloghi_magazzino"), anni, d);
    const int movimentiDeposito = d.movimenti / kFrazioneDeposito;
    // genera's journal of the shop has as many movements as the main warehouse's: replaced.
    bench::generaGiornali(CODICE_DEPOSITO::SPACCIO, anni, movimentiDeposito, d.lotti);
    for (const std::int32_t deposito : kDepositiElenco)
        bench::generaGiornali(deposito, anni, movimentiDeposito, d.lotti);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    std::printf("deposits 10000, 1 and 2: %s movements a year each\n", qPrintable(bench::migliaia(movimentiDeposito)));
    ::sync();
    // Nothing of the data changes: only the work files and the CSVs of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Confermata<TFPROD_PIANO_CONTI> conti;
    conti.show();
    Confermata<TFPROD_SIT_VENDITE> vendite;
    vendite.show();

    std::vector<bench::Misura> misure = {
        {.nome = "loads per account, a year", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "products sold, a year", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        const auto misura = [&](bench::Misura& m, auto& form) {
            if (!form.prepara()) {
                std::printf("  %s: the criteria were refused\n", m.nome);
                return;
            }
            banco.misura(m, [&] { return form.conferma() && form.elenco() && !form.elenco()->righe.empty(); }, pesa);
        };
        misura(misure[0], conti);
        misura(misure[1], vendite);
    });
    conti.hide();
    vendite.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The enquiries are forms: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
