// Measures the export of every invoice and credit note of a year into
// "EXP_FATTURE.CSV" (SCRIVI_CSV_ESPORTA_FATTURE of reports/UFAT_ESPORTA_CSV,
// MODO 20, no form) over two years of sales (the year before the exported one
// shows it is not read; more would only lengthen the run): each year 2,000 or
// 20,000 documents of 5 lines shared out among every register of sales invoices and
// credit notes (the accompanying invoices of the shop, of van sales and of two
// deposits among them), with their general data, discounts, gifts and returns
// (generaVendite for the summaries), their payments <id>.PGM (generaPagamenti)
// and their agents (generaAgenti, generaAgentiSuiDocumenti). Each round exports
// 2026: every register of the year read, each document's general data, lines
// and payments, its totals worked out, the agents' table, the file written
// once.
//
// Target: within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_esporta_fatture [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UCSV.h"
#include "platform/files/DayCount.h"
#include "reports/UFAT_ESPORTA_CSV.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 2;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kAgenti = 12;
constexpr std::int32_t kTutte = 20;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_esporta_fatture"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, kArticoli, d.documenti, kRighe, 4, false, 500, false, true, kFattureDepositi, true,
                         0, true);
    bench::generaPagamenti(kAnni);
    bench::generaAgenti(kAgenti, kArticoli);
    bench::generaAgentiSuiDocumenti(kAnni, kAgenti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Periodo periodo;
    periodo.annoDal = 2026;
    periodo.annoAl = 2026;
    periodo.dal = files::dayCountFromDate(QDate(2026, 1, 1));
    periodo.al = files::dayCountFromDate(QDate(2026, 12, 31));

    std::vector<bench::Misura> misure = {
        {.nome = "EXP_FATTURE.CSV of a year, every register", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            FileCsv csv;
            SCRIVI_CSV_ESPORTA_FATTURE(kTutte, 0, periodo, csv);
            return !csv.salva(QStringLiteral("EXP_FATTURE.CSV")).isEmpty();
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
