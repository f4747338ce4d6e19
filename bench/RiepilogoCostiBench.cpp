// Measures the cost summary per account (dati::RIEPILOGO_COSTI of
// purchases/UACQ_RIEP_PIANO_CONTI, no form, no page drawn) over ten years (or
// `years`) of purchases: each year 5,000 documents of 5 lines shared out among
// the registers of kinds 12 to 16 (generaAcquisti), the lines booked in turn to
// 40 accounts of "CAT_COSTI.TAB", and 200 tax payments in "TASSE", a few of them
// on accounts no line uses. The summary over the whole ten years: every register,
// every lines file and "TASSE" of each year read, "DOCUMENTI.DAT" written.
//
// Target: within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_riepilogo_costi [runs=5] [years=10]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UACQ_RIEP_PIANO_CONTI.h"

#include <QFile>

#include <cstdio>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace bench_riepilogo_costi {

const std::vector<std::int32_t> kRegistri = {12, 13, 14, 15, 16};
constexpr int kDocumenti = 5000;
constexpr int kRighe = 5;
constexpr int kConti = 40;
constexpr int kPagamenti = 200;
constexpr int kContiSoloPagamenti = 5; // one payment in ten, on accounts of their own

double giorno(const QString& testo)
{
    return *files::parseDayCount(testo);
}

// The account i: ten categories in each of four groups ("3,0001" ... "6,0010").
double conto(int i)
{
    return 3 + i / 10 + (i % 10 + 1) / 10000.0;
}

void generaConti()
{
    std::vector<REC_TABELLA> conti;
    for (int i = 0; i < kConti + kContiSoloPagamenti; ++i) {
        REC_TABELLA t = dati::nuovo<REC_TABELLA>();
        t.ID = i + 1;
        t.DOUBL[0] = i < kConti ? conto(i) : 500 + i;
        t.STR200.setText(QStringLiteral("Conto di costo %1").arg(i + 1));
        dati::RIEMPI(t);
        conti.push_back(t);
    }
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")), conti);
}

// The generated lines booked to the accounts in turn, and the year's payments.
void prenotaConti(int anni)
{
    std::int64_t file = 0;
    for (int y = 0; y < anni; ++y) {
        const double inizio = giorno(QStringLiteral("01/01/%1").arg(2026 - anni + 1 + y));
        IMPOSTA_ANNO(inizio);
        int n = 0;
        for (const std::int32_t tipo : kRegistri) {
            const QString cartella = CARTELLE_ACQUISTI[tipo];
            for (const REC_DOCUMENTO& d :
                 files::readRecords<REC_DOCUMENTO>(joinPath(joinPath(CARTELLA_ANNO, cartella), NOME_REGISTRO))) {
                const QString percorso = FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DTT");
                std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(percorso);
                for (REC_DETTAGLIO& r : righe)
                    r.CONTO_ACQUISTI = conto(n++ % kConti);
                bench::scrivi(QFile::encodeName(percorso), righe);
                ++file;
            }
        }
        std::vector<REC_DOCUMENTO> tasse;
        for (int i = 0; i < kPagamenti; ++i) {
            REC_DOCUMENTO d;
            AZZERA_DOCUMENTO(d);
            d.ID = i + 1;
            d.TIPO = 19;
            d.DATA = inizio + i * 360.0 / kPagamenti;
            d.SCADENZA_RATA_1 = i % 10 == 0 ? 500 + kConti + i / 10 % kContiSoloPagamenti : conto(i % kConti);
            d.SCADENZA_RATA_2 = 150 + i % 70;
            d.RAGIONE_SOCIALE.setText(QStringLiteral("F24"));
            dati::RIEMPI(d);
            tasse.push_back(d);
        }
        const QString cartellaTasse = joinPath(CARTELLA_ANNO, QStringLiteral("TASSE"));
        files::ensureFolderTree(cartellaTasse);
        bench::scrivi(QFile::encodeName(joinPath(cartellaTasse, NOME_REGISTRO)), tasse);
    }
    std::printf("accounts: %s lines files booked to %d accounts; %d tax payments a year\n",
                qPrintable(bench::migliaia(file)), kConti, kPagamenti);
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_riepilogo_costi"), anni, d);
    bench::generaAcquisti(kRegistri, anni, d.lotti, kDocumenti, kRighe);
    generaConti();
    prenotaConti(anni);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo periodo = bench::anniInteri(anni);
    const std::size_t conti = kConti + kContiSoloPagamenti;

    std::vector<bench::Misura> misure = {
        {.nome = "cost summary, years", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return dati::RIEPILOGO_COSTI(periodo).size() == conti; }, pesa);
    });
    return misure;
}

} // namespace bench_riepilogo_costi

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, bench_riepilogo_costi::esegui);
}
