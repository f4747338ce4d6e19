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
// stream of the files it read, each whole once, in the same round.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_ricerca_trasporto [runs=5] [years=10]

#include "CartellaBench.h"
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

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_ricerca_trasporto"), anni, d);
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    generaDatiGenerali(anni);
    ::sync();

    MODO = kRicercaDdt;
    bench::RicercaConfermata<TFDOC_RIC_TRASPORTO> ricerca;
    return bench::misuraRicerca(ricerca, "DDT register, years", anni, giri, [](const report::ReportJob* stampa) {
        const auto* elenco = dynamic_cast<const StampaElencoStock*>(stampa);
        return elenco != nullptr && !elenco->elenco().righe.empty();
    });
}

} // namespace

int main(int argc, char** argv)
{
    // The search is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
