// Measures the writers of the brew, conditioning and packaging forms
// (production/) on the data folder of bench_movimenti_manuali, ten years at each
// of its two sizes: a brew of 20 raw-material lines saved in the last month of
// the newest year (SALVA_COTTA); that brew modified into the last month of the
// year before, which takes its record, lines and movements out of one year's
// files and puts them into the other's; the conditioning of the brew as
// modified, pieces of a lot loaded and five materials unloaded
// (SALVA_CONDIZIONAMENTO); the litres already conditioned of a brew five years
// older than the newest year, which the conditioning form counts in the main
// journals of the brew's year and of the five after it (LITRI_CONDIZIONATI); a
// packaging of 10 lines, products and materials of lots of the stock file put
// into packs loaded under a lot of it (SALVA_CONFEZIONAMENTO); and that
// packaging modified into the last day of the year before. For each operation it
// prints what bench_movimenti_manuali prints (CartellaBench.h): its time against
// streaming the files it read, the bytes it read and wrote against the bytes it
// had to change, the most times one byte of a file was read from the disk and
// how long the lock markers were held; then the targets: no byte read twice,
// bytes written within twice the bytes that had to change.
//
// The rounds leave their brews, conditionings and packagings where they wrote
// them. The brew is dated the last day of the newest year and the conditioning
// the day before, the modified brew the last day of the year before, and each
// round's brew takes the next number: so every round's movements go to the end
// of their journals and its brew to the end of its year's brews as the first
// round's did (the modification has emptied the newest year's brews again), and
// each round changes as many bytes as the others. The packaging is dated and
// modified as the brew is, so it too appends in every round, and its packs go to
// a lot the stock file has, rewritten in place. The first round is the first
// time the process meets the journals and learns their facts; the figures are
// those of the later rounds, and one more round, not timed, weighs what had to
// change. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_produzione [runs=5] [years=10, at least 6]

#include "CartellaBench.h"
#include "OperazioniProduzione.h"

#include "core/UGLOBALI.h"
#include "production/UKIT_MATERIE_PRIME.h"
#include "production/UPROD_CONDIZIONAMENTO.h"
#include "production/UPROD_CONFEZIONAMENTO.h"

#include <optional>
#include <vector>

namespace {

using bench::kMateriali;
using bench::kRigheCotta;
constexpr double kPezziCondizionati = 300;
constexpr int kRigheConfezionamento = 10;
constexpr double kConfezioni = 40;
// The lots the operations take (bench::lottoPreso): the brew's lines are the
// first 20, the materials the five after them, the lot conditioned the one after
// those, then the packaging's ten lines and its packs' lot.
constexpr int kLottoCondizionato = kRigheCotta + kMateriali;
// The first lot of the packaging's lines: the lots after the conditioned one.
constexpr int kPrimaRigaConfezionamento = kLottoCondizionato + 1;
// The brew whose conditioned litres are counted: its year and the five after it
// end with the newest generated year, 2026, so that all six journals are there.
constexpr int kAnnoCottaContata = 2021;
constexpr int kAnniMinimi = 2026 - kAnnoCottaContata + 1;

// What the packaging form hands over of its head: packs of a pack article under a
// lot of the stock file, with their expiry and unit weight.
REC_ARTICOLO valoriConfezionamento(double data, int lotti)
{
    REC_ARTICOLO v = bench::lottoPreso(kPrimaRigaConfezionamento + kRigheConfezionamento, lotti);
    v.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
    v.DATA = data;
    v.QUANTITA = kConfezioni;
    v.SCADENZA = data + 365;
    v.VALORE1 = 6.2; // kg a pack
    return v;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_produzione"), anni, d);
    // The newest year and the one before it change.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 2));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    const std::vector<REC_ARTICOLO> righeCotta = bench::candidati(d.lotti, 0.5);
    const std::vector<REC_ARTICOLO> righeModificate = bench::candidati(d.lotti, 0.75);
    const std::vector<REC_ARTICOLO> righeMateriali = bench::lottiUsati(kRigheCotta, kMateriali, d.lotti, 2);
    const std::vector<REC_ARTICOLO> righeConfezionamento =
        bench::lottiUsati(kPrimaRigaConfezionamento, kRigheConfezionamento, d.lotti, 3);
    const QString confezione = QStringLiteral("Cartone da 12");
    std::vector<bench::Misura> misure = {
        {"brew, 20 lines", true},
        {"modify to last year", false},
        {"condition, 5 mat.", true},
        {"litres, 6 journals", true},
        {"pack, 10 lines", true},
        {"pack to last year", false},
    };
    std::int32_t numero = 0;
    bench::eseguiGiri(giri, [&](bool pesa) {
        ++numero;
        std::optional<REC_ARTICOLO> salvata;
        banco.misura(misure[0], [&] {
            salvata = dati::SALVA_COTTA(bench::cotta(numero, giorni.ultimo), righeCotta, std::nullopt).salvata;
            return salvata.has_value();
        }, pesa);

        std::optional<REC_ARTICOLO> modificata;
        banco.misura(misure[1], [&] {
            if (salvata)
                modificata =
                    dati::SALVA_COTTA(bench::cotta(numero, giorni.annoPrima), righeModificate, salvata).salvata;
            return modificata.has_value();
        }, pesa);

        banco.misura(misure[2], [&] {
            if (!modificata)
                return false;
            const REC_ARTICOLO testa = bench::testaCondizionamento(kLottoCondizionato, *modificata, giorni.vigilia,
                                                                   kPezziCondizionati, d.lotti);
            return dati::SALVA_CONDIZIONAMENTO(testa, righeMateriali, std::nullopt, {}).has_value();
        }, pesa);

        banco.misura(misure[3], [&] {
            // only the number and the year of the brew are read
            REC_ARTICOLO contata = dati::nuovo<REC_ARTICOLO>();
            contata.NUMERO = numero;
            contata.ANNO = kAnnoCottaContata;
            return dati::LITRI_CONDIZIONATI(contata, std::nullopt) == 0;
        }, pesa);

        std::optional<dati::Operazione> confezionata;
        banco.misura(misure[4], [&] {
            confezionata = dati::SALVA_CONFEZIONAMENTO(valoriConfezionamento(giorni.ultimo, d.lotti), QString(),
                                                       confezione, righeConfezionamento, std::nullopt, {});
            return confezionata.has_value();
        }, pesa);

        banco.misura(misure[5], [&] {
            return confezionata
                   && dati::SALVA_CONFEZIONAMENTO(valoriConfezionamento(giorni.annoPrima, d.lotti), QString(),
                                                  confezione, righeConfezionamento, confezionata->testa,
                                                  confezionata->righe)
                          .has_value();
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The modifications go into the year before the newest, and the litres
    // conditioned read six years' journals.
    return bench::misuraControObiettivi(argc, argv, kAnniMinimi, esegui);
}
