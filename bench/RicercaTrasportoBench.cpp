// Measures the transport register search (transport/UDOC_RIC_TRASPORTO) over
// ten years, as its confirmation runs it with "Tutte": the seat's DDT register
// of each year read, the general data <id>.DGD and the lines <id>.DTT of each
// sale listed, the amounts totalled, the CSV saved and the list made (its pages
// are not drawn).
//
// The folder: ten years (or `years`) of sales at the sizes of
// bench_registrazione (generaVendite: 2,000 or 20,000 documents of 5 lines a
// year, shared among "DDT", "FATTURE_ACC" and "NOTE_CREDITO", causale 0), and
// each DDT's general data as its editor writes it. Target: within twice the
// stream of the files it read, each whole once, in the same round. What is
// left over the stream is the format's: each document's lines totalled, a CSV
// row and a list row a document; the floor beside it does the same with the
// simplest code (bench/PavimentoDocumenti.h). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_ricerca_trasporto [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"
#include "RicercaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "transport/UDOC_RIC_TRASPORTO.h"

#include <QDate>

#include <vector>

#include <unistd.h>

namespace {

constexpr int kRigheVendita = 5;
constexpr std::int32_t kRicercaDdt = 2; // MODO of "Ricerca registro DDT"

// Each DDT's general data <id>.DGD: its destination town and province.
void generaDatiGenerali(int anni)
{
    for (int anno = 2026 - anni + 1; anno <= 2026; ++anno) {
        const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("%1/DDT").arg(anno));
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella, QStringLiteral("REGISTRO.DAT")))) {
            REC_DATI_DOCUMENTO g;
            AZZERA_DATI_DOCUMENTO(g);
            g.ID_DOCUMENTO = d.ID;
            g.LOCALITA.setText(QStringLiteral("TORINO"));
            g.PROVINCIA.setText(QStringLiteral("TO"));
            RIEMPI_SPAZI_DATI_DOCUMENTO(g);
            bench::scrivi(QFile::encodeName(files::joinPath(cartella, QString::number(d.ID) + QStringLiteral(".DGD"))),
                          std::vector<REC_DATI_DOCUMENTO>{g});
        }
    }
}

// The search's floor over the newest `anni` years: each DDT with its general
// data and (a sale) its lines, its total with VAT, a CSV row (date, number,
// holder, amount, state) and a list row kept. The documents.
std::size_t pavimentoRegistroDdt(int anni)
{
    std::string csv;
    std::vector<std::string> elenco;
    bench::perOgniDdt(anni, [&](const bench::DocumentoLetto& letto) {
        const REC_DOCUMENTO& d = letto.documento;
        double totale = 0;
        for (const REC_DETTAGLIO& r : letto.righe)
            totale += (r.QUANTITA - r.RESO) * r.PREZZO * (1 + r.ALIQUOTA_IVA / 100.0);
        const std::size_t inizio = csv.size();
        bench::RigaCsv(csv)
            .data(d.DATA)
            .intero(d.NUMERO)
            .testo(d.RAGIONE_SOCIALE.trimmedBytes())
            .numero(totale, 2)
            .testo({})
            .fine();
        elenco.emplace_back(csv, inizio);
    });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_TRASPORTO.CSV")), csv.data(), csv.size());
    return elenco.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_ricerca_trasporto"), anni, d);
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    generaDatiGenerali(anni);
    ::sync();

    MODO = kRicercaDdt;
    bench::RicercaConfermata<TFDOC_RIC_TRASPORTO> ricerca;
    return bench::misuraRicerca(
        ricerca, "DDT register, years", anni, giri,
        [](const report::ReportJob* stampa) {
            const auto* elenco = dynamic_cast<const StampaElencoStock*>(stampa);
            return elenco != nullptr && !elenco->elenco().righe.empty();
        },
        [anni] { return bench::pavimento([anni] { pavimentoRegistroDdt(anni); }); });
}

} // namespace

int main(int argc, char** argv)
{
    // The search is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
