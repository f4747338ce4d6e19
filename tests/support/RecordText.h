#pragma once

// Record files written from a readable description, for golden cases. The
// description (UTF-8) names each file, relative to the data folder, with its
// record type, then gives its records one a line as FIELD=value pairs:
//
//   # the stock of the main warehouse, out of code order
//   file TEMP_TORVENAL/GIACENZE.DAT REC_ARTICOLO
//   ID=1 CODICE=LUPPOLO-CASC LOTTO=LP22 SCADENZA=23/06/2023 QUANTITA=2.5 UNITA_MISURA=KG
//   ID=2 CODICE=BIONDA-33 DESCRIZIONE="BIONDA 33 CL" QUANTITA=1200
//
// Field names are those of the layout tables (RecordLayouts.h), an array's
// elements written DOUBL[0]; REC_PAGAMENTO and REC_STATO_SDI take their role's
// names too. A value with blanks is written in double quotes, where a backslash
// keeps a quote or a backslash and \r, \n, \t stand for those characters.
// Numbers take a point for decimals; a real written dd/mm/yyyy is that date's day
// count. Each record is made by record<R>() of Records.h: the fields not named are
// a fresh record's and the texts are filled with blanks. A file with no record
// lines is written empty.

#include <QString>

// Writes every file the description names into the data folder, creating its
// folders. Throws std::runtime_error naming the description's line it cannot read.
void writeRecordFiles(const QString& descriptionPath, const QString& dataFolder);
