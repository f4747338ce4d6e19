#pragma once

// What the forms of the received supplier e-invoices share: the archive folder
// "SDI_DOWNLOAD" under the start folder, the list "ELENCO.XML" of the temporary
// folder that the listing writes, and the parts of a listed invoice they show.

#include "core/UGLOBALI_DITTE.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

// The start folder's "SDI_DOWNLOAD", where the received invoices are kept.
QString CARTELLA_SDI_DOWNLOAD();

// Rewrites "ELENCO.XML" empty, then lists the invoices of "SDI_DOWNLOAD" into it
// (ELENCO_FATTURE_FORNITORI with the filter and the two dates) and returns its
// records as stored, with the files skipped, one line each with why.
struct FattureElencate {
    std::vector<REC_DITTA> fatture;
    QStringList saltate;
};
FattureElencate ELENCA_FATTURE_RICEVUTE(QChar filtro, double dal, double al);

// Shows the invoice file in the layout: "Agenzia Entrate" and "Classica" write
// the viewer files of "SDI_DOWNLOAD" from the file and open "TEMP1.XML" or
// "TEMP2.XML" with the desktop; "Torvenal" converts invoice `corpo` of the file
// (XML_A_DOCUMENTO),
// writes its header as the only record of "DOCUMENTO_ACQUISTO.DAT" and runs the
// purchase printer to its preview. A file that cannot be read or converted, or a
// data file that fails, is told to the user and nothing is shown: false then.
bool MOSTRA_FATTURA_RICEVUTA(const QString& percorso, FormatoFattura formato, int corpo = 1);
