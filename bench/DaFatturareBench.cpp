// Measures the search of the transport documents not yet invoiced
// (sales/UDOC_RIC_DA_FATTURARE) over ten years, as its confirmation runs it: the
// registers "XAB", "DDT" and every deposit's DDT_<code> of each year read, the
// lines <id>.DTT and the general data <id>.DGD of each document listed, the
// work file "DOCUMENTI.DAT", the CSV saved and the report made (its pages are
// not drawn).
//
// The folder: ten years (or `years`) of sales at the sizes of
// bench_registrazione (generaVendite: 2,000 or 20,000 documents of 5 lines a
// year, shared among "DDT", "FATTURE_ACC" and "NOTE_CREDITO", causale 0 and none
// invoiced, so every DDT is listed), with two deposits in "MAGAZZINI.TAB".
// Target: within twice the stream of the files it read, each whole once, in the
// same round. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_da_fatturare [runs=5] [years=10]

#include "CartellaBench.h"
#include "RicercaConfermata.h"
#include "support/Misure.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "platform/ui/DateEdit.h"
#include "sales/UDOC_RIC_DA_FATTURARE.h"

#include <QFileInfo>

#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kRigheVendita = 5;

// The search confirmed without its preview; a run finds documents.
class Confermata : public bench::RicercaConfermata<TFDOC_RIC_DA_FATTURARE> {
public:
    bool conferma() { return RicercaConfermata::conferma() && !documenti().empty(); }
};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_da_fatturare"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    ::sync();
    // Nothing of the data changes: only the work files and the CSV of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Confermata ricerca;
    ricerca.show();
    std::vector<bench::Misura> misure = {
        {.nome = "not invoiced, years", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        if (!ricerca.prepara(anni)) {
            std::printf("  %s: the criteria were refused\n", misure[0].nome);
            return;
        }
        banco.misura(misure[0], [&] { return ricerca.conferma(); }, pesa);
    });
    ricerca.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The search is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
