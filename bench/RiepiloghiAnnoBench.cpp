// Measures the summaries of one year's sales (reports/UFAT_RIEP_PROVINCIA and
// reports/UFAT_RIEP_CLIENTE_MESI, no form) over a year, 2026, of sales invoices
// of five lines (2,000 at 1x, 20,000 at 10x) shared out by turns among every
// register of issued invoices and credit notes, the accompanying invoices out of
// the seat among four deposits (the shop, the van sales and the two of the
// deposits file), the lines over five VAT rates with discounts, gifts and
// returns, each document its general data (a province out of twenty, a nation
// abroad one customer in twenty-five) (generaVendite), over 500 articles of
// every class with their default lines, the packs with their compositions
// (generaArticoli). Each round computes for the whole year:
//   - the sales per province: every register and lines file, the general data
//     <id>.DGD of each document, the litres of each line's article, the totals
//     of each document, "RICERCA.DAT" and "RIEP_PROVINCIA.CSV" written and the
//     list composed;
//   - the sales per customer and month, in litres and in taxable amounts, the
//     same without the general data;
// and, for comparison, the same registers walked with their lines
// (dati::PER_OGNI_DOCUMENTO) and nothing computed. Target: each within twice
// the stream of the files it read, each whole once.
//
// Usage: bench_riepiloghi_anno [runs=5] [years=1]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "reports/UFAT_RIEP_CLIENTE_MESI.h"
#include "reports/UFAT_RIEP_PROVINCIA.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kConti = 12;
const std::vector<std::int32_t> kDepositi = {10000, 20000, 1, 2};

std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> r;
    for (const std::int32_t tipo : {1, 2, 3, 4, 5, 7})
        r.push_back({tipo, CARTELLE_VENDITE[tipo]});
    for (const std::int32_t codice : kDepositi)
        r.push_back({6, CARTELLE_VENDITE[6] + QString::number(codice)});
    return r;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepiloghi_anno"), anni, d);
    bench::generaDepositi({1, 2});
    bench::generaConti(kConti, kConti);
    bench::generaVendite(1, kArticoli, d.documenti, kRighe, 4, false, 500, false, true, kDepositi, true, kConti, true);
    bench::generaArticoli(kArticoli, kConti, kConti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo anno{files::dayCountFromDate(QDate(kAnno, 1, 1)), files::dayCountFromDate(QDate(kAnno, 12, 31)),
                       kAnno, kAnno};
    const QString titolo = QStringLiteral("dal 01/01/2026 al 31/12/2026");
    std::vector<bench::Misura> misure = {
        {.nome = "per province", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "per customer and month, litres", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "per customer and month, taxable", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            IMPOSTA_ANNO(anno.dal);
            const std::vector<REC_DETTAGLIO> righe = dati::RIEPILOGO_PROVINCE(anno);
            FileCsv csv;
            SCRIVI_CSV_RIEPILOGO_PROVINCE(righe, csv);
            csv.salva(QStringLiteral("RIEP_PROVINCIA.CSV"));
            const ElencoStock elenco = ELENCO_RIEPILOGO_PROVINCE(righe, titolo);
            return !righe.empty() && righe.front().ALIQUOTA_IVA != 0 && !elenco.righe.empty();
        }, pesa);
        for (const auto& [misura, valore] : {std::pair{1, dati::ValoreMesi::LITRI},
                                             std::pair{2, dati::ValoreMesi::IMPONIBILE}}) {
            banco.misura(misure[std::size_t(misura)], [&, valore = valore] {
                IMPOSTA_ANNO(anno.dal);
                const std::vector<REC_DETTAGLIO> righe = dati::RIEPILOGO_CLIENTI_MESI(anno, valore);
                FileCsv csv;
                SCRIVI_CSV_CLIENTI_MESI(righe, valore, csv);
                csv.salva(QStringLiteral("RIEP_CLIENTE_MESE.CSV"));
                const ElencoStock elenco = ELENCO_CLIENTI_MESI(righe, valore, titolo);
                return righe.size() > 100 && elenco.righe.size() == righe.size();
            }, pesa);
        }
        banco.misura(misure[3], [&] { return bench::camminaRegistri(kAnno, registri()); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
