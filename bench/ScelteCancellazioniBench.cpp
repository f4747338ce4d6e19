// Measures the movement chooser, the deletion and the raw materials of a brew
// (stock/UPROD_SCEGLI_MOVIMENTO, stock/UPROD_CANCELLA, production/UPROD_MP_COTTA)
// on the data folder of bench_produzione, ten years at each of its two sizes,
// with six years of supplier invoices in the purchase registers the raw
// materials are priced from (generaAcquisti: 2,000 documents of 10 lines a year,
// shared out among "ACQ_DIFFERITE", "ACQ_CARFAT", "ACQ_CARALT" and "ACQ_DIVERSI").
//
// Each round first writes, untimed, with production's writers as
// bench_produzione does, a brew of 20 raw-material lines dated the last day of
// the newest year (SALVA_COTTA) and three conditionings of it dated the day
// before, each of its own lot with five materials (SALVA_CONDIZIONAMENTO); then:
// - the chooser lists the conditioning heads of the newest year (MODO 5), as its
//   button that reads the list again does (SpeedButton1Click): the main journal
//   of the year read, the heads newest first into its list and its work files
//   "MOVIMENTI.DAT" and "MOVIMENTI.TXT". Target: within twice the stream of the
//   files it read (the journal);
// - the raw materials of the brew, the rows (RIGHE_MP_COTTA: the brew's
//   movements in the journal, each priced from the purchase registers of the
//   brew's year and the five before it, and its article's description) and the
//   printout drawn (StampaMpCotta, report::render): what the chooser's
//   confirmation does before the preview. The purchase lines of the later years
//   carry lots of their own, so the price of each row is searched down to the
//   oldest of the six years, and every year's registers are read. Target:
//   within twice the stream of the files it read (the journal, the registers and
//   their lines files, the article file);
// - the deletion of the three conditionings in one pass (MODO 2), then of the
//   brew in another (MODO 1), each as the deletion form confirms it
//   (CANCELLA_SCELTI), the records chosen from its list (DA_CANCELLARE, untimed).
//   Targets: no byte read twice, bytes written within twice the bytes that had
//   to change.
// The deletions take back what the round wrote (the brew's lines file stays,
// emptied), so every round writes and deletes as the first did. For each operation it prints the table of
// bench_produzione (CartellaBench.h), then the targets. BENCH_ROUNDS=1 prints
// every round.
//
// Usage: bench_scelte_cancellazioni [runs=5] [years=10, at least 6]

#include "CartellaBench.h"
#include "OperazioniProduzione.h"
#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/TextEdit.h"
#include "production/UKIT_MATERIE_PRIME.h"
#include "production/UPROD_CONDIZIONAMENTO.h"
#include "production/UPROD_MP_COTTA.h"
#include "stock/UKIT_ACQUISTI.h"
#include "stock/UKIT_RICERCHE.h"
#include "stock/UPROD_CANCELLA.h"
#include "stock/UPROD_SCEGLI_MOVIMENTO.h"

#include <QComboBox>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using bench::kMateriali;
using bench::kRigheCotta;
constexpr int kCondizionamenti = 3;
constexpr double kPezziCondizionati = 100;
// The years of purchases a brew's raw materials are priced from (ANNI_PREZZI_ACQUISTO).
constexpr int kAnniAcquisti = 6;
constexpr int kDocumentiAcquisto = 2000; // a year, in all its registers
constexpr int kRigheAcquisto = 10;

// The modes of the chooser and of the deletion.
constexpr std::int32_t kSceltaCondizionamenti = 5;
constexpr std::int32_t kCancellaCotte = 1;
constexpr std::int32_t kCancellaCondizionamenti = 2;

const QString kAnno = QStringLiteral("2026");

// The lots the operations take (bench::lottoPreso): the brew's lines are the
// first 20, then each conditioning's lot followed by its five materials.
int primoLotto(int c)
{
    return kRigheCotta + c * (kMateriali + 1);
}

// The lines of the deletion's list (DA_CANCELLARE) whose ids are among `id`.
std::vector<REC_ARTICOLO> scelti(std::int32_t modo, const std::vector<std::int32_t>& id)
{
    std::vector<REC_ARTICOLO> presi;
    for (const REC_ARTICOLO& r : dati::DA_CANCELLARE(modo, kAnno)) {
        if (std::find(id.begin(), id.end(), r.ID) != id.end())
            presi.push_back(r);
    }
    return presi;
}

// The floor of the chooser's list of conditionings: the work no program can be
// spared, by the simplest code. The year's main journal decoded once, its
// conditioning loads kept newest first, a line made of each (date, quantity,
// code, lot, description), the list's records and lines written as two work
// files, each a new file renamed into place. Gives the loads listed.
std::size_t pavimentoCondizionamenti(const QString& giornale, std::vector<char>& blocco)
{
    std::vector<REC_ARTICOLO> elencati;
    bench::forEachRecord<REC_ARTICOLO>(giornale, blocco, [&](const REC_ARTICOLO& m) {
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO && dati::VERSO_MOVIMENTO(m) == TIPO_CARICO::CARICO)
            elencati.push_back(m);
    });
    std::reverse(elencati.begin(), elencati.end());
    std::string testo;
    for (const REC_ARTICOLO& r : elencati) {
        const QString riga = files::formatDayCount(r.DATA) + QStringLiteral(" CONDIZIONAMENTO  Q.tà: ")
                             + QString::number(r.QUANTITA) + QLatin1Char(' ') + r.CODICE.text().trimmed()
                             + QLatin1Char(' ') + r.LOTTO.text().trimmed() + QLatin1Char(' ')
                             + r.DESCRIZIONE.text().trimmed();
        testo += files::toCp1252(riga).value_or(std::string());
        testo += "\r\n";
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("ELENCO_PAVIMENTO.DAT")), elencati);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("ELENCO_PAVIMENTO.TXT")), testo.data(), testo.size());
    return elencati.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_scelte_cancellazioni"), anni, d);
    bench::generaAcquisti(dati::REGISTRI_FATTURE_ACQUISTO, kAnniAcquisti, d.lotti, kDocumentiAcquisto,
                          kRigheAcquisto);
    ::sync();
    // Only the newest year changes.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    // The chooser as the menu shows it for the conditionings; it opens on the
    // current year.
    MODO = kSceltaCondizionamenti;
    TFPROD_SCEGLI_MOVIMENTO scelta;
    scelta.show();

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    const std::vector<REC_ARTICOLO> righeCotta = bench::candidati(d.lotti, 0.5);
    std::vector<char> blocco;
    std::vector<bench::Misura> misure = {
        {.nome = "list, mode 5", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "raw mat., 20 lines", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "delete 3 cond.", .meseCorrente = true},
        {.nome = "delete a brew", .meseCorrente = true},
    };
    std::int32_t numero = 0;
    bench::eseguiGiri(giri, [&](bool pesa) {
        ++numero;
        const std::optional<REC_ARTICOLO> salvata =
            dati::SALVA_COTTA(bench::cotta(numero, giorni.ultimo), righeCotta, std::nullopt).salvata;
        std::vector<std::int32_t> teste;
        for (int c = 0; salvata && c < kCondizionamenti; ++c) {
            const REC_ARTICOLO testa =
                bench::testaCondizionamento(primoLotto(c), *salvata, giorni.vigilia, kPezziCondizionati, d.lotti);
            const auto scritta = dati::SALVA_CONDIZIONAMENTO(
                testa, bench::lottiUsati(primoLotto(c) + 1, kMateriali, d.lotti, 2), std::nullopt, {});
            if (scritta)
                teste.push_back(scritta->testa.ID);
        }
        if (!salvata || teste.size() != kCondizionamenti)
            std::printf("  the brew and its conditionings were not written: %s\n", qPrintable(ERRORE_REGISTRAZIONE));

        banco.misura(misure[0], [&] {
            scelta.LANNO->setText(kAnno);
            scelta.SpeedButton1Click();
            return scelta.CELENCO->count() == kCondizionamenti;
        }, pesa);
        if (!pesa) {
            std::size_t elencati = 0;
            bench::notaPavimento(misure[0], bench::seconds([&] {
                elencati = pavimentoCondizionamenti(FILE_MOVIMENTI(kAnno, CODICE_DEPOSITO::PRINCIPALE), blocco);
            }), pesa);
            if (elencati != std::size_t(kCondizionamenti))
                std::printf("  the list's floor found %zu conditionings, not %d\n", elencati, kCondizionamenti);
        }

        banco.misura(misure[1], [&] {
            if (!salvata)
                return false;
            const std::vector<REC_ARTICOLO> righe = dati::RIGHE_MP_COTTA(*salvata);
            StampaMpCotta stampa(*salvata, righe);
            const report::ReportDocument pagine = report::render(stampa);
            return pagine.pageCount() > 0 && righe.size() == std::size_t(kRigheCotta)
                   && std::all_of(righe.begin(), righe.end(), [](const REC_ARTICOLO& r) { return r.VALORE2 > 0; });
        }, pesa);

        const std::vector<REC_ARTICOLO> condizionamenti = scelti(kCancellaCondizionamenti, teste);
        banco.misura(misure[2], [&] {
            return condizionamenti.size() == std::size_t(kCondizionamenti)
                   && dati::CANCELLA_SCELTI(kCancellaCondizionamenti, kAnno, condizionamenti) == 0;
        }, pesa);

        const std::vector<REC_ARTICOLO> cotte =
            salvata ? scelti(kCancellaCotte, {salvata->ID}) : std::vector<REC_ARTICOLO>{};
        banco.misura(misure[3], [&] {
            return cotte.size() == 1 && dati::CANCELLA_SCELTI(kCancellaCotte, kAnno, cotte) == 0;
        }, pesa);
    });
    scelta.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The chooser is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, kAnniAcquisti, esegui);
}
