#pragma once

// The year folders as a test reads them: today as the records date it, a
// year's folder and a register of it, a record file that may be missing, a
// deposit's journal of a year on one line to compare.
//
//   using registri::oggi;
//   EXPECT_EQ(registri::movimenti(20000), "3S ROSSA-33/V1:5");

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace registri {

// Today as a day count.
double oggi();

// CARTELLA_BASE\<year>.
QString cartellaAnno(int anno = QDate::currentDate().year());

// The register (REGISTRO.DAT) of the folder of a year.
QString registro(const QString& cartella, int anno = QDate::currentDate().year());

// The records of a file; none when the file is missing.
template <class R>
std::vector<R> leggi(const QString& percorso)
{
    return files::fileExists(percorso) ? files::readRecords<R>(percorso) : std::vector<R>{};
}

// "<kind><direction> <code>/<lot>:<quantity>" of each movement of a deposit's
// journal of a year, joined by "|"; empty when the journal is missing.
std::string movimenti(std::int32_t deposito, int anno = QDate::currentDate().year());

// The same, each followed by "#<id of the document that made it>".
std::string movimentiDeiDocumenti(std::int32_t deposito, int anno = QDate::currentDate().year());

// A registered document of the current year's folders handed over as a
// chooser hands it: DOCUMENTO_CORRENTE and DOCUMENTO the record trimmed,
// DATI_DOCUMENTO its <id>.DGD (blank without one), TEMP "DETTAGLI.DAT" its
// <id>.DTT; DA_MENU false. The caller sets the operation and shows the form.
void consegnaScelto(REC_DOCUMENTO scelto);

} // namespace registri
