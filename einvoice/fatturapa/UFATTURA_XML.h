#pragma once

#include "core/UGLOBALI_DOCUMENTI.h"

#include <QString>

#include <cstdint>

// The FatturaPA file of a sales invoice or credit note just saved.
//
// The editors call GENERA_FATTURA_XML right after the save when their XML box is
// ticked; they offer the box only when SCRITTORE_FATTURA_XML_PRESENTE() and the
// e-invoices go through an intermediary.

// Writes the file of the document in DOCUMENTO (with its id, padded) through
// the intermediary's exchange folder, with its progressive and two blanks in
// the register record and the sending entry in <id>.SDI (the writer's one unit
// of work), then tells the user. Without the transmitter's data it warns and
// stops; a document that already has a progressive is left alone without a
// message. A file that could not be written or copied records nothing and says
// so, naming the document. Should the transmitter no longer send through an
// intermediary, the file written is recorded after it, and one whose state
// could not be recorded is named as "inviata ma non registrata", for the user
// to record its references by hand. Leaves DOCUMENTO as its register record now
// stands and DOCUMENTO_LETTO holding the document.
void GENERA_FATTURA_XML();

// Whether this build can write FatturaPA files.
bool SCRITTORE_FATTURA_XML_PRESENTE();

// Writes the FatturaPA file of the document in DOCUMENTO_LETTO (trimmed here),
// whose general data <id>.DGD and lines <id>.DTT lie in `cartellaRegistro`: draws
// a new progressive, writes IT<identifier>_<progressive>.XML into "_ELETTRONICHE"
// of CARTELLA_BASE and, when the e-invoices go through an intermediary, the same
// file into its exchange folder, which hands it over: then the progressive and
// two blanks go into the register record and the sending entry into <id>.SDI,
// in the one unit of work of the file and its copy. Each file is written under
// a temporary name that no "*.XML.*" pattern matches and renamed once the unit
// has committed, so a reader of the folder never meets one half written, nor a
// copy the register does not know. Shows nothing.
//
// True: the file made (and through an intermediary its copy, recorded);
// nomeFile is the file's full path, DOCUMENTO_LETTO holds the new progressive,
// DATI_DOCUMENTO the general data, SEDE the transmitter.
// False with the reason (Italian) in `errore`:
// - a document the exchange system would reject, or no transmitter data, or a
//   file that cannot be read: nothing written, no progressive drawn;
// - a file the FatturaPA schema refuses (validated before it is written, so
//   before any signing, copy or sending), the first element refused named, a
//   failed write, a document gone from its register or given a progressive
//   meanwhile: nothing left, the counter as it was;
// - through an intermediary whose exchange folder is not given or does not
//   exist: the file alone, nothing recorded; nomeFile and the progressive are
//   set (the document can be generated again: a new progressive, a new file).
bool SCRIVI_FATTURA_XML(const QString& cartellaRegistro, QString& nomeFile, QString& errore);

// Whether the file SCRIVI_FATTURA_XML made was handed over and recorded by it
// (through an intermediary, SEDE as the writer left it): its caller records
// nothing more.
bool CONSEGNA_REGISTRATA_DALLO_SCRITTORE();

// How the messages name a sales document: "documento n° 12/A del 15/03/2024".
QString NOME_DOCUMENTO_FATTURA_XML(const REC_DOCUMENTO& documento);

// The menu action where the user records by hand the references of a file the
// register does not hold: "Modifica manualmente i riferimenti Sdi" when an
// intermediary sends (MODO_TRASMISSIONE::DA_TERZI), "Modifica i riferimenti
// Sdi" otherwise.
QString AZIONE_RIFERIMENTI_SDI(std::int32_t modoTrasmissione);

// A file handed over (sent, or copied to the intermediary) whose progressive
// the register does not hold, and why: the SDI will answer for it, so the user
// records it with that action instead of sending it again.
QString TESTO_INVIATA_NON_REGISTRATA(const REC_DOCUMENTO& documento, const QString& nomeFile,
                                     const QString& progressivo, const QString& motivo, const QString& azione);

// After SCRIVI_FATTURA_XML made the file of `documento` (its progressive in
// it): the file, or its copy in the intermediary's exchange folder, that could
// not take its name once the work was recorded (the rename failed: an I/O error,
// a full disk) stands there under its temporary name, which the intermediary
// does not take. Tells the user which file of which folder is not complete and
// offers to complete it now, as often as the user asks; "No" (or the box
// closed) leaves it to the next start of the program. The progressive stays
// recorded: the document is handed over once the copy completes and is never
// generated again. True when the file and its copy are complete.
bool COMPLETA_FATTURA_XML(const REC_DOCUMENTO& documento, const QString& nomeFile);

// A file not made, or made and not copied (its progressive then named): nothing
// recorded, the document can be generated again.
QString TESTO_FATTURA_NON_GENERATA(const REC_DOCUMENTO& documento, const QString& progressivo,
                                   const QString& errore);
