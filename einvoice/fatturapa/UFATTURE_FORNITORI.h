#pragma once

// Received supplier e-invoices: the list of one folder's invoice files into the
// work file "ELENCO.XML", and the conversion of one file into the hand-over of a
// purchase document (APPELE.DAT, 1.DGD, 1.DTT of the temporary folder and the
// buffers DOCUMENTO_LETTO, DATI_DOCUMENTO, DETTAGLIO, TABELLA_LETTA).

#include <QChar>
#include <QString>
#include <QStringList>

// The walk state of a conversion: 0 before the supplier, 1 inside it, 2 after its
// Nazione, 3 inside a body, 4 after the body's Numero, 5 inside DatiRitenuta,
// 6 inside DatiDDT, 7 inside a line, 8 from the first DatiRiepilogo on.
inline int STATO_LETTURA = 0;

// Rewrites "ELENCO.XML" of the temporary folder with one REC_DITTA per invoice
// file of the folder ("*.XML.*", any letter case). `filtro`: 'F' invoices only,
// 'N' credit notes only (a kind whose second digit is 4 or 8), 'T' every file
// whatever its kind and date, any other character every kind; but for 'T' a file
// is listed only when its date lies from `dal` to `al` + 1. The SDI identifier and
// the reception date come from the reception file "<name>_DR_*" of SDI_DOWNLOAD.
// Returns the files left out because they could not be read, one line each:
// "<file>: <reason>". A failing write of ELENCO.XML throws files::FileError.
QStringList ELENCO_FATTURE_FORNITORI(const QString& cartella, QChar filtro, double dal, double al);

// Converts the invoice file into the hand-over of a purchase document, all of it
// or nothing: false with the reason in `errore` and every hand-over file and
// buffer as it was.
bool XML_A_DOCUMENTO(const QString& percorso, QString& errore);
