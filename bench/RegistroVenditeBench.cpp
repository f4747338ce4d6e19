// Measures the printed sales VAT register (reports/UFAT_REGISTRO) over a year of
// 20,000 invoices and credit notes of ten lines shared out by turns among every
// register of issued invoices, "FATTURE_XAB" to "FATTURE_ACC_10000" and
// "NOTE_CREDITO" (generaVendite), with four deposits in the deposit list
// (generaDepositi) and 2,000 purchases of ten lines in the five purchase
// registers (generaAcquisti), the self-invoices among them. Each round computes
// "TUTTI" of 2026 from 1 March to 31 December as its form does (the
// self-invoices built, every row, column and total) and draws every page to the
// recording back end; then the register of one revenue account the same way;
// then, for comparison, the same registers walked with their lines
// (dati::PER_OGNI_DOCUMENTO) and nothing computed. Target: within twice the
// stream of the files read, each whole once. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_registro_vendite [runs=5] [years=1]

#include "CartellaBench.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/report/ReportOutput.h"
#include "reports/UFAT_REGISTRO.h"
#include "reports/UKIT_REGISTRO_VENDITE.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <unistd.h>

#include <vector>

namespace {

constexpr int kDocumenti = 20000;
constexpr int kRighe = 10;
constexpr int kAcquisti = 2000;
constexpr double kConto = 12.0003;
const std::vector<std::int32_t> kRegistriAcquisto = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {30001, 30002};

// The register of that sezionale and account computed and drawn as the form
// does: its page count.
int registro(double dal, double al, std::optional<double> conto)
{
    const dati::Autofatture a =
        dati::PREPARA_AUTOFATTURE(2026, dati::AUTOFATTURE_DEL_SEZIONALE(dati::SEZIONALE_TUTTI, al));
    const dati::RegistroVendite r = dati::CALCOLA_REGISTRO_VENDITE(dati::SEZIONALE_TUTTI, dal, al, a, conto);
    StampaRegistroVendite stampa(r, dati::CARICA_INTESTAZIONE(), 1);
    return report::render(stampa).pageCount();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_registro_vendite"), anni, d);
    bench::generaVendite(anni, d.lotti, kDocumenti, kRighe, 4, false, 500, false, true);
    bench::generaAcquisti(kRegistriAcquisto, anni, d.lotti, kAcquisti, kRighe);
    bench::generaDepositi(kDepositi);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double dal = files::dayCountFromDate(QDate(2026, 3, 1));
    const double al = files::dayCountFromDate(QDate(2026, 12, 31));
    std::vector<bench::Misura> misure = {
        {.nome = "TUTTI, drawn", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "one account, drawn", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return registro(dal, al, std::nullopt) > 9; }, pesa);
        banco.misura(misure[1], [&] { return registro(dal, al, kConto) >= 9; }, pesa);
        banco.misura(misure[2], [&] {
            std::vector<dati::Registro> cartelle;
            for (std::int32_t tipo = 1; tipo <= dati::SEZIONE_NOTE_CREDITO; ++tipo)
                cartelle.push_back({tipo, tipo == dati::SEZIONE_DEPOSITI
                                              ? CARTELLE_VENDITE[tipo] + QString::number(bench::DEPOSITO_FATTURE_VENDITE)
                                              : CARTELLE_VENDITE[tipo]});
            for (const std::int32_t tipo : kRegistriAcquisto)
                cartelle.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
            std::size_t n = 0;
            dati::PER_OGNI_DOCUMENTO(2026, cartelle, [&](const dati::DocumentoRegistro& x) { n += x.righe.size(); },
                                     [al](const REC_DOCUMENTO& x) { return x.DATA <= al; });
            return n > 0;
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
