// Measures the transport chooser's list, the save of a delivery note and the
// deletion of a DDT (transport/UDOC_SCEGLI_MOVIMENTO, transport/UNOTA_CONSEGNA,
// transport/UDOC_CANCELLA_TRASPORTO) on the data folder of bench_registrazione
// at its two sizes (ten years of documents, 2,000 or 20,000 a year in the DDT
// register, and of the two journals of the main warehouse and the shop; 2,000
// or 20,000 lots in each stock file), with the van-sales deposit of its two
// newest years (generaNoteConsegna: the lots in GIACENZE_20000.DAT, the journals
// MOV<yyyy>_20000.DAT at the size of the others, a tenth of the documents in
// "NOTE_CONS"). Each round:
// - the chooser lists the DDTs of the seat of the newest year (MODO_SCELTA 2,
//   "Modifica DDT", every cause), as its button that reads the list again does
//   (SpeedButton1Click): the register read, the documents newest first into its
//   list and its work files "DOCTRASPORTO.DAT" and "DOCTRASPORTO.TXT"; then the
//   same work files built by the chooser's routine alone (ELENCA_TRASPORTI),
//   without the form's drop-down list. Target: within twice the stream of the
//   files it read (the register), and beside it within twice its floor: the
//   register read, each DDT trimmed and its line made, the two work files
//   written plainly (bench::pavimentoElenco);
// - saves a delivery note of 20 lines of the van-sales deposit dated the last
//   day of the newest year, as its editor's confirmation calls the registration
//   (CONFERMA_DOCUMENTO(true); bench::componiTrasporto): the register record,
//   <id>.DGD and <id>.DTT in "NOTE_CONS", an unloading movement a line appended
//   to MOV2026_20000.DAT, 20 lots of GIACENZE_20000.DAT lowered;
// - deletes a DDT of 20 lines of the main warehouse, saved untimed before it by
//   the same confirmation, as the deletion form confirms it: the chooser's
//   hand-over (DOCUMENTO_CORRENTE, DOCUMENTO and DATI_DOCUMENTO, "DETTAGLI.DAT"
//   its <id>.DTT) and the form shown (it writes "DAMODIFICARE.DAT"), untimed;
//   then "SI" typed and the field left (ECONFExit): the record out of the
//   register, <id>.DGD emptied, the 20 movements out of MOV2026.DAT and the lots
//   given back, one unit of work.
// The deletion takes back what the round's DDT wrote, so every round lists and
// deletes as the first did; the notes stay, one more each round at the end of
// their register. For each operation at each size it prints the table of
// bench_produzione (CartellaBench.h), then the targets: no byte read twice and
// bytes written within twice the bytes that had to change for the writers, the
// time of the lists within twice their stream. BENCH_ROUNDS=1 prints every
// round.
//
// Usage: bench_scelta_trasporto [runs=5] [years=10]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"
#include "platform/ui/TextEdit.h"
#include "transport/UDOC_CANCELLA_TRASPORTO.h"
#include "transport/UDOC_SCEGLI_MOVIMENTO.h"

#include <QComboBox>

#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRighe = 20;
constexpr int kRigheNote = 5;
constexpr int kAnniNote = 2; // the van-sales deposit's years
constexpr int kNotePerDocumenti = 10; // a delivery note for every ten documents
constexpr std::int32_t kDdtSede = 2;
constexpr std::int32_t kNotaConsegna = 3;
// The chooser's and the deletion's operations: "Modifica DDT", "Cancella DDT".
constexpr std::int32_t kModificaDdt = 2;
constexpr std::int32_t kCancellaDdt = 12;
constexpr int kTutteLeCause = 5;

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_scelta_trasporto"), anni, d);
    bench::generaNoteConsegna(kAnniNote, d.lotti, d.movimenti, d.documenti / kNotePerDocumenti, kRigheNote);
    ::sync();
    NUMERAZIONE_UNICA = false;
    // Only the newest year changes.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    const QString registroDdt = bench::registroDel(kDdtSede, CODICE_DEPOSITO::PRINCIPALE, giorni.ultimo);
    const qint64 elencati = files::fileSize(registroDdt) / qint64(sizeof(REC_DOCUMENTO));

    // The chooser as the menu shows it for "Modifica DDT"; it opens on the
    // current year. The deletion form as the chooser opens it for "Cancella DDT".
    MODO_SCELTA = kModificaDdt;
    TFDOC_SCEGLI_MOVIMENTO scelta;
    scelta.show();
    TFDOC_CANCELLA_TRASPORTO cancella;

    std::vector<bench::Misura> misure = {
        {.nome = "list DDTs", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "list, routine only", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "delivery note, 20 l.", .meseCorrente = true},
        {.nome = "delete a DDT, 20 l.", .meseCorrente = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            scelta.LANNO->setText(QStringLiteral("2026"));
            scelta.SpeedButton1Click();
            return scelta.CELENCO->count() == elencati;
        }, pesa);

        banco.misura(misure[1], [&] {
            return dati::ELENCA_TRASPORTI({kModificaDdt, kTutteLeCause, false}, registroDdt).size() == elencati;
        }, pesa);
        // every DDT is listed
        bench::notaPavimentoScelta(
            {&misure[0], &misure[1]}, registroDdt,
            [](const REC_DOCUMENTO& r) { return dati::RIGA_TRASPORTO(r, kModificaDdt); }, pesa);

        DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::TENTATA_VENDITA;
        bench::componiTrasporto(kNotaConsegna, giorni.ultimo, d.lotti, kRighe);
        banco.conferma(misure[2], true, pesa);

        // The DDT to delete, saved and handed over untimed.
        DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
        bench::componiTrasporto(kDdtSede, giorni.ultimo, d.lotti, kRighe);
        if (!bench::salvaEConsegna(registroDdt))
            return;
        MODO_SCELTA = kCancellaDdt;
        banco.cancella(misure[3], cancella, pesa);
        MODO_SCELTA = kModificaDdt;
    });
    scelta.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The forms are drawn off screen; a message they would show is printed.
    return bench::misuraFormControObiettivi(argc, argv, kAnniNote, esegui, true);
}
