// Benchmark: the loads and unloads per account (reports/UPROD_PIANO_CONTI) and
// the products sold in litres and hectolitre-degrees (reports/UPROD_SIT_VENDITE),
// each confirmed as its form runs it (its CSV written, its report made; the
// preview's drawing of the pages is not counted).
//
// The folder: ten years (or `years`) to 2026 of the journals of the main
// warehouse, the company shop (10000) and two deposits of "MAGAZZINI.TAB" (1
// and 2), the movements of a year (20,000 at 1x, 200,000 at 10x) shared out
// among them, of every kind (generaGiornali over the deposits); 500 articles of
// every class with their default lines, packs with their compositions, on 20
// revenue and 20 cost accounts of the chart (generaArticoli, generaConti).
//
// The operations, each on the newest year (01/01/2026 to 31/12/2026):
// - the loads and unloads per account: every journal of every deposit from
//   2017 read (the opening), each movement's article found by its code;
// - the products sold: the newest year's journals of every deposit.
// Target of each: within twice the stream of the files it read, each whole
// once, in the same round; beside it its floor (PavimentoGiornali.h): every
// movement of those journals decoded once and, when it counts, summed into its
// article's row found by its code, each row's default line read once, the rows
// and the CSV written once. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_riepiloghi_magazzino [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoGiornali.h"
#include "RicercaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "reports/UPROD_PIANO_CONTI.h"
#include "reports/UPROD_SIT_VENDITE.h"

#include <vector>

#include <unistd.h>

namespace {

// The deposits besides the main warehouse: those of "MAGAZZINI.TAB".
const std::vector<std::int32_t> kDepositiElenco = {1, 2};
const std::vector<std::int32_t> kGiornali = {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::SPACCIO, 1, 2};
constexpr int kArticoli = 500;
constexpr int kConti = 20;

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepiloghi_magazzino"), anni, d);
    bench::generaDepositi(kDepositiElenco);
    bench::generaConti(kConti, kConti);
    bench::generaGiornali(kGiornali, anni, d.movimenti, kArticoli);
    bench::generaArticoli(kArticoli, kConti, kConti);
    ::sync();
    // Nothing of the data changes: only the work files and the CSVs of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    bench::RicercaConfermata<TFPROD_PIANO_CONTI> conti;
    conti.show();
    bench::RicercaConfermata<TFPROD_SIT_VENDITE> vendite;
    vendite.show();

    std::vector<bench::Misura> misure = {
        {.nome = "loads per account, a year", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "products sold, a year", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        const auto misura = [&](bench::Misura& m, auto& form) {
            if (!form.prepara(1)) {
                std::printf("  %s: the criteria were refused\n", m.nome);
                return;
            }
            banco.misura(m, [&] { return form.conferma() && form.elenco() && !form.elenco()->righe.empty(); }, pesa);
        };
        misura(misure[0], conti);
        misura(misure[1], vendite);
        // the floors: every movement that counts summed into its article's row
        const auto caricoOScarico = [](const REC_ARTICOLO& m) {
            const char verso = dati::VERSO_MOVIMENTO(m);
            return verso == TIPO_CARICO::CARICO || verso == TIPO_CARICO::SCARICO;
        };
        const auto venduto = [&](const REC_ARTICOLO& m) {
            return caricoOScarico(m) && dati::DEL_GRUPPO(m, dati::GruppoMovimenti::Vendite);
        };
        const bench::Conteggio litri{.composizioni = true,
                                     .lavoro = QStringLiteral("LITRI.DAT"),
                                     .csv = QStringLiteral("P_CONTI.CSV"),
                                     .righeDettaglio = true};
        bench::notaPavimento(misure[0],
                             bench::pavimentoConteggio(bench::giornali(dati::PRIMO_ANNO_GIORNALI, kGiornali), litri,
                                                       caricoOScarico),
                             pesa);
        bench::notaPavimento(misure[1],
                             bench::pavimentoConteggio(bench::giornali(2026, kGiornali),
                                                       {.composizioni = true,
                                                        .lavoro = QStringLiteral("LITRI.DAT"),
                                                        .csv = QStringLiteral("SIT_VENDITE.CSV"),
                                                        .righeDettaglio = true},
                                                       venduto),
                             pesa);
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
