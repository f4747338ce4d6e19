// Measures the sales per product (reports/UFAT_RIEP_PRODOTTO) over the last
// five of ten years (or `years`) of sales: each year 20,000 documents at 10x
// (2,000 at 1x) of five lines over 500 articles (beers of several sizes, packs
// with their composition, resale goods, raw materials, services:
// generaArticoli), shared out by turns among every register of issued invoices
// and credit notes, the accompanying invoices out of the seat among four
// deposits (the shop, the van sales and two of the deposits file), with
// discounts, gifts and returns and the company's own self-invoices
// (generaVendite for the summaries, without the general data files the
// summary never opens), and 2,000 till-receipt takings a year of
// five lines (generaScontrini).
// Each round computes what "CONFERMA" computes: every register of the five
// years with its lines, each line into the row of its article (a map by code,
// the litres of each article worked out once), "RICERCA.DAT" written once,
// "RIEP_PROD.CSV" and the list's pages drawn to the recording back end; and,
// for comparison, the same registers walked with their lines and nothing
// computed. Target: each within twice the stream of the files it read, each
// whole once.
//
// Usage: bench_riepilogo_prodotto [runs=5] [years=10]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/report/ReportOutput.h"
#include "reports/UFAT_RIEP_PRODOTTO.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnniRiepilogo = 5;
constexpr int kArticoli = 500;
constexpr int kRighe = 5;
constexpr int kScontrini = 2000;
const std::vector<std::int32_t> kDepositi = {10000, 20000, 1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepilogo_prodotto"), anni, d);
    bench::generaDepositi({1, 2});
    bench::generaVendite(anni, kArticoli, d.documenti, kRighe, 4, false, 500, false, true, kDepositi, false, 0, true,
                         false);
    bench::generaArticoli(kArticoli);
    bench::generaScontrini(anni, kScontrini, 10, kRighe, kArticoli);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const int cinque = std::min(anni, kAnniRiepilogo);
    const Periodo periodo = bench::anniInteri(cinque);
    std::vector<bench::Misura> misure = {
        {.nome = "sales per product, five years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            const std::vector<REC_DATI_DOCUMENTO> righe = dati::RIEPILOGO_PRODOTTI({.periodo = periodo});
            FileCsv csv;
            SCRIVI_CSV_RIEPILOGO_PRODOTTI(righe, csv);
            csv.salva(QStringLiteral("RIEP_PROD.CSV"));
            StampaElencoStock stampa(ELENCO_RIEPILOGO_PRODOTTI(righe));
            return righe.size() == std::size_t(kArticoli) && report::render(stampa).pageCount() > 1;
        }, pesa);
        banco.misura(misure[1], [&] {
            bool trovati = true;
            for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno)
                trovati = bench::camminaRegistri(anno, bench::registriVendite(kDepositi)) && trovati;
            return trovati;
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
