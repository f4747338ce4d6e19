// Measures the revenue summary per account (dati::RIEPILOGO_RICAVI of
// reports/UFAT_RIEP_PIANO_CONTI, no form, no page drawn) over ten years (or
// `years`) of sales: each year 2,000 or 20,000 documents of 5 lines shared out
// among every register of sales invoices and credit notes (the shop's and two
// deposits' accompanying invoices among them; generaVendite, the lines over
// 200 revenue accounts of "CAT_RICAVI.TAB", with discounts, gifts, some
// carrying VAT, and returns by turns) and 3,000 takings a year over the
// same accounts (generaScontrini). The summary of the last year, and of the
// whole years: every register, every lines file and the takings of each year
// read, "DOCUMENTI.DAT" written.
//
// Target: within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_riepilogo_ricavi [runs=5] [years=10]

#include "CartellaBench.h"

#include "reports/UFAT_RIEP_PIANO_CONTI.h"

#include <vector>

#include <unistd.h>

namespace bench_riepilogo_ricavi {

constexpr int kRighe = 5;
constexpr int kConti = 200;
constexpr int kScontrini = 3000;
const std::vector<std::int32_t> kDepositi = {bench::DEPOSITO_FATTURE_VENDITE, 30001, 30002};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepilogo_ricavi"), anni, d);
    bench::generaDepositi({30001, 30002});
    bench::generaVendite(anni, d.lotti, d.documenti, kRighe, 4, false, 500, false, true, kDepositi, true, kConti, true);
    bench::generaConti(kConti, 0);
    bench::generaScontrini(anni, kScontrini, kConti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo anno = bench::anniInteri(1);
    const Periodo tutti = bench::anniInteri(anni);

    std::vector<bench::Misura> misure = {
        {.nome = "revenue per account, 2026", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "revenue per account, years", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return dati::RIEPILOGO_RICAVI(anno).size() == kConti; }, pesa);
        banco.misura(misure[1], [&] { return dati::RIEPILOGO_RICAVI(tutti).size() == kConti; }, pesa);
    });
    return misure;
}

} // namespace bench_riepilogo_ricavi

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, bench_riepilogo_ricavi::esegui);
}
