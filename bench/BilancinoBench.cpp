// Measures the small balance (reports/UBILANCINO) over three years of sales,
// purchases, payments, takings and taxes: each year 2,000 or 20,000 sales
// documents of 5 lines shared out among every register of sales invoices and
// credit notes (two deposits' accompanying invoices among them; generaVendite,
// the lines over 200 revenue accounts), a quarter as many purchase documents
// of 5 lines in the registers 12 to 16 (generaAcquisti, over 100 cost
// accounts), the payments of two documents in three (generaPagamenti: a
// December document paid in the next year), 3,000 takings and 200 tax
// payments a year. Each round computes the small balance of 2026 as the form
// does before drawing its page, and writes its work files:
// - by cash: the registers of 2024 to 2026 with every payments file, and the
//   lines of each document paid in 2026;
// - by competence: the registers of 2026 and the lines of every document.
// Target: within twice the stream of the files each read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_bilancino [runs=5] [years=10]

#include "CartellaBench.h"

#include "platform/files/DayCount.h"
#include "reports/UBILANCINO.h"

#include <QDate>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 3;
constexpr int kRighe = 5;
constexpr int kContiRicavi = 200;
constexpr int kContiCosti = 100;
constexpr int kScontrini = 3000;
constexpr int kTasse = 200;
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_bilancino"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, d.lotti, d.documenti, kRighe, 4, false, 500, false, true, kDepositi, true,
                         kContiRicavi);
    bench::generaAcquisti(kAcquisti, kAnni, d.lotti, d.documenti / 4, kRighe, kContiCosti);
    bench::generaConti(kContiRicavi, kContiCosti);
    bench::generaPagamenti(kAnni);
    bench::generaScontrini(kAnni, kScontrini, kContiRicavi);
    bench::generaTasse(kAnni, kTasse, kContiCosti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Periodo anno;
    anno.dal = files::dayCountFromDate(QDate(2026, 1, 1));
    anno.al = files::dayCountFromDate(QDate(2026, 12, 31));
    anno.annoDal = anno.annoAl = 2026;
    // every category ticked
    std::vector<int> ricavi(kContiRicavi), costi(kContiCosti);
    for (int i = 0; i < kContiRicavi; ++i)
        ricavi[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < kContiCosti; ++i)
        costi[static_cast<std::size_t>(i)] = i;

    std::vector<bench::Misura> misure = {
        {.nome = "small balance of 2026 by cash", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "small balance of 2026 by competence", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        for (const bool cassa : {true, false}) {
            banco.misura(misure[cassa ? 0 : 1], [&] {
                const dati::Bilancino b = dati::CALCOLA_BILANCINO(cassa, anno, dati::CONTI_BILANCINO(ricavi, costi));
                dati::SCRIVI_BILANCINO(b);
                const dati::TotaliBilancino t = dati::TOTALI_BILANCINO(b);
                return t.fatture.imponibile > 0 && t.scontrini.imponibile > 0 && t.costi.imponibile > 0
                    && t.tasse > 0;
            }, pesa);
        }
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
