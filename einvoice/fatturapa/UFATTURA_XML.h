#pragma once

#include <QString>

// The FatturaPA file of a sales invoice or credit note just saved.
//
// The editors call GENERA_FATTURA_XML right after the save when their XML box is
// ticked; they offer the box only when SCRITTORE_FATTURA_XML_PRESENTE() and the
// e-invoices go through an intermediary.

// Writes the file of the document in DOCUMENTO (with its id, padded) through
// the intermediary's exchange folder, records its progressive and two blanks in
// the register record and appends the sending entry to <id>.SDI, then tells the
// user. Without the transmitter's data it warns and stops; a document that
// already has a progressive is left alone without a message. A file that could
// not be written or copied records nothing and says so, naming the document; a
// file copied whose state could not be recorded is named as "inviata ma non
// registrata", for the user to record its references by hand. Leaves DOCUMENTO
// as its register record now stands and DOCUMENTO_LETTO holding the document.
void GENERA_FATTURA_XML();

// Whether this build can write FatturaPA files.
bool SCRITTORE_FATTURA_XML_PRESENTE();

// Writes the FatturaPA file of the document in DOCUMENTO_LETTO (trimmed here),
// whose general data <id>.DGD and lines <id>.DTT lie in `cartellaRegistro`: draws
// a new progressive, writes IT<identifier>_<progressive>.XML into "_ELETTRONICHE"
// of CARTELLA_BASE and, when the e-invoices go through an intermediary, the same
// file into its exchange folder. Each file is written under a temporary name that
// no "*.XML.*" pattern matches and renamed once complete, so a reader of the
// folder never meets one half written. Shows nothing.
//
// True: both made; nomeFile is the file's full path, DOCUMENTO_LETTO holds the
// new progressive, DATI_DOCUMENTO the general data, SEDE the transmitter.
// False with the reason (Italian) in `errore`:
// - a document the exchange system would reject, or no transmitter data, or a
//   file that cannot be read: nothing written, no progressive drawn;
// - a failed write of the file: nothing left, the counter as it was;
// - the file written but not its copy in the exchange folder: nomeFile and the
//   progressive are set, the file stays in "_ELETTRONICHE" (the document can be
//   generated again: a new progressive, a new file).
bool SCRIVI_FATTURA_XML(const QString& cartellaRegistro, QString& nomeFile, QString& errore);
