// Measures the sales to one customer per product (dati::RIEPILOGO_CLIENTE of
// reports/UFAT_RIEP_CLIENTE, no form, no page drawn) over five years of sales:
// each year 2,000 or 20,000 documents of 5 lines shared out among every
// register of sales invoices and credit notes (the accompanying invoices of the
// shop, of van sales and of two deposits among them), with their general data,
// discounts, gifts and returns (generaVendite for the summaries), of 20
// customers by turns, so the one summed holds a twentieth of them; 500 articles
// with their default lines, packs among them (generaArticoli). Each round sums
// customer 2 over the five years: every register of each year read, the lines
// of his documents alone, the articles' litres, "RICERCA.DAT" written.
//
// Target: within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_riepilogo_cliente [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/files/DayCount.h"
#include "reports/UFAT_RIEP_CLIENTE.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 5;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kClienti = 20;
constexpr std::int32_t kCliente = 2;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepilogo_cliente"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, kArticoli, d.documenti, kRighe, 4, false, kClienti, false, true, kFattureDepositi,
                         true, 0, true);
    bench::generaArticoli(kArticoli);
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
