#pragma once

// The gathering of a deferred invoice: which transport documents a customer can
// have invoiced, the check list of the chosen customer's, the invoice lines
// built from the ticked ones with the earlier edits kept, and the snapshot the
// line editor works on. The work files, all in the temporary folder, are
// rewritten whole each time:
//
//     "ELENCO.APP"       the candidates of the gathering, in scan order
//     "DITTE.DAT"        a new invoice's customers with candidates, by name
//     "ELENCO.SEL"       the chosen customer's candidates; record i = entry i
//     "DAFATTURARE.APP"  the ticked ones, STATO_PAGAMENTO the invoice kind
//     "DETTAGLI.DAT"     the invoice's lines
//     "APPO_DETTAGLI.DAT" the lines with quantity plus gifts above 0
//
// The editor calls them in this order: RACCOGLI_DOCUMENTI when the date or
// "anche anno scorso" changes, ELENCA_DOCUMENTI when the customer or the
// "fino al" date changes, COMPONI_DETTAGLI when a tick changes,
// AGGIORNA_APPOGGIO after a line edit. The registers are only read; the core
// writes the links at the save.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace dati {

// The invoice being modified, as stored.
struct FatturaDifferita {
    std::int32_t numero = 0;
    double data = 0;
    std::int32_t tipo = 0;    // 1 of XABs, 2 of DDTs
    std::int32_t cliente = 0; // its customer's id
};

// What a gathering is asked for.
struct Raccolta {
    std::int32_t tipo = 0;    // 1 (XAB and delivery notes) or 2 (DDT, every deposit's, delivery notes)
    double dataFattura = 0;   // the invoice date
    std::optional<FatturaDifferita> modifica; // none for a new invoice
    bool annoPrecedente = false; // CANNOPREC: the year before scanned too
};

// An entry of the check list.
struct VoceElenco {
    REC_DOCUMENTO documento; // as in "ELENCO.SEL"
    QString testo;
    bool spuntata = false;   // PRESELEZIONATO
};

// What the snapshot shows.
struct Appoggio {
    std::int32_t NDETT = 1; // the number of a new line
    double totale = 0;
    QString TOTALEIVATO2;   // the total with 2 decimals, as both total fields show it
    QString TOTALEIVATO3;
};

// The work files of the gathering.
QString FILE_ELENCO_APP();
QString FILE_ELENCO_SEL();
QString FILE_DITTE_RACCOLTA();
QString FILE_DAFATTURARE();
QString FILE_APPO_DETTAGLI();

// Whether a register record is a candidate of the gathering: dated up to the
// invoice date + 0.1, of the sale causal and free, or, when modifying, tied to
// that invoice; when modifying, only its customer's.
bool CANDIDATO(const REC_DOCUMENTO& r, const Raccolta& raccolta);

// Rewrites "ELENCO.APP" (and "DITTE.DAT" with the candidates' customers, empty
// when modifying) for the invoice's kind, date and year(s); returns the
// candidates, the invoice's own with PRESELEZIONATO 1, valid until the next
// gathering.
const std::vector<REC_DOCUMENTO>& RACCOGLI_DOCUMENTI(const Raccolta& raccolta);

// The candidates of one register of a year folder appended to `candidati`
// (each record as stored, PRESELEZIONATO set on the invoice's own); a missing
// register adds nothing. The register is read once, its lines files not at all.
void ESAMINA_REGISTRO(int anno, const QString& cartella, const Raccolta& raccolta,
                      std::vector<REC_DOCUMENTO>& candidati);

// Rewrites "ELENCO.SEL" with the candidates of "ELENCO.APP" of the customer
// dated up to `finoAl` (compared exactly); returns the entries, named by `nome`
// (NOME_DOCUMENTO_TRASPORTO when not set) and ticked as pre-selected.
std::vector<VoceElenco> ELENCA_DOCUMENTI(std::int32_t cliente, double finoAl,
                                         const std::function<QString(const REC_DOCUMENTO&)>& nome = {});

// Builds "DAFATTURARE.APP" and "DETTAGLI.DAT" from the ticked entries (spunte[i]
// for record i of "ELENCO.SEL"), merges the lines of "APPO_DETTAGLI.DAT" into
// them, then takes the snapshot. A ticked document's missing lines file adds
// nothing; a damaged one throws files::FileError naming it, and the work files
// are left as they were.
Appoggio COMPONI_DETTAGLI(std::int32_t tipoFattura, const std::vector<bool>& spunte,
                          const QString& esigibilitaIva);

// "DAFATTURARE.APP" and "DETTAGLI.DAT" rewritten with the ticked documents and
// their lines, then the snapshot of the lines (APPOGGIO_DELLE_RIGHE): every
// work file of a tick in one unit of work.
Appoggio SCRIVI_RIGHE_DA_FATTURARE(const std::vector<REC_DOCUMENTO>& daFatturare,
                                   const std::vector<REC_DETTAGLIO>& righe, const QString& esigibilitaIva);

// The merge of the earlier lines into the lines just built: the k-th earlier
// line of a transport document's code and lot into its k-th line of them;
// unmatched typed lines (class 100) appended, the other unmatched dropped.
void UNISCI_RIGHE_PRECEDENTI(std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_DETTAGLIO>& precedenti);
// The same merge for lines of other documents: `stessa` tells a line just built
// that an earlier one was edited from, `digitata` an earlier line typed by hand,
// appended with the next id when nothing matches it. An edit carries the sales
// account, or with `contoAcquisti` the purchase account.
void UNISCI_RIGHE_PRECEDENTI(std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_DETTAGLIO>& precedenti,
                             const std::function<bool(const REC_DETTAGLIO& riga, const REC_DETTAGLIO& precedente)>& stessa,
                             const std::function<bool(const REC_DETTAGLIO& precedente)>& digitata,
                             bool contoAcquisti = false);

// TEMP "DITTE.DAT" rewritten once with the parties of the documents, each once,
// sorted by name as INSERISCI_DITTA sorts; a party missing from the parties
// file is left out.
void SCRIVI_DITTE_DEI_DOCUMENTI(const std::vector<REC_DOCUMENTO>& documenti);

// The total of "DETTAGLI.DAT" as both total fields show it (NDETT left as 1):
// after the line editor has taken its own snapshot.
Appoggio TOTALE_DETTAGLI(const QString& esigibilitaIva);

// Rewrites "APPO_DETTAGLI.DAT" from "DETTAGLI.DAT" and totals it.
Appoggio AGGIORNA_APPOGGIO(const QString& esigibilitaIva);
// The same for the lines just written into "DETTAGLI.DAT", held by the caller:
// the file is not read again.
Appoggio APPOGGIO_DELLE_RIGHE(const std::vector<REC_DETTAGLIO>& righe, const QString& esigibilitaIva);

// Whether a line taken from a transport document dates from a year before the
// invoice's: the stored invoice needs "anche anno scorso" to find its own.
bool RIGHE_DI_ANNO_PRECEDENTE(std::span<const REC_DETTAGLIO> righe, double dataFattura);

// TEMP "CODIFICHE.TAB" rewritten with the services (class 4) of the articles of
// DATI_GEN, whose "CODIFICHE.TAB" is created empty when missing: the articles a
// line typed by hand may name.
void PREPARA_SERVIZI();

// Every line of "DETTAGLI.DAT" takes the VAT row's rate and code; then the snapshot.
Appoggio CAMBIA_ALIQUOTA_A_TUTTE(const REC_TABELLA& aliquota, const QString& esigibilitaIva);

} // namespace dati
