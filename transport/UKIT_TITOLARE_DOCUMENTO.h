#pragma once

// The holder of a transport or purchase document as the searches list it: the
// name, the second name line, the VAT number from the register record and the
// town and province from the document's general data, each trimmed.

#include "core/UGLOBALI_DOCUMENTI.h"

#include <QString>

#include <string>

namespace dati {

// The printed holder: the name, the second name line only when it holds
// something, the VAT number, the town and the province, joined by single blanks
// and cut to 160 characters.
QString TITOLARE_DOCUMENTO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati);

// The holder of the CSV files, as stored (Windows-1252) for FileCsv::campo: the
// same five fields joined by single blanks, the second name line always (two
// blanks when it is empty), not cut.
std::string TITOLARE_DOCUMENTO_CSV(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati);

} // namespace dati
