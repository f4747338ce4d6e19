#pragma once

// Saving and removing documents with their general data, lines, stock movements
// and the links to the documents an invoice covers.
//
// The routines work on the shared buffers DOCUMENTO, DATI_DOCUMENTO and
// DOCUMENTO_CORRENTE, on DEPOSITO_DOCUMENTO and on the work files "DETTAGLI.DAT",
// "DAMODIFICARE.DAT" and "DAFATTURARE.APP" of the temporary folder. Each is one
// unit of work over every file it touches: it completes, or it leaves every file
// as it was, restores the buffers, returns false and leaves the reason in
// ERRORE_REGISTRAZIONE (for the editor to show). A process killed half way is
// undone at the next start of the program.
//
// Called inside a larger unit of work (an order delivered by a document, a
// payment with its paid state), a routine is a part of that work: when it fails
// the whole work is given up (files::UnitOfWork::abandon), so the caller's commit
// throws files::WorkAbandoned and writes nothing, whatever the caller did with
// the false. A caller that composes them uses the forms of namespace dati,
// which throw that exception instead of returning false:
//
//     ESEGUI_IN_UNITA(descrizione, [] {
//         dati::REGISTRA_DOCUMENTO_CON_MOVIMENTI();   // throws: nothing written
//         ... marks the orders it delivers ...
//     });

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_DETTAGLI.h"
#include "UGLOBALI_DOCUMENTI.h"

#include <QString>

#include <functional>

// Empty after a routine that completed; otherwise why nothing was saved, in Italian.
inline QString ERRORE_REGISTRAZIONE;
// True when that reason is a data file that failed (a read, a write, a lock),
// false for a refusal of the document.
inline bool ERRORE_REGISTRAZIONE_DATI = false;

// Saves DOCUMENTO of kind 1-6, 8-11, 13, 14 or 17 and posts its stock movements.
// A transport document, delivery note, accompanying invoice or takings (1-6, 9,
// 10) whose lines take more than a lot holds is refused ("Quantità superiore
// alla giacenza: ", the lot and the deposit), checked under the stock file's
// lock when the routine's work ends.
bool REGISTRA_DOCUMENTO_CON_MOVIMENTI();
// Saves DOCUMENTO of kind 1-3 (invoice registers), 7, 12, 15, 16, 19 or 20;
// a deferred invoice (1, 2, 12) marks the documents of "DAFATTURARE.APP" as invoiced.
bool REGISTRA_DOCUMENTO();
// Deletes DOCUMENTO_CORRENTE (a kind saved with movements) and reverses the stock
// effect of "DAMODIFICARE.DAT". Refused when the register no longer holds it, when
// an invoice covers it (a transport document or delivery note, a goods-in DDT:
// NUMERO_COLLEGATO above 0 in the stored record), and when the goods it loaded
// (a transfer, a goods-in, a credit note of an invoice: 1-3, 8, 10, 11, 13, 14)
// are no longer all in their lot.
bool CANCELLA_DOCUMENTO_CON_MOVIMENTI();
// Removes DOCUMENTO_CORRENTE (a kind saved without movements, or an order),
// clears the invoiced marks of the documents it covered and prepares DOCUMENTO.
bool CANCELLA_FATTURA();

// An editor's confirmation as one unit of work: when DOCUMENTO_CORRENTE is a
// stored document, its removal, then the save of DOCUMENTO; with or without
// movements. The lots are checked once both are done: what the old version took
// counts back in, what it loaded is netted against what the new one loads.
bool CONFERMA_DOCUMENTO(bool conMovimenti);

namespace dati {

// The register folder of a transport document a deferred invoice covers ("XAB",
// "DDT", "NOTE_CONS", DDT_<deposit>); empty for another kind.
QString CARTELLA_DOCUMENTO_TRASPORTO(const REC_DOCUMENTO& d);
// How the check list of a deferred invoice names it: "DDT n° 4 del 12/03/2024",
// "DDT fuori sede 10000 n° 4 del …", "Nota di Consegna (15) n° 7 del …", a
// goods-in "DDT di carico B-12 del 10/01/2024 registrato n° 3 del 15/01/2024".
QString NOME_DOCUMENTO_TRASPORTO(const REC_DOCUMENTO& d);

// The same routines for a caller that composes them into a larger unit of work:
// a failure throws files::WorkAbandoned, whose text is ERRORE_REGISTRAZIONE.
void REGISTRA_DOCUMENTO_CON_MOVIMENTI();
void REGISTRA_DOCUMENTO();
void CANCELLA_DOCUMENTO_CON_MOVIMENTI();
void CANCELLA_FATTURA();
void CONFERMA_DOCUMENTO(bool conMovimenti);

// A work of a caller over documents, run as the routines above run theirs: one
// unit of work, or a part of the caller's; a refusal (RIFIUTA_REGISTRAZIONE) or a
// data file that fails puts the buffers back, leaves the reason in
// ERRORE_REGISTRAZIONE and throws files::WorkAbandoned. The routines above may
// be called inside it.
void ESEGUI_REGISTRAZIONE(const QString& descrizione, const std::function<void()>& lavoro);
// Inside such a work: refuses it with a reason for the user; nothing is written.
[[noreturn]] void RIFIUTA_REGISTRAZIONE(const QString& messaggio);

} // namespace dati

// ESEGUI_REGISTRAZIONE for an editor: false with ERRORE_REGISTRAZIONE set when nothing was written.
bool ESEGUI_REGISTRAZIONE(const QString& descrizione, const std::function<void()>& lavoro);

// Shows ERRORE_REGISTRAZIONE: a data file's failure in the error box, a refusal in a message box.
void MOSTRA_ERRORE_REGISTRAZIONE();

// The register folder of a kind: kinds 1 to 3 name an invoice register when
// `registroFatture` is set and a transport register otherwise; kinds 6 and 10
// take the deposit code. Empty for a kind that has no register.
QString CARTELLA_DEL_TIPO(std::int32_t tipo, bool registroFatture, std::int32_t deposito);

// A file of a stored document beside its register, <year folder>\<register
// folder>\<id>.<extension>: "DGD" its general data, "DTT" its lines, "PGM" its
// payments, "SDI" its e-invoice history. The history of an invoice or credit
// note is appended to and never rewritten: a modification keeps it (a version
// saved into another year takes it to its new id), a deletion sets it aside in
// ARCHIVIO_STORIE_SDI.
QString FILE_DEL_DOCUMENTO(const QString& cartellaAnno, const QString& cartella, std::int32_t id,
                           const char* estensione);
// The file of a register folder that keeps the e-invoice histories of documents
// that are gone (deleted, or found under the id a new document took), so that
// no later document of the same id inherits them: their entries as they were,
// each with ID_DOCUMENTO and NUMERO_RIFERITO the id and number the document had
// (number 0: not known).
inline const QString ARCHIVIO_STORIE_SDI = QStringLiteral("CANCELLATI.SDI");
// The same file of a registered header, in the year folder of its date and the
// register folder of its kind (CARTELLA_DEL_TIPO with its MAGAZZINO_SCARICO).
QString FILE_DEL_DOCUMENTO(const REC_DOCUMENTO& documento, bool registroFatture, const char* estensione);

// The movement of a document line of kind `tipoMovimento` dated `data`: the
// line's class, quantity + gifts - returned, lot expiry, code, lot, unit and
// origin, no reference, number or text; and, as `giacenza`, the same with the
// line's description and EAN-13, as the stock routine takes it (they describe a
// lot it may have to make again).
struct MovimentoDiRiga {
    REC_ARTICOLO movimento;
    REC_ARTICOLO giacenza;
};
MovimentoDiRiga MOVIMENTO_DI_RIGA(const REC_DETTAGLIO& riga, double data, std::int32_t tipoMovimento);

// The movement text of a document line, as stored in the journals.
QString TESTO_MOVIMENTO(const REC_DOCUMENTO& documento, const QString& cartella, const REC_DETTAGLIO& riga);

namespace dati {
// The refusal of a work that leaves a lot below zero (LOTTO_SCOPERTO), as the
// registration words it: the lot, the deposit, what it holds and what the work
// takes ("Quantità superiore alla giacenza: ..."), or, for a load taken back,
// that the goods are no longer all in the deposit. For the writers of other
// works on the lots (the orders' delivery, the production operations).
QString MESSAGGIO_LOTTO_SCOPERTO(const LottoScoperto& scoperto);
} // namespace dati
