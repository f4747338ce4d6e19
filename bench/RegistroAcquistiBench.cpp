// Measures the purchase VAT register (purchases/UKIT_REGISTRO_ACQUISTI) over ten
// years of 5,000 purchase documents of 5 lines a year shared out among the five
// registers it reads, "ACQ_DIFFERITE" to "ACQ_NOTE_CRED" (generaAcquisti), each
// document of one of 60 suppliers by turns: Italian ones, among them some in
// reverse charge, and suppliers of the EU and from outside it, each with its
// seat file. Each round computes the register of 2026 from 1 March to
// 31 December as its form does before drawing a page: the registers, their
// lines files and the seat files of the foreign suppliers read, the work lists
// ordered, every row, column and total of the four sections (the documents of
// January and February as the carried totals). Then, for comparison, the same
// registers walked with their lines (dati::PER_OGNI_DOCUMENTO) and nothing
// computed. Target: within twice the stream of the files read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_registro_acquisti [runs=5] [years=10]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UKIT_REGISTRO_ACQUISTI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 10;
constexpr int kDocumenti = 5000;
constexpr int kRighe = 5;
constexpr std::int32_t kFornitori = 60;
const std::vector<std::int32_t> kRegistri = {12, 13, 14, 15, 16};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_registro_acquisti"), anni, d);
    bench::generaAcquisti(kRegistri, kAnni, d.lotti, kDocumenti, kRighe);
    bench::generaFornitori(kRegistri, kAnni, kFornitori);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double dal = files::dayCountFromDate(QDate(2026, 3, 1));
    const double al = files::dayCountFromDate(QDate(2026, 12, 31));
    std::vector<bench::Misura> misure = {
        {.nome = "register of 2026", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(dal, al);
            std::size_t righe = 0;
            for (const dati::SezioneAcquisti& s : r.sezioni)
                righe += s.righe.size();
            return righe == r.ACQ_UISTI.size() && r.ACQ_UISTI.size() + r.ACQ_PREC.size() == std::size_t(kDocumenti)
                && r.sezioni[0].conRiporto();
        }, pesa);
        banco.misura(misure[1], [&] {
            std::vector<dati::Registro> cartelle;
            for (const std::int32_t tipo : kRegistri)
                cartelle.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
            return bench::camminaRegistri(2026, cartelle, [al](const REC_DOCUMENTO& x) { return x.DATA <= al; });
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
