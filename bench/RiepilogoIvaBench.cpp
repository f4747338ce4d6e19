// Measures the VAT settlement (reports/UKIT_RIEPILOGO_IVA and the report of
// reports/URIEPILOGO_IVA) over three years, 2024 to 2026, each of sales
// invoices of ten lines (2,000 a year at 1x, 20,000 at 10x) shared out by
// turns among every register of issued invoices and credit notes and the
// accompanying invoices of four deposits, the lines over five VAT rates (one a
// zero rate with its VAT code); a quarter as many purchases of five lines in
// the five purchase registers, each of one of 60 suppliers by turns (Italian,
// some in reverse charge, of the EU and from outside it) with its seat file;
// and as many till-receipt takings as invoices. Each round settles 1 April to
// 30 June 2026 as the form does: the year's registers read and valued, the
// thirteen work files written, the three parts drawn to the recording back end
// and the credit stored; and, for comparison, the same registers walked with
// their lines (dati::PER_OGNI_DOCUMENTO) and nothing computed. Target: within
// twice the stream of the files read, each whole once.
//
// Usage: bench_riepilogo_iva [runs=5] [years=3]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/report/ReportOutput.h"
#include "reports/UKIT_RIEPILOGO_IVA.h"
#include "reports/URIEPILOGO_IVA.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRigheVendita = 10;
constexpr int kRigheAcquisto = 5;
constexpr std::int32_t kFornitori = 60;
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {10000, 20000, 1, 2};

// Every register the settlement reads, for the walk alone.
std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> r;
    for (const std::int32_t tipo : kAcquisti)
        r.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    for (const dati::Registro& vendite : bench::registriVendite(kDepositi))
        r.push_back(vendite);
    return r;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepilogo_iva"), anni, d);
    bench::generaDepositi({1, 2});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita, 4, false, 500, false, true, kDepositi, true);
    bench::generaAcquisti(kAcquisti, anni, d.lotti, d.documenti / 4, kRigheAcquisto);
    bench::generaFornitori(kAcquisti, anni, kFornitori);
    bench::generaScontrini(anni, d.documenti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double dal = files::dayCountFromDate(QDate(kAnno, 4, 1));
    const double al = files::dayCountFromDate(QDate(kAnno, 6, 30));
    std::vector<bench::Misura> misure = {
        {.nome = "a quarter's settlement", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            IMPOSTA_ANNO(dal);
            const dati::RiepilogoIva r = dati::CALCOLA_RIEPILOGO_IVA(dal, al);
            dati::SCRIVI_FILE_RIEPILOGO_IVA(r);
            StampaRiepilogoIva stampa(r, dati::CARICA_INTESTAZIONE(), 1, 0, {});
            const int pagine = report::render(stampa).pageCount();
            return pagine >= 3 && !r.veniva(dati::FILE_SCONTRINI).empty() && !r.ACQIVA.empty()
                && !r.veniva(dati::FILE_INTRA_UE).empty();
        }, pesa);
        banco.misura(misure[1], [&] { return bench::camminaRegistri(kAnno, registri()); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, 3, esegui);
}
