#pragma once

// The check of the party data an electronic invoice needs, and the name of the
// PDF copy of a sales document.

#include "UGLOBALI_DOCUMENTI.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// Whether the party data copied into a document are complete enough for an
// electronic invoice: part 'D' the party the invoice is addressed to, part 'R' the
// delivery place; any other part checks nothing. When something is missing returns
// false and leaves in PERCORSO_ELENCO "dati anagrafici obbligatori ma mancanti:"
// followed by one line per missing item, for the caller to show.
bool CONTROLLA_DATI_FATTURA_PA(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento, QChar parte);

// The path of the PDF copy of DOCUMENTO, in the "PDF" folder of its year (set as
// CARTELLA_ANNO); empty when the year of its date is not one the program keeps.
void NOME_PDF(QString& risultato);

namespace dati {

// The labels of the missing items, in the order they are checked.
QStringList DATI_FATTURA_PA_MANCANTI(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                     QChar parte);

// The prefix of the PDF name of a document kind ("FATT_XAB_", ...; empty for a
// kind that has no PDF copy).
QString PREFISSO_PDF(std::int32_t tipo);

// The file name of the PDF copy: prefix, number, "-", the name reduced to A-Z,
// 0-9 and "_" (a blank becomes "_"), ".PDF".
QString NOME_FILE_PDF(const REC_DOCUMENTO& documento);

// The full path of the PDF copy; sets CARTELLA_ANNO to the document's year first.
// Nothing when that year is not kept.
std::optional<QString> NOME_PDF(const REC_DOCUMENTO& documento);

} // namespace dati
