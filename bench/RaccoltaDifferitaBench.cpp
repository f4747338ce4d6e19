// Measures the gathering of a deferred invoice of DDTs (sales/UKIT_DIFFERITA)
// with "anche anno scorso": the registers "DDT", every deposit's DDT_<code> and
// "NOTE_CONS" of two years read once, no lines file read, "ELENCO.APP" and
// "DITTE.DAT" written; then the line building after a tick: the check list of
// the first candidate's customer, twenty of its documents ticked, their lines
// and general data read, "DETTAGLI.DAT" and "DAFATTURARE.APP" written.
//
// The folder: ten years (or `years`) of sales of generaVendite (2,000 or 20,000
// documents of 5 lines a year), with two deposits in "MAGAZZINI.TAB".
// Target: each within twice the stream of the files it read, each whole once,
// in the same round. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_raccolta_differita [runs=5] [years=10]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "platform/files/DayCount.h"
#include "sales/UKIT_DIFFERITA.h"

#include <QDate>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kRigheVendita = 5;
constexpr std::size_t kSpuntati = 20;

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_raccolta_differita"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    ::sync();
    // Nothing of the data changes: only the work files of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 2));

    const double data = files::dayCountFromDate(QDate(2026, 12, 31));
    const dati::Raccolta raccolta{2, data, std::nullopt, true};
    std::vector<bench::Misura> misure = {
        {.nome = "gathering, two years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "lines after a tick", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        std::int32_t cliente = 0;
        banco.misura(
            misure[0],
            [&] {
                const std::vector<REC_DOCUMENTO> candidati = dati::RACCOGLI_DOCUMENTI(raccolta);
                cliente = candidati.empty() ? 0 : candidati.front().CODICE_DITTA;
                return !candidati.empty();
            },
            pesa);
        const std::size_t voci = dati::ELENCA_DOCUMENTI(cliente, data).size();
        std::vector<bool> spunte(voci, false);
        std::fill_n(spunte.begin(), std::min(voci, kSpuntati), true);
        banco.misura(
            misure[1], [&] { return dati::COMPONI_DETTAGLI(2, spunte, QStringLiteral("I")).NDETT > 1; }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    bench::stampaObiettivi(bench::misuraOgniDimensione(argc, argv, 1, esegui));
    bench::stampaLegenda();
    return 0;
}
