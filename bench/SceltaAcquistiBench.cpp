// Measures the goods-in DDT from its save to its deletion (purchases/UACQ_CARICO,
// purchases/UACQ_SCEGLI, purchases/UACQ_CANCELLA) on the data folder of
// bench_registrazione at its two sizes, with the goods-in registers of its two
// newest years (generaAcquisti: 2,000 or 20,000 documents of 10 lines a year in
// "ACQ_CARDDT"). Each round:
// - saves a goods-in DDT of 20 lines into the main warehouse as the editor's
//   confirmation saves it (CONFERMA_DOCUMENTO(true)): the register, <id>.DGD,
//   <id>.DTT, 20 loads into MOV2026.DAT and the lots;
// - modifies it into the last day of the year before, as the editor confirms a
//   modification the chooser handed it: the stored header, general data and
//   lines, "DAMODIFICARE.DAT" the lines whose stock the save takes back, the
//   number proposed for the new date;
// - the chooser lists the goods-in DDTs of the newest year (MODO_SCELTA 11,
//   "Modifica carico da DDT", no name filter), as its button that reads the
//   list again does (SpeedButton1Click): the register read, the documents
//   newest first into its list and its work files "ELENCO_ACQUISTI.DAT" and
//   "ELENCO_ACQUISTI.TXT"; then the same work files built by the chooser's
//   routine alone (ELENCA_ACQUISTI). Target: within twice the stream of the
//   files it read (the register), and beside it within twice its floor: the
//   register read, each goods-in trimmed and its line made, the two work files
//   written plainly (bench::pavimentoElenco);
// - deletes the moved goods-in as the deletion form confirms it: the chooser's
//   hand-over and the form shown (it writes "DAMODIFICARE.DAT"), untimed; then
//   "SI" typed and the field left (ECONFExit): the record out of the register,
//   <id>.DGD emptied, the 20 loads out of MOV2025.DAT and taken back from the
//   lots, one unit of work.
// The deletion takes back what the round's save wrote, so every round works as
// the first did. For each operation at each size it prints the table of
// bench_produzione (CartellaBench.h), then the targets: no byte read twice and
// bytes written within twice the bytes that had to change for the writers, the
// time of the lists within twice their stream. BENCH_ROUNDS=1 prints every
// round.
//
// Usage: bench_scelta_acquisti [runs=5] [years=10]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"
#include "platform/ui/TextEdit.h"
#include "purchases/UACQ_CANCELLA.h"
#include "purchases/UACQ_SCEGLI.h"
#include "sales/UFAT_CANCELLA.h"

#include <QComboBox>

#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRighe = 20;
constexpr int kRigheAcquisto = 10; // a line of the generated registers
constexpr int kAnniAcquisti = 2;
constexpr std::int32_t kCaricoDaDdt = 11;
constexpr std::int32_t kFornitore = 23;
// The chooser's and the deletion's operations: "Modifica carico da DDT", "Cancella carico da DDT".
constexpr std::int32_t kModificaCarico = 11;
constexpr std::int32_t kCancellaCarico = 21;

// A goods-in DDT of `righe` lines of 5 pieces into the main warehouse, as the
// editor hands it to its confirmation: nothing to modify.
void componiCarico(double data, int lotti, int righe)
{
    DEPOSITO_DOCUMENTO = -1;
    bench::intestaFattura(kCaricoDaDdt, data, kFornitore,
                          bench::registroDel(kCaricoDaDdt, CODICE_DEPOSITO::PRINCIPALE, data), QString(), QString());
    DOCUMENTO.MAGAZZINO_SCARICO = -1;
    DOCUMENTO.MAGAZZINO_CARICO = CODICE_DEPOSITO::PRINCIPALE;
    DOCUMENTO.RIFERIMENTO.setText(QStringLiteral("DDT-%1").arg(DOCUMENTO.NUMERO));
    DOCUMENTO.DATA_RIFERIMENTO = data;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    bench::righeDiLotti(lotti, righe, 5);
}

// The stored goods-in of `registro` handed to the editor for a modification into
// `data`: header, general data and lines as the chooser hands them,
// "DAMODIFICARE.DAT" the lines whose stock the save takes back, the number
// proposed for the new date in `registroNuovo`; false when it is not there.
bool scegliPerModifica(const QString& registro, std::int32_t id, double data, const QString& registroNuovo)
{
    const std::optional<REC_DOCUMENTO> salvato = bench::registrato(registro, id);
    if (!salvato)
        return false;
    bench::scegliFattura(*salvato, false);
    dati::PREPARA_RIGHE_DA_TOGLIERE();
    DOCUMENTO.DATA = data;
    PROSSIMO_NUMERO(registroNuovo, NUMERAZIONE_UNICA);
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    return true;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_scelta_acquisti"), anni, d);
    bench::generaAcquisti({kCaricoDaDdt}, kAnniAcquisti, d.lotti, d.documenti, kRigheAcquisto);
    ::sync();
    NUMERAZIONE_UNICA = false;
    // Only the two newest years change.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, kAnniAcquisti));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    const QString registro = bench::registroDel(kCaricoDaDdt, CODICE_DEPOSITO::PRINCIPALE, giorni.ultimo);
    const QString registroAnnoPrima =
        bench::registroDel(kCaricoDaDdt, CODICE_DEPOSITO::PRINCIPALE, giorni.annoPrima);
    const qint64 elencati = files::fileSize(registro) / qint64(sizeof(REC_DOCUMENTO));

    // The chooser as the menu shows it for "Modifica carico da DDT"; it opens on
    // the current year. The deletion form as the chooser opens it.
    MODO_SCELTA = kModificaCarico;
    TFACQ_SCEGLI scelta;
    scelta.show();
    TFACQ_CANCELLA cancella;

    std::vector<bench::Misura> misure = {
        {.nome = "save a goods-in, 20 l.", .meseCorrente = true},
        {.nome = "into the year before", .meseCorrente = false},
        {.nome = "list goods-in DDTs", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "list, routine only", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "delete a goods-in, 20 l.", .meseCorrente = false},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        componiCarico(giorni.ultimo, d.lotti, kRighe);
        const std::optional<REC_DOCUMENTO> salvato = banco.conferma(misure[0], true, pesa);
        if (!salvato || !scegliPerModifica(registro, salvato->ID, giorni.annoPrima, registroAnnoPrima))
            return;
        const std::optional<REC_DOCUMENTO> spostato = banco.conferma(misure[1], true, pesa);
        if (!spostato)
            return;

        banco.misura(misure[2], [&] {
            scelta.LANNO->setText(QStringLiteral("2026"));
            scelta.SpeedButton1Click();
            return scelta.CELENCO->count() == elencati;
        }, pesa);

        banco.misura(misure[3], [&] {
            return dati::ELENCA_ACQUISTI(kModificaCarico, QString(), registro).size() == elencati;
        }, pesa);
        // no filter: every goods-in is listed
        bench::notaPavimentoScelta(
            {&misure[2], &misure[3]}, registro,
            [](const REC_DOCUMENTO& r) { return dati::RIGA_ACQUISTO(r, kModificaCarico); }, pesa);

        // The moved goods-in handed over untimed.
        const std::optional<REC_DOCUMENTO> daCancellare = bench::registrato(registroAnnoPrima, spostato->ID);
        if (!daCancellare)
            return;
        bench::scegliFattura(*daCancellare, false);
        MODO_SCELTA = kCancellaCarico;
        banco.cancella(misure[4], cancella, pesa);
        MODO_SCELTA = kModificaCarico;
    });
    scelta.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The forms are drawn off screen; a message they would show is printed.
    return bench::misuraFormControObiettivi(argc, argv, kAnniAcquisti, esegui, true);
}
