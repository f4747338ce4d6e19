// Measures the sales to one customer per product (dati::RIEPILOGO_CLIENTE of
// reports/UFAT_RIEP_CLIENTE, no form, no page drawn) over five years of sales:
// each year 2,000 or 20,000 documents of 5 lines shared out among every
// register of sales invoices and credit notes (two deposits' accompanying
// invoices among them; generaVendite), of 20 customers by turns, so the one
// summed holds a twentieth of them. Each round sums customer 1 over the five
// years: every register of each year read, the lines of his documents alone,
// the articles' litres, "RICERCA.DAT" written.
//
// Target: within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_riepilogo_cliente [runs=5] [years=10]

#include "CartellaBench.h"

#include "platform/files/DayCount.h"
#include "reports/UFAT_RIEP_CLIENTE.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 5;
constexpr int kRighe = 5;
constexpr int kClienti = 20;
constexpr std::int32_t kCliente = 1;
const std::vector<std::int32_t> kDepositi = {1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepilogo_cliente"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, d.lotti, d.documenti, kRighe, 4, false, kClienti, false, true, kDepositi, true);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Periodo periodo;
    periodo.annoDal = 2026 - kAnni + 1;
    periodo.annoAl = 2026;
    periodo.dal = files::dayCountFromDate(QDate(periodo.annoDal, 1, 1));
    periodo.al = files::dayCountFromDate(QDate(2026, 12, 31));

    std::vector<bench::Misura> misure = {
        {.nome = "one customer's sales per product, five years", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return !dati::RIEPILOGO_CLIENTE(periodo, kCliente).empty(); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
