// Measures the search of the transport documents not yet invoiced
// (sales/UDOC_RIC_DA_FATTURARE) over ten years, as its confirmation runs it: the
// registers "XAB", "DDT" and every deposit's DDT_<code> of each year read, the
// lines <id>.DTT and the general data <id>.DGD of each document listed, the
// work file "DOCUMENTI.DAT", the CSV saved and the report made (its pages are
// not drawn).
//
// The folder: ten years (or `years`) of sales at the sizes of
// bench_registrazione (generaVendite: 2,000 or 20,000 documents of 5 lines a
// year, shared among "DDT", "FATTURE_ACC" and "NOTE_CREDITO", causale 0 and none
// invoiced, so every DDT is listed), with two deposits in "MAGAZZINI.TAB".
// Target: within twice the stream of the files it read, each whole once, in the
// same round. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_da_fatturare [runs=5] [years=10]

#include "CartellaBench.h"
#include "RicercaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "sales/UDOC_RIC_DA_FATTURARE.h"

#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kRigheVendita = 5;

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_da_fatturare"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    ::sync();

    bench::RicercaConfermata<TFDOC_RIC_DA_FATTURARE> ricerca;
    return bench::misuraRicerca(ricerca, "not invoiced, years", anni, giri,
                                [&](const report::ReportJob* stampa) {
                                    return stampa != nullptr && !ricerca.documenti().empty();
                                });
}

} // namespace

int main(int argc, char** argv)
{
    // The search is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
