// Measures the purchase line search (dati::DETTAGLI_ACQUISTI_CERCATI of
// purchases/UACQ_RIC_DETTAGLI, no form, no page drawn) over ten years (or
// `years`) of purchases on the generated folder of each size: each year 5,000
// documents of 5 lines shared out among the registers of kinds 11 to 16
// (generaAcquisti). Each round, "Ricerca dettagli di tutti i costi" over the
// whole ten years with no filter: every register and lines file of each year
// read, every general-data file looked for, "DOCUMENTI.DAT" written and every
// line put into the CSV and the list's rows.
//
// Target: within twice the stream of the files it read, each whole once. What
// is left over the stream is the format's: a CSV row and a list row a line, the
// documents' work file; the floor beside it does the same with the simplest
// code (bench/PavimentoDocumenti.h). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_ricerca_dettagli_acquisti [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"
#include "support/Misure.h"

#include "core/UCSV.h"
#include "platform/files/DayCount.h"
#include "purchases/UACQ_RIC_DETTAGLI.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench_ricerca_dettagli_acquisti {

// The search's floor over `periodo`: each purchase register's documents with
// their lines (their general data looked for), a CSV row a line (registration
// date and number, holder, the supplier's number and date, description,
// quantity, gifts, price, amount; the notes on the first) and a list row kept,
// the documents' headers written as a work file. The lines.
std::size_t pavimentoRicerca(const Periodo& periodo)
{
    std::string csv;
    std::vector<std::string> elenco;
    std::vector<REC_DOCUMENTO> documenti;
    bench::perOgniDocumentoDelPeriodo(
        periodo, [](const QString& nome) { return nome.startsWith(QStringLiteral("ACQ_")); }, {".DTT", ".DGD"},
        [&](const bench::DocumentoLetto& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            documenti.push_back(d);
            bool prima = true;
            for (const REC_DETTAGLIO& r : letto.righe) {
                std::string& descrizione = elenco.emplace_back(r.CODICE.trimmedBytes());
                descrizione.append(" ").append(r.LOTTO.trimmedBytes()).append(" ").append(r.DESCRIZIONE.trimmedBytes());
                bench::RigaCsv riga(csv);
                riga.data(d.DATA).intero(d.NUMERO).testo(d.RAGIONE_SOCIALE.trimmedBytes()).data(d.DATA_RIFERIMENTO);
                riga.testo(d.RIFERIMENTO.trimmedBytes()).testo(descrizione);
                riga.numero(r.QUANTITA, 5).numero(r.OMAGGI, 5).numero(r.PREZZO, 5).numero(r.QUANTITA * r.PREZZO, 5);
                if (prima)
                    riga.testo({});
                riga.fine();
                prima = false;
            }
        });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DOCUMENTI.DAT")), documenti);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DETTAGLI.CSV")), csv.data(), csv.size());
    return elenco.size();
}

const std::vector<std::int32_t> kRegistri = {11, 12, 13, 14, 15, 16};
constexpr int kDocumenti = 5000;
constexpr int kRighe = 5;
constexpr std::int32_t kTuttiICosti = 19;

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_ricerca_dettagli_acquisti"), anni, d);
    bench::generaAcquisti(kRegistri, anni, d.lotti, kDocumenti, kRighe);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    dati::CriteriDettagliAcquisti criteri;
    criteri.modo = kTuttiICosti;
    criteri.periodo = bench::anniInteri(anni);
    const std::size_t righe = std::size_t(kDocumenti) * kRighe * std::size_t(anni);

    std::vector<bench::Misura> misure = {
        {.nome = "line search, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(
            misure[0],
            [&] {
                FileCsv csv;
                const dati::DettagliAcquistiTrovati t = dati::DETTAGLI_ACQUISTI_CERCATI(criteri, csv);
                csv.salva(QStringLiteral("RIC_DETT_ACQUISTI.CSV"));
                return t.righe.size() == righe;
            },
            pesa);
        if (!pesa)
            bench::notaPavimento(misure[0], bench::pavimento([&] { pavimentoRicerca(criteri.periodo); }), pesa);
    });
    return misure;
}

} // namespace bench_ricerca_dettagli_acquisti

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, bench_ricerca_dettagli_acquisti::esegui);
}
