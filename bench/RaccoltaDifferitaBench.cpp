// Measures a deferred invoice of DDTs (sales/UKIT_DIFFERITA) from its gathering
// to its save and its modification, dated the last day of 2026 with "anche anno
// scorso". Each round:
// - the gathering: the registers "DDT", every deposit's DDT_<code> and
//   "NOTE_CONS" of two years read once, no lines file read, "ELENCO.APP" and
//   "DITTE.DAT" written;
// - the line building after a tick: the check list of the first candidate's
//   customer, twenty of its documents ticked, their lines and general data
//   read, "DETTAGLI.DAT" and "DAFATTURARE.APP" written;
// - the save of that invoice of twenty documents as its editor confirms it
//   (CONFERMA_DOCUMENTO(false), MODO 2, DOCUMENTO_CORRENTE id 0, DOCUMENTO and
//   DATI_DOCUMENTO filled and padded, the number proposed for the date): the
//   register record, <id>.DGD and <id>.DTT written, the twenty documents linked
//   in place in their registers;
// - its modification, as the editor confirms it once the chooser handed it the
//   stored invoice (DOCUMENTO_CORRENTE the stored header) and one document was
//   unticked and another ticked: the old links cleared, the new ones written;
// - not measured, the deletion of the invoice, which frees its documents for
//   the next round.
//
// The folder: ten years (or `years`) of sales of generaVendite (2,000 or 20,000
// documents of 5 lines a year) among 50 customers, so that a customer has 40
// (400) DDTs a year, with two deposits in "MAGAZZINI.TAB".
// Targets: the gathering and the line building each within twice the stream of
// the files it read, each whole once, in the same round, and each within twice
// its floor beside: the gathering's (bench::pavimentoElenco: the registers
// read, the candidates written plainly into the list over the list before,
// which stands on the disk as the program's does), the line building's
// (bench::pavimentoRighe: the check list, the ticked documents' general data
// and lines and the earlier lines read, the four work files written, each over
// the one before on the disk); the save and the
// modification no byte read twice and bytes written within twice the bytes that
// change. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_raccolta_differita [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoRighe.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "sales/UKIT_DIFFERITA.h"

#include <QDate>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kRigheVendita = 5;
constexpr int kClienti = 50;
constexpr std::size_t kSpuntati = 20;
constexpr std::int32_t kDifferitaDdt = 2; // the invoice kind, and MODO of "Fattura differita di DDT"
const QString kEsigibilita = QStringLiteral("I");

// The register of the deferred invoices of DDTs of the year of `data`, that
// year's folder set.
QString registroFatture(double data)
{
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(kDifferitaDdt, true, 0)), NOME_REGISTRO);
}

// The ticks of the check list: the first `n` entries.
std::vector<bool> primeSpunte(std::size_t voci, std::size_t n)
{
    std::vector<bool> spunte(voci, false);
    std::fill_n(spunte.begin(), std::min(voci, n), true);
    return spunte;
}

// A new invoice of the customer's ticked documents as the editor's checks leave
// it before the confirmation: header and general data filled and padded, the
// number the editor proposes for the date, nothing chosen to modify.
void componiFattura(double data, std::int32_t cliente)
{
    MODO = kDifferitaDdt;
    DEPOSITO_DOCUMENTO = 0;
    bench::intestaFattura(kDifferitaDdt, data, cliente, registroFatture(data), QStringLiteral("TD24"),
                          QStringLiteral("Vendita"));
}

// The stored invoice of id `id` in the register of the year of `data`, as the
// chooser reads it.
std::optional<REC_DOCUMENTO> registrata(double data, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registroFatture(data))) {
        if (d.ID == id)
            return d;
    }
    return std::nullopt;
}

// The stored invoice handed to the editor for a modification, as it opens it:
// the stored header, its general data, its lines as the earlier edits, its own
// documents gathered ticked; then the first of them unticked and the first
// other document of its customer ticked, the lines built again. Returns the
// unticked and the newly ticked document.
std::pair<REC_DOCUMENTO, REC_DOCUMENTO> preparaModifica(const REC_DOCUMENTO& salvata)
{
    bench::scegliFattura(salvata);
    dati::AGGIORNA_APPOGGIO(kEsigibilita);

    const dati::FatturaDifferita modifica{salvata.NUMERO, salvata.DATA, kDifferitaDdt, salvata.CODICE_DITTA};
    dati::RACCOGLI_DOCUMENTI({kDifferitaDdt, salvata.DATA, modifica, true});
    const std::vector<dati::VoceElenco> voci = dati::ELENCA_DOCUMENTI(salvata.CODICE_DITTA, salvata.DATA);
    std::vector<bool> spunte;
    for (const dati::VoceElenco& v : voci)
        spunte.push_back(v.spuntata);
    const auto tolta = std::find(spunte.begin(), spunte.end(), true);
    const auto aggiunta = std::find(spunte.begin(), spunte.end(), false);
    if (tolta == spunte.end() || aggiunta == spunte.end())
        std::abort();
    *tolta = false;
    *aggiunta = true;
    dati::COMPONI_DETTAGLI(kDifferitaDdt, spunte, kEsigibilita);
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    return {voci[static_cast<std::size_t>(tolta - spunte.begin())].documento,
            voci[static_cast<std::size_t>(aggiunta - spunte.begin())].documento};
}

// The record of the transport document `d` in its register, as stored now.
std::optional<REC_DOCUMENTO> comeRegistrato(const REC_DOCUMENTO& d)
{
    IMPOSTA_ANNO(d.DATA);
    const QString registro = joinPath(joinPath(CARTELLA_ANNO, dati::CARTELLA_DOCUMENTO_TRASPORTO(d)), NOME_REGISTRO);
    for (const REC_DOCUMENTO& r : files::readRecords<REC_DOCUMENTO>(registro)) {
        if (r.ID == d.ID)
            return r;
    }
    return std::nullopt;
}

bool collegataA(const REC_DOCUMENTO& d, const REC_DOCUMENTO& fattura)
{
    const auto r = comeRegistrato(d);
    return r && r->NUMERO_COLLEGATO == fattura.NUMERO && r->DATA_COLLEGATA == fattura.DATA
        && r->STATO_PAGAMENTO == fattura.TIPO;
}

bool libera(const REC_DOCUMENTO& d)
{
    const auto r = comeRegistrato(d);
    return r && r->NUMERO_COLLEGATO == 0 && r->STATO_PAGAMENTO == 0;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_raccolta_differita"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita, 4, false, kClienti);
    ::sync();
    // Only the two newest years change: the invoice's and the year before's registers.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 2));

    const double data = files::dayCountFromDate(QDate(2026, 12, 31));
    const dati::Raccolta raccolta{kDifferitaDdt, data, std::nullopt, true};
    std::vector<bench::Misura> misure = {
        {.nome = "gathering, two years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "lines after a tick", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "save, 20 documents", .meseCorrente = true},
        {.nome = "modify, 1 swapped", .meseCorrente = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        std::int32_t cliente = 0;
        banco.misura(
            misure[0],
            [&] {
                const std::vector<REC_DOCUMENTO>& candidati = dati::RACCOGLI_DOCUMENTI(raccolta);
                cliente = candidati.empty() ? 0 : candidati.front().CODICE_DITTA;
                return !candidati.empty();
            },
            pesa);
        if (!pesa) {
            // The candidates of both years' registers copied as stored into
            // "ELENCO.APP"; the parties' list is left out of the floor.
            QStringList registri;
            for (const QString& anno : {QStringLiteral("2026"), QStringLiteral("2025")}) {
                QStringList cartelle = {QStringLiteral("DDT")};
                for (const REC_DITTA& deposito : dati::CREA_ELENCO_MAGAZZINI())
                    cartelle << QStringLiteral("DDT_%1").arg(deposito.INTER1);
                cartelle << QStringLiteral("NOTE_CONS");
                for (const QString& c : cartelle)
                    registri << joinPath(joinPath(joinPath(CARTELLA_BASE, anno), c), NOME_REGISTRO);
            }
            bench::notaPavimento(
                misure[0],
                bench::pavimentoElenco(
                    registri, [&](const REC_DOCUMENTO& r) { return dati::CANDIDATO(r, raccolta); }, {},
                    {.togliSpazi = false, .fileRighe = false, .piuRecentiPrima = false, .vecchiaSulDisco = true}),
                pesa);
        }
        const std::vector<dati::VoceElenco> voci = dati::ELENCA_DOCUMENTI(cliente, data);
        if (voci.size() <= kSpuntati) {
            std::printf("  customer %d has only %zu documents\n", cliente, voci.size());
            return;
        }
        const std::vector<bool> spunte = primeSpunte(voci.size(), kSpuntati);
        banco.misura(
            misure[1], [&] { return dati::COMPONI_DETTAGLI(kDifferitaDdt, spunte, kEsigibilita).NDETT > 1; }, pesa);
        if (!pesa) {
            const auto fileDi = [](const char* estensione) {
                return [estensione](const REC_DOCUMENTO& d) {
                    return joinPath(joinPath(joinPath(CARTELLA_BASE, ANNO_DI(d.DATA)), dati::CARTELLA_DOCUMENTO_TRASPORTO(d)),
                                    QString::number(d.ID) + QLatin1String(estensione));
                };
            };
            bench::notaPavimento(misure[1],
                                 bench::pavimentoRighe(spunte, {.righe = fileDi(".DTT"), .datiGenerali = fileDi(".DGD")}),
                                 pesa);
        }

        componiFattura(data, cliente);
        std::optional<REC_DOCUMENTO> salvata;
        banco.misura(
            misure[2],
            [&] {
                if (!CONFERMA_DOCUMENTO(false))
                    return false;
                salvata = DOCUMENTO;
                return DOCUMENTO.ID > 0;
            },
            pesa);
        if (!salvata)
            return;
        for (std::size_t i = 0; i < kSpuntati; ++i) {
            if (!collegataA(voci[i].documento, *salvata))
                std::printf("  the save did not link %s\n", qPrintable(dati::NOME_DOCUMENTO_TRASPORTO(voci[i].documento)));
        }

        const std::optional<REC_DOCUMENTO> daModificare = registrata(data, salvata->ID);
        if (!daModificare)
            return;
        const auto [tolta, aggiunta] = preparaModifica(*daModificare);
        banco.misura(misure[3], [&] { return CONFERMA_DOCUMENTO(false) && DOCUMENTO.ID == salvata->ID; }, pesa);
        if (!libera(tolta) || !collegataA(aggiunta, *daModificare))
            std::printf("  the modification did not move the link from %s to %s\n",
                        qPrintable(dati::NOME_DOCUMENTO_TRASPORTO(tolta)),
                        qPrintable(dati::NOME_DOCUMENTO_TRASPORTO(aggiunta)));

        // The next round finds its documents free again.
        DOCUMENTO_CORRENTE = *registrata(data, salvata->ID);
        if (!CANCELLA_FATTURA() || !libera(aggiunta))
            std::printf("  the deletion did not free the documents: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    bench::stampaObiettivi(bench::misuraOgniDimensione(argc, argv, 1, esegui));
    bench::stampaLegenda();
    return 0;
}
