// Measures the small balance (reports/UBILANCINO) over three years of sales,
// purchases, payments, takings and taxes: each year 2,000 or 20,000 sales
// documents of 5 lines shared out among every register of sales invoices and
// credit notes (two deposits' accompanying invoices among them; generaVendite,
// the lines over 200 revenue accounts), a quarter as many purchase documents
// of 5 lines in the registers 12 to 16 (generaAcquisti, over 100 cost
// accounts), the payments of two documents in three (generaPagamenti: a
// December document paid in the next year), 3,000 takings and 200 tax
// payments a year. Each round computes the small balance of 2026 as the form
// does before drawing its page, and writes its work files:
// - by cash: the registers of 2024 to 2026 with every payments file, and the
//   lines of each document paid in 2026;
// - by competence: the registers of 2026 and the lines of every document.
// Target: within twice the stream of the files each read, each whole once. By
// cash each document of three years opens its payments file, and each one paid
// its lines file: a file opened a document is the format's, and the floor
// beside it does the same with the simplest code (bench/PavimentoDocumenti.h).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_bilancino [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"

#include "platform/files/DayCount.h"
#include "reports/UBILANCINO.h"

#include <QDate>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

// The floor of the small balance of 2026 by cash: each sales and purchase
// document of 2024 to 2026 with its payments read, those paid in 2026 with
// their lines totalled by account at the share paid, the takings and taxes of
// 2026 summed, the totals written as a work file. The accounts.
std::size_t pavimentoCassa()
{
    const double dal = files::dayCountFromDate(QDate(2026, 1, 1));
    const double al = files::dayCountFromDate(QDate(2026, 12, 31));
    const QStringList registri = bench::registriDegliAnni(2024, 2026, [](const QString& nome) {
        return nome.startsWith(QStringLiteral("FATTURE_")) || nome == QStringLiteral("NOTE_CREDITO")
            || nome.startsWith(QStringLiteral("ACQ_"));
    });
    std::map<double, REC_DETTAGLIO> perConto;
    std::vector<REC_DETTAGLIO> lette;
    bench::perOgniDocumento(
        registri, [](const REC_DOCUMENTO&) { return true; }, {".PGM"},
        [&](const bench::DocumentoLetto& letto) {
            const std::string_view voci = letto.altri[0];
            double pagato = 0;
            for (std::size_t da = 0; da + sizeof(REC_PAGAMENTO) <= voci.size(); da += sizeof(REC_PAGAMENTO)) {
                REC_PAGAMENTO p;
                std::memcpy(static_cast<void*>(&p), voci.data() + da, sizeof p);
                if (p.DATA_PAGAMENTO >= dal && p.DATA_PAGAMENTO <= al)
                    pagato += p.IMPORTO;
            }
            if (std::abs(pagato) <= 0.001)
                return;
            std::vector<REC_DETTAGLIO>& righe = lette;
            bench::leggiRighe(letto, righe);
            double totale = 0;
            for (const REC_DETTAGLIO& r : righe)
                totale += r.QUANTITA * r.PREZZO * (1 + r.ALIQUOTA_IVA / 100.0);
            const bool acquisto = letto.documento.TIPO >= 11;
            for (const REC_DETTAGLIO& r : righe) {
                const double imponibile = r.QUANTITA * r.PREZZO;
                const double quota = totale == 0 ? 0 : pagato / totale;
                auto [voce, nuova] = perConto.try_emplace(acquisto ? r.CONTO_ACQUISTI : r.CONTO_VENDITE, r);
                if (nuova)
                    voce->second.QUANTITA_RIF = voce->second.OMAGGI_RIF = 0;
                voce->second.QUANTITA_RIF += imponibile * quota;
                voce->second.OMAGGI_RIF += imponibile * r.ALIQUOTA_IVA / 100.0 * quota;
            }
        });
    // the takings and taxes of 2026, from their registers alone
    std::vector<char> blocco;
    double incassi = 0;
    for (const QString& registro : bench::registriDegliAnni(2026, 2026, [](const QString& nome) {
             return nome == QStringLiteral("SCONTRINI") || nome == QStringLiteral("TASSE");
         })) {
        bench::forEachRecord<REC_DOCUMENTO>(registro, blocco, [&](const REC_DOCUMENTO& d) {
            if (d.DATA >= dal && d.DATA <= al)
                incassi += d.SCADENZA_RATA_4 + d.SCADENZA_RATA_2;
        });
    }
    std::vector<REC_DETTAGLIO> totali;
    for (const auto& [conto, voce] : perConto)
        totali.push_back(voce);
    REC_DETTAGLIO& altri = totali.emplace_back();
    altri.QUANTITA_RIF = incassi;
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_TOTALI.APP")), totali);
    return perConto.size();
}

constexpr int kAnni = 3;
constexpr int kRighe = 5;
constexpr int kContiRicavi = 200;
constexpr int kContiCosti = 100;
constexpr int kScontrini = 3000;
constexpr int kTasse = 200;
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {1, 2};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_bilancino"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, d.lotti, d.documenti, kRighe, 4, false, 500, false, true, kDepositi, true,
                         kContiRicavi);
    bench::generaAcquisti(kAcquisti, kAnni, d.lotti, d.documenti / 4, kRighe, kContiCosti);
    bench::generaConti(kContiRicavi, kContiCosti);
    bench::generaPagamenti(kAnni);
    bench::generaScontrini(kAnni, kScontrini, kContiRicavi);
    bench::generaTasse(kAnni, kTasse, kContiCosti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Periodo anno;
    anno.dal = files::dayCountFromDate(QDate(2026, 1, 1));
    anno.al = files::dayCountFromDate(QDate(2026, 12, 31));
    anno.annoDal = anno.annoAl = 2026;
    // every category ticked
    std::vector<int> ricavi(kContiRicavi), costi(kContiCosti);
    for (int i = 0; i < kContiRicavi; ++i)
        ricavi[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < kContiCosti; ++i)
        costi[static_cast<std::size_t>(i)] = i;

    std::vector<bench::Misura> misure = {
        {.nome = "small balance of 2026 by cash", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "small balance of 2026 by competence", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        for (const bool cassa : {true, false}) {
            banco.misura(misure[cassa ? 0 : 1], [&] {
                const dati::Bilancino b = dati::CALCOLA_BILANCINO(cassa, anno, dati::CONTI_BILANCINO(ricavi, costi));
                dati::SCRIVI_BILANCINO(b);
                const dati::TotaliBilancino t = dati::TOTALI_BILANCINO(b);
                return t.fatture.imponibile > 0 && t.scontrini.imponibile > 0 && t.costi.imponibile > 0
                    && t.tasse > 0;
            }, pesa);
        }
        if (!pesa)
            bench::notaPavimento(misure[0], bench::pavimento([] { pavimentoCassa(); }), pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
