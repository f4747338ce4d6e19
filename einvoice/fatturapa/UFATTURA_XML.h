#pragma once

#include <QString>

// The FatturaPA file of a sales invoice or credit note just saved.
//
// The editors call GENERA_FATTURA_XML right after the save when their XML box is
// ticked; they offer the box only when SCRITTORE_FATTURA_XML_PRESENTE() and the
// e-invoices go through an intermediary. This build carries no writer: the box
// stays hidden and the call does nothing.

// Writes the file of the document in DOCUMENTO (with its id), records its
// progressive in the register and appends its status to <id>.SDI.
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
