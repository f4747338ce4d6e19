// Measures the balance (reports/UKIT_BILANCIO, reports/UBILANCIO) of a year,
// 2026, in a folder of three years: sales invoices of ten lines (2,000 at 1x,
// 20,000 at 10x) shared out by turns among every register of issued invoices
// and credit notes and four deposits, their revenue accounts over 40 categories;
// a quarter as many purchases of five lines in the five purchase registers,
// their cost accounts over 40 categories; a quarter as many till takings and
// 200 tax payments a year. Each round, for 1 January to 31 December:
//   - the balance as its form builds and prints it: the categories, the opening
//     balances, every document of the year posted, the two tables written; then
//     the closing balances stored and every page drawn to the recording back end;
// and, for comparison, the same registers walked with their lines
// (dati::PER_OGNI_DOCUMENTO) and nothing computed. Target: within twice the
// stream of the files it read, each whole once: the postings find their
// accounts through an index, never by a search of the tables.
//
// Usage: bench_bilancio [runs=5] [years=3]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "reports/UBILANCIO.h"
#include "reports/UKIT_BILANCIO.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kAnniMinimi = 3;
constexpr int kRigheVendita = 10;
constexpr int kRigheAcquisto = 5;
constexpr int kConti = 40;
constexpr int kTasse = 200;
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {10000, 20000, 1, 2};

// Every register the balance reads, for the walk alone.
std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> r;
    for (const std::int32_t tipo : kAcquisti)
        r.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    r.push_back({19, QStringLiteral("TASSE")});
    for (const std::int32_t tipo : {1, 2, 3, 4, 5, 7})
        r.push_back({tipo, CARTELLE_VENDITE[tipo]});
    for (const std::int32_t codice : kDepositi)
        r.push_back({6, CARTELLE_VENDITE[6] + QString::number(codice)});
    r.push_back({9, CARTELLE_VENDITE[9]});
    return r;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_bilancio"), anni, d);
    bench::generaDepositi({1, 2});
    bench::generaConti(kConti, kConti);
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita, 4, false, 500, false, true, kDepositi, false,
                         kConti);
    bench::generaAcquisti(kAcquisti, anni, d.lotti, d.documenti / 4, kRigheAcquisto, kConti);
    bench::generaScontrini(anni, d.documenti / 4, kConti);
    bench::generaTasse(anni, kTasse, kConti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double dal = files::dayCountFromDate(QDate(kAnno, 1, 1));
    const double al = files::dayCountFromDate(QDate(kAnno, 12, 31));
    std::vector<bench::Misura> misure = {
        {.nome = "balance of a year", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            IMPOSTA_ANNO(al);
            dati::COSTRUISCI_BILANCIO(dal, al);
            dati::REGISTRA_SALDI_CHIUSURA(al);
            dati::TabelleBilancio t;
            t.patrimoniale = files::readRecords<REC_TABELLA>(FILE_TEMP(dati::FILE_PATRIMONIALE));
            t.economico = files::readRecords<REC_TABELLA>(FILE_TEMP(dati::FILE_ECONOMICO));
            double dare = 0;
            double avere = 0;
            for (const REC_TABELLA& r : t.economico) {
                dare += dati::SALDO_DARE(r);
                avere += dati::SALDO_AVERE(r);
            }
            StampaBilancio stampa(std::move(t), dati::CARICA_INTESTAZIONE(), dal, al);
            return dare > 0 && avere > 0 && report::render(stampa).pageCount() >= 4;
        }, pesa);
        banco.misura(misure[1], [&] { return bench::camminaRegistri(kAnno, registri()); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, kAnniMinimi, esegui);
}
