// Measures the deferred supplier invoice (purchases/UACQ_FAT_DIFFERITA) over a
// goods-in register of 10,000 DDTs of 20 lines (generaAcquisti, "ACQ_CARDDT"
// of 2026), dated the last day of 2026. Each round:
// - the collection of the candidates for a new invoice: the register read once,
//   no lines file read, "ELENCO.APP" and "DITTE.DAT" written;
// - the lines rebuilt from 50 ticked DDTs (the list of the first candidate's
//   supplier, its first 50 entries ticked) with the corrections of the lines as
//   they stood carried over (each line's price changed, as the line editor
//   leaves "APPO_DETTAGLI.DAT"): the 50 lines files read, "DETTAGLI.DAT",
//   "DAFATTURARE.APP" and "APPO_DETTAGLI.DAT" written;
// - the save of that invoice as its editor confirms it (CONFERMA_DOCUMENTO(false),
//   a new invoice of kind 12): the register record, <id>.DGD and <id>.DTT
//   written, the 50 DDTs tied in place in the goods-in register, each checked
//   still free under the register's marker;
// - not measured, the deletion of the invoice, which frees its DDTs for the
//   next round.
// Targets: the collection and the rebuilding each within twice the stream of
// the files it read, each whole once, and each within twice its floor beside:
// the collection's (bench::pavimentoElenco: the register read, its DDTs written
// plainly into the list over the list before, which stands on the disk as the
// program's does), the rebuilding's (bench::pavimentoRighe: the list, the 50
// lines files and the earlier lines read, the four work files written, each
// over the one before, just written as the program's were by the rebuilding
// before the correction); the save no byte read twice and bytes
// written within twice the bytes that change. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_differita_acquisti [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoRighe.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UACQ_FAT_DIFFERITA.h"

#include <QDate>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace {

constexpr std::int32_t kCaricoDaDdt = 11;
constexpr std::int32_t kDifferita = 12;
constexpr int kCarichi = 10000;
constexpr int kRighe = 20;
constexpr std::size_t kSpuntati = 50;
const QString kEsigibilita = QStringLiteral("I");

QString registroFatture(double data)
{
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[kDifferita]), NOME_REGISTRO);
}

QString registroCarichi(double data)
{
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[kCaricoDaDdt]), NOME_REGISTRO);
}

// The lines as the line editor leaves them after a correction of every price.
void correggiPrezzi()
{
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(dati::FILE_APPO_DETTAGLI());
    for (REC_DETTAGLIO& r : righe)
        r.PREZZO += 0.5;
    files::writeRecords(dati::FILE_APPO_DETTAGLI(), righe);
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_differita_acquisti"), anni, d);
    bench::generaAcquisti({kCaricoDaDdt}, 1, d.lotti, kCarichi, kRighe);
    ::sync();
    NUMERAZIONE_UNICA = false;
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double data = files::dayCountFromDate(QDate(2026, 12, 31));
    const QString carichi = registroCarichi(data);
    std::vector<bench::Misura> misure = {
        {.nome = "collect 10,000 DDTs", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "lines of 50 DDTs, 20 l.", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "save, 50 DDTs tied", .meseCorrente = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        std::int32_t fornitore = 0;
        banco.misura(
            misure[0],
            [&] {
                const std::vector<REC_DOCUMENTO>& candidati = dati::RACCOGLI_CARICHI(2026, {}, false);
                fornitore = candidati.empty() ? 0 : candidati.front().CODICE_DITTA;
                return candidati.size() == static_cast<std::size_t>(kCarichi);
            },
            pesa);
        if (!pesa) {
            // every DDT is free: each copied as stored into "ELENCO.APP"; the parties' list is left out of the floor
            bench::notaPavimento(misure[0],
                                 bench::pavimentoElenco(
                                     {carichi}, [](const REC_DOCUMENTO&) { return true; }, {},
                                     {.togliSpazi = false, .fileRighe = false, .piuRecentiPrima = false,
                                      .vecchiaSulDisco = true}),
                                 pesa);
        }
        const std::vector<dati::VoceElenco> voci = dati::ELENCA_DOCUMENTI(fornitore, data, dati::NOME_CARICO);
        if (voci.size() < kSpuntati) {
            std::printf("  supplier %d has only %zu DDTs\n", fornitore, voci.size());
            return;
        }
        std::vector<bool> spunte(voci.size(), false);
        std::fill_n(spunte.begin(), kSpuntati, true);
        // the lines as they stood, corrected
        files::writeRecords(dati::FILE_APPO_DETTAGLI(), std::vector<REC_DETTAGLIO>{});
        dati::COMPONI_RIGHE_CARICHI(spunte, kEsigibilita);
        correggiPrezzi();
        banco.misura(
            misure[1],
            [&] {
                return dati::COMPONI_RIGHE_CARICHI(spunte, kEsigibilita).NDETT
                       == static_cast<std::int32_t>(kSpuntati * kRighe) + 1;
            },
            pesa);
        if (!pesa) {
            bench::notaPavimento(misure[1], bench::pavimentoRighe(spunte, {.righe = [](const REC_DOCUMENTO& d) {
                                                                      return joinPath(
                                                                          joinPath(joinPath(CARTELLA_BASE, ANNO_DI(d.DATA)),
                                                                                   CARTELLE_ACQUISTI[kCaricoDaDdt]),
                                                                          QString::number(d.ID) + QStringLiteral(".DTT"));
                                                                  },
                                                                  .vecchiSulDisco = false}),
                                 pesa);
        }

        DEPOSITO_DOCUMENTO = -1;
        bench::intestaFattura(kDifferita, data, fornitore, registroFatture(data), QString(), QString());
        DOCUMENTO.MAGAZZINO_SCARICO = -1;
        DOCUMENTO.MAGAZZINO_CARICO = -1;
        DOCUMENTO.RIFERIMENTO.setText(QStringLiteral("FD-1"));
        DOCUMENTO.DATA_RIFERIMENTO = data;
        RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
        const std::optional<REC_DOCUMENTO> salvata = banco.conferma(misure[2], false, pesa);
        if (!salvata)
            return;
        std::size_t legati = 0;
        for (const REC_DOCUMENTO& r : files::readRecords<REC_DOCUMENTO>(carichi))
            legati += r.NUMERO_COLLEGATO == salvata->NUMERO ? 1 : 0;
        if (legati != kSpuntati)
            std::printf("  the save tied %zu DDTs, not %zu\n", legati, kSpuntati);

        // The next round finds its DDTs free again.
        const std::optional<REC_DOCUMENTO> registrata = bench::registrato(registroFatture(data), salvata->ID);
        if (!registrata)
            return;
        DOCUMENTO_CORRENTE = *registrata;
        if (!CANCELLA_FATTURA())
            std::printf("  the deletion did not free the DDTs: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
