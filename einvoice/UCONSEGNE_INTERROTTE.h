#pragma once

// The company's e-invoice files in the intermediary's exchange folder that no
// register records: copies handed over by a run that ended between the copy and
// the record of its progressive. At start each one is recorded on the document
// it was written for, so that the document is not generated and sent a second
// time; one that fits no document is named for the user, who checks it before
// the intermediary sends it. A file the SDI rejected is never recorded: its
// document is corrected and sent with a file of its own; it is named once.

#include <QStringList>

namespace dati {

// Through an intermediary (MODO_TRASMISSIONE::DA_TERZI) with an existing exchange
// folder: every IT<identifier>_<progressive>.XML of the company there whose
// progressive no invoice or credit note of its year records is matched by the
// date and Numero of its DatiGeneraliDocumento with the documents of that year
// without e-invoice (REGISTRI_FATTURE_SDI, the number as the writer writes it).
// A history of a document of that date and number (or the archive of the
// histories of documents deleted from its register, ARCHIVIO_STORIE_SDI) that
// records the SDI's rejection of the file: nothing recorded, the file named
// once, its name kept in "CONSEGNE_SCARTATE.TXT" of the general-data folder
// (as long as it stays in the exchange folder) so that no later start names it
// again. Otherwise one document without e-invoice, whose history does not name
// the file already: the progressive, two blanks and the sending entry dated as
// the file (REGISTRA_STATO_SDI). A history that names it without a rejection
// (its progressive blanked since by hand): nothing. None, or more than one:
// nothing written. Returns the lines for the user, one per file recorded,
// rejected or left unmatched, in the folder's order. Only the histories of the
// documents of a file's date and number are read. A data file that fails
// throws files::FileError; the files recorded before stay recorded (the file of
// the names failing only adds a line that says so).
QStringList REGISTRA_CONSEGNE_INTERROTTE();

} // namespace dati

// The start-up step: the lines of dati::REGISTRA_CONSEGNE_INTERROTTE in one
// message; a data file that fails is shown as any, and the start goes on.
void AVVIO_CONSEGNE_INTERROTTE();
