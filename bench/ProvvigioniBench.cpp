// Measures the agents' commission statement (dati::RIGHE_PROVVIGIONI of
// reports/UACQ_PROVVIGIONI, no form, no page drawn) in collected mode over a
// year: three years of sales (the oldest, which no payment of the year's
// reaches, shows it is not read; more would only lengthen the run), each year
// 2,000 or 20,000 documents of 5 lines shared out among every register of sales invoices and credit notes (the
// accompanying invoices of the shop, of van sales and of two deposits among
// them), with their payments <id>.PGM (one in three paid in full, the December
// ones in the next year) and the agents on them (generaAgentiSuiDocumenti: 20
// agents by turns, one document in ten without); "AGENTI.TAB" with per-article
// rates for 500 articles (generaAgenti: agent 2 managed by agent 1). Each round
// the statement of agent 1 for 2026: the registers of 2025 and 2026 read, the
// payments of the documents paid in full of his and his agent's, the lines of
// those counted, the two rates files, "AGENTI.APP" and "PROVVIGIONI.DAT" written.
//
// Target: within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_provvigioni [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/files/DayCount.h"
#include "reports/UACQ_PROVVIGIONI.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 3;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kAgenti = 20;
constexpr std::int32_t kAgente = 1;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_provvigioni"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, kArticoli, d.documenti, kRighe, 4, false, 500, false, true, kFattureDepositi, false, 0,
                         true);
    bench::generaArticoli(kArticoli);
    bench::generaPagamenti(kAnni);
    bench::generaAgenti(kAgenti, kArticoli);
    bench::generaAgentiSuiDocumenti(kAnni, kAgenti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 2));

    dati::CriteriProvvigioni criteri;
    criteri.periodo.annoDal = 2026;
    criteri.periodo.annoAl = 2026;
    criteri.periodo.dal = files::dayCountFromDate(QDate(2026, 1, 1));
    criteri.periodo.al = files::dayCountFromDate(QDate(2026, 12, 31));
    criteri.agente = kAgente;
    criteri.modo = dati::ModoProvvigioni::INCASSATE;

    std::vector<bench::Misura> misure = {
        {.nome = "one agent's commissions on the invoices collected in a year", .meseCorrente = true,
         .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return !dati::RIGHE_PROVVIGIONI(criteri).empty(); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
