// Measures the searches of transport-document lines
// (transport/UDOC_RIC_DETT_TRASPORTO) and of their returns
// (transport/UDOC_RIC_RESI_TRASPORTO) over ten years of the seat's DDTs, as
// their confirmation runs them with no filter: "REGISTRO.DAT" of "DDT" of each
// year read, the general data <id>.DGD and the lines <id>.DTT of each document,
// every line written into the CSV (every line given back, for the returns) and
// the list made (its pages are not drawn).
//
// The folder: ten years (or `years`) of sales at the sizes of
// bench_registrazione (generaVendite: 2,000 or 20,000 documents of 5 lines a
// year, shared among "DDT", "FATTURE_ACC" and "NOTE_CREDITO"; one article in
// four returnable). Target: within twice the stream of the files it read, each
// whole once, in the same round. The lines' search writes a CSV row a line and
// keeps a list row a line over what the returns' reads: its floor beside it
// does the same with the simplest code (bench/PavimentoDocumenti.h).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_ricerca_dettagli_trasporto [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"
#include "support/Misure.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "transport/UDOC_RIC_DETT_TRASPORTO.h"
#include "transport/UDOC_RIC_RESI_TRASPORTO.h"

#include <QFileInfo>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRigheVendita = 5;
constexpr std::int32_t kModoDdt = 2; // the seat's DDTs

// A search confirmed without its preview: what BCONFClick does before it opens
// the preview.
template <class F>
class Confermata : public F {
public:
    // The period read as the focus enters BCONF (untimed): the ten years.
    bool prepara(int anni)
    {
        MODO = kModoDdt;
        this->FormShow();
        this->DALLADATA->setText(QStringLiteral("01/01/%1").arg(2026 - anni + 1));
        this->ALLADATA->setText(QStringLiteral("31/12/2026"));
        return this->BCONFEnter();
    }

    bool conferma()
    {
        FileCsv csv;
        const std::unique_ptr<report::ReportJob> stampa = this->cerca(this->periodo(), csv);
        csv.salva(QFileInfo(this->percorsoCsv()).fileName());
        return stampa != nullptr && this->stampa() != nullptr;
    }
};

// The lines' floor: each DDT of the newest `anni` years with its general data
// and its lines read, a CSV row a line (date, number, holder, description,
// quantity, gifts, price, amount; the document's notes on its first) and a
// list row a line kept. The lines.
std::size_t pavimentoDettagli(int anni)
{
    std::string csv;
    std::vector<std::string> elenco;
    bench::perOgniDdt(anni, [&](const bench::DocumentoLetto& letto) {
        const REC_DOCUMENTO& d = letto.documento;
        REC_DATI_DOCUMENTO g{};
        std::memcpy(static_cast<void*>(&g), letto.altri[0].data(), std::min(sizeof g, letto.altri[0].size()));
        bool prima = true;
        for (const REC_DETTAGLIO& r : letto.righe) {
            std::string& descrizione = elenco.emplace_back(r.CODICE.trimmedBytes());
            descrizione.append(" ").append(r.LOTTO.trimmedBytes()).append(" ").append(r.DESCRIZIONE.trimmedBytes());
            const double quantita = r.QUANTITA - r.RESO;
            bench::RigaCsv riga(csv);
            riga.data(d.DATA).intero(d.NUMERO).testo(d.RAGIONE_SOCIALE.trimmedBytes()).testo(descrizione);
            riga.numero(quantita, 5).numero(r.OMAGGI, 5).numero(r.PREZZO, 5).numero(quantita * r.PREZZO, 5);
            if (prima)
                riga.testo(g.NOTE.trimmedBytes());
            riga.fine();
            prima = false;
        }
    });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DETTAGLI.CSV")), csv.data(), csv.size());
    return elenco.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_ricerca_dettagli_trasporto"), anni, d);
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    ::sync();
    // Nothing of the data changes: only the CSV files of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Confermata<TFDOC_RIC_DETT_TRASPORTO> dettagli;
    Confermata<TFDOC_RIC_RESI_TRASPORTO> resi;
    std::vector<bench::Misura> misure = {
        {.nome = "transport lines, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "transport returns, years", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        if (dettagli.prepara(anni)) {
            banco.misura(misure[0], [&] { return dettagli.conferma(); }, pesa);
            if (!pesa)
                bench::notaPavimento(misure[0], bench::pavimento([&] { pavimentoDettagli(anni); }), pesa);
        } else
            std::printf("  %s: the criteria were refused\n", misure[0].nome);
        if (resi.prepara(anni))
            banco.misura(misure[1], [&] { return resi.conferma(); }, pesa);
        else
            std::printf("  %s: the criteria were refused\n", misure[1].nome);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The searches are forms: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
