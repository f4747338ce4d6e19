// Measures the sales VAT registers (reports/UKIT_REGISTRO_VENDITE and
// reports/UKIT_REGISTRO_CSV) over a year, 2026, of sales invoices of ten lines
// (2,000 at 1x, 20,000 at 10x) shared out by turns among every register of
// issued invoices and credit notes, the accompanying invoices out of the seat
// among four deposits (the shop, the van sales and two of the deposits file),
// the lines over five VAT rates (one a zero rate with its VAT code) and two
// revenue accounts (generaVendite); and a tenth as many purchases of five
// lines in the five purchase registers, each of one of 60 suppliers by turns
// (Italian, some in reverse charge, of the EU and from outside it) with its
// seat file: the self-invoices. Each round computes, for 1 April to 30 June:
//   - the register "TUTTI" as its form does (the self-invoice work files,
//     then every section's rows and totals, the documents from January as the
//     carried totals) and every page drawn to the recording back end;
//   - the register of one revenue account, the same with only its lines;
//   - "REGISTRO.CSV": the scan of the whole year (each document valued once),
//     the work list and the file written;
// and, for comparison, the same registers walked with their lines
// (dati::PER_OGNI_DOCUMENTO) and nothing computed. Target: each within twice
// the stream of the files it read, each whole once.
//
// Usage: bench_registro_vendite [runs=5] [years=1]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"
#include "reports/UFAT_REGISTRO.h"
#include "reports/UKIT_REGISTRO_CSV.h"
#include "reports/UKIT_REGISTRO_VENDITE.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRigheVendita = 10;
constexpr int kRigheAcquisto = 5;
constexpr std::int32_t kFornitori = 60;
constexpr double kConto = 1.0001;
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {10000, 20000, 1, 2};

// Every register the three read, sales and purchases, for the walk alone.
std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> r;
    for (const std::int32_t codice : kDepositi)
        r.push_back({6, CARTELLE_VENDITE[6] + QString::number(codice)});
    for (const std::int32_t tipo : {1, 2, 3, 4, 5, 7})
        r.push_back({tipo, CARTELLE_VENDITE[tipo]});
    for (const std::int32_t tipo : kAcquisti)
        r.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return r;
}

std::size_t righe(const dati::RegistroVendite& r)
{
    std::size_t n = 0;
    for (const dati::FileRegistroVendite& f : r.file)
        n += f.righe.size();
    return n;
}

// The register's pages drawn as its form previews them: how many.
int pagine(const dati::RegistroVendite& r)
{
    StampaRegistroVendite stampa(r, dati::CARICA_INTESTAZIONE(), 1);
    return report::render(stampa).pageCount();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_registro_vendite"), anni, d);
    bench::generaDepositi({1, 2});
    bench::generaVendite(1, d.lotti, d.documenti, kRigheVendita, 4, false, 500, false, true, kDepositi, true);
    bench::generaAcquisti(kAcquisti, 1, d.lotti, d.documenti / 10, kRigheAcquisto);
    bench::generaFornitori(kAcquisti, 1, kFornitori);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double dal = files::dayCountFromDate(QDate(kAnno, 4, 1));
    const double al = files::dayCountFromDate(QDate(kAnno, 6, 30));
    std::vector<bench::Misura> misure = {
        {.nome = "register TUTTI", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "register of an account", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "REGISTRO.CSV", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            IMPOSTA_ANNO(dal);
            const dati::Autofatture a =
                dati::PREPARA_AUTOFATTURE(kAnno, dati::AUTOFATTURE_DEL_SEZIONALE(dati::SEZIONALE_TUTTI, al));
            const dati::RegistroVendite r = dati::CALCOLA_REGISTRO_VENDITE(dati::SEZIONALE_TUTTI, dal, al, a);
            return righe(r) > std::size_t(d.documenti / 5) && !a.ACQ_UISTI.empty() && !a.ACQ_UISTI_UE.empty()
                && pagine(r) > 9;
        }, pesa);
        banco.misura(misure[1], [&] {
            IMPOSTA_ANNO(dal);
            const dati::Autofatture a =
                dati::PREPARA_AUTOFATTURE(kAnno, dati::AUTOFATTURE_DEL_SEZIONALE(dati::SEZIONALE_TUTTI, al));
            const dati::RegistroVendite r = dati::CALCOLA_REGISTRO_VENDITE(dati::SEZIONALE_TUTTI, dal, al, a, kConto);
            return righe(r) > std::size_t(d.documenti / 5) && pagine(r) > 9;
        }, pesa);
        banco.misura(misure[2], [&] {
            IMPOSTA_ANNO(dal);
            const dati::ScansioneRegistroCsv s = dati::SCANSIONE_REGISTRO_CSV(dal, al);
            FileCsv csv;
            dati::SCRIVI_REGISTRO_CSV(s, csv);
            csv.salva(dati::NOME_REGISTRO_CSV);
            return s.documenti.size() > std::size_t(d.documenti / 5) && s.colonne[3] > 0;
        }, pesa);
        banco.misura(misure[3], [&] { return bench::camminaRegistri(kAnno, registri()); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
