// Measures the totals of a year's registers as a register, the settlement or a
// summary computes them (core/UGLOBALI_TOTALI): the documents of the year's
// registers one at a time with their lines (dati::PER_OGNI_DOCUMENTO), each
// totalled from its lines in memory (dati::TOTALI_DEL_DOCUMENTO), at the two
// sizes of bench_registrazione on a data folder of their own:
// - the sales registers "DDT", "FATTURE_ACC" and "NOTE_CREDITO" of 2026
//   (generaVendite: 2,000 or 20,000 documents of 5 lines);
// - the purchase registers "ACQ_DIFFERITE" to "ACQ_DIVERSI" of 2026
//   (generaAcquisti: 2,000 or 20,000 documents of 10 lines), their deductible
//   shares counted;
// - the same purchase registers totalled as the editors total one document:
//   each lines file read by CALCOLA_TOTALI, which rewrites the trace
//   "DETTAGLI.TXT" every time. What the routines above replace for many
//   documents, shown beside them;
// - the same registers only walked, their lines read and nothing totalled: the
//   reader's share of the first rows.
// Target of each: within twice the stream of the files it read (each whole,
// once). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_totali [runs=5]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRigheAcquisto = 10;
constexpr int kRigheVendita = 5;

const std::vector<dati::Registro> kRegistriVendite = {{2, QStringLiteral("DDT")},
                                                      {5, QStringLiteral("FATTURE_ACC")},
                                                      {7, QStringLiteral("NOTE_CREDITO")}};
const std::vector<std::int32_t> kTipiAcquisti = {12, 13, 14, 15};

std::vector<dati::Registro> registriAcquisti()
{
    std::vector<dati::Registro> registri;
    for (const std::int32_t tipo : kTipiAcquisti)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return registri;
}

// The documents totalled and the sum of their totals.
struct Somma {
    std::size_t documenti = 0;
    double totale = 0;
};

Somma totaliInMemoria(const std::vector<dati::Registro>& registri, bool acquisto)
{
    Somma s;
    dati::PER_OGNI_DOCUMENTO(kAnno, registri, [&](const dati::DocumentoRegistro& d) {
        s.totale += dati::TOTALI_DEL_DOCUMENTO(d.documento, d.righe, acquisto).totale;
        ++s.documenti;
    });
    return s;
}

Somma totaliConTraccia(const std::vector<dati::Registro>& registri)
{
    IMPOSTA_ANNO(files::dayCountFromDate(QDate(kAnno, 1, 1)));
    Somma s;
    for (const dati::Registro& r : registri) {
        const QString cartella = files::joinPath(CARTELLA_ANNO, r.cartella);
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO))) {
            const QString righe = files::joinPath(cartella, QStringLiteral("%1.DTT").arg(d.ID));
            s.totale += dati::CALCOLA_TOTALI(righe, files::fromCp1252(d.ESIGIBILITA_IVA.bytes())).totale;
            ++s.documenti;
        }
    }
    return s;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int, int giri)
{
    QTemporaryDir cartella(
        files::joinPath(QDir::tempPath(), QStringLiteral("bench_totali-%1-XXXXXX").arg(QLatin1String(d.nome))));
    if (!cartella.isValid())
        std::abort();
    bench::preparaCartella(cartella.path());
    std::printf("\n%s:\n", d.nome);
    bench::generaVendite(1, d.lotti, d.documenti, kRigheVendita);
    bench::generaAcquisti(kTipiAcquisti, 1, d.lotti, d.documenti, kRigheAcquisto);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(1, 0));
    const auto documenti = static_cast<std::size_t>(d.documenti);

    std::vector<bench::Misura> misure = {
        {.nome = "sales registers", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "purchase registers", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "purchases, each file", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "purchases, lines only", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            const Somma s = totaliInMemoria(kRegistriVendite, false);
            return s.documenti == documenti && s.totale > 0;
        }, pesa);
        banco.misura(misure[1], [&] {
            const Somma s = totaliInMemoria(registriAcquisti(), true);
            return s.documenti == documenti && s.totale > 0;
        }, pesa);
        banco.misura(misure[2], [&] {
            const Somma s = totaliConTraccia(registriAcquisti());
            return s.documenti == documenti && s.totale > 0;
        }, pesa);
        banco.misura(misure[3], [&] {
            std::size_t n = 0;
            dati::PER_OGNI_DOCUMENTO(kAnno, registriAcquisti(), [&](const dati::DocumentoRegistro&) { ++n; });
            return n == documenti;
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
