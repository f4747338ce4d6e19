#pragma once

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
