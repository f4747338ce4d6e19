#pragma once

// What the document printers share: the texts of a line's numbers as they print
// them, the pick-up time, and the work files a print job cannot do without.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QString>
#include <QStringList>

#include <cerrno>
#include <vector>

namespace report {
class ReportCanvas;
}

namespace stampa {

// The wrap boxes of a document's notes and of the company paragraph of a logo
// across the sheet, in screen pixels.
inline constexpr double BOX_NOTE = 620;
inline constexpr double BOX_DITTA = 780;

// A text is not blank when, trimmed, it sorts above "!".
bool PIENO(const QString& testo);

// A number with the decimals it has (FORMATTA_NUMERO automatic).
QString NUMERO(double valore);

// A price or an amount with two decimals at least: "3" reads "3,00", "2,5"
// reads "2,50", "1,2345" stays.
QString ALMENO_DUE_DECIMALI(double valore);

// The discount text: "10+5", or "+5" for a second discount alone.
QString TESTO_SCONTO(const REC_DETTAGLIO& riga);
// The price less both discounts of the line.
double PREZZO_SCONTATO(const REC_DETTAGLIO& riga, double prezzo);
// The VAT rate, or "E" for an exempt line.
QString TESTO_IVA(const REC_DETTAGLIO& riga);

// The time of day of a day count as "hh:mm".
QString ORA_DEL_GIORNO(double giorni);

// The company header's lines from its name to its mail addresses, each one
// that has something to say, for a column under the logo.
QStringList RIGHE_DITTA(const REC_SEDE& sede);
// "P.IVA  IT" and the VAT number, " Cod.Fisc." and the fiscal code when there is one.
QString RIGA_PARTITA_IVA(const REC_SEDE& sede);
// The company header in one paragraph, for a logo across the sheet: from its
// name to its fiscal code, with the IBAN given when not blank.
QString PARAGRAFO_DITTA(const REC_SEDE& sede, const QString& iban);

// The customer's name (and second name when there is one), street and town as
// a document prints them in its customer box.
QStringList RIGHE_CLIENTE(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati);
// "P.IVA " and the country and VAT number, "C.F." and the fiscal code, each
// when there is one.
QString IDENTIFICATIVI_CLIENTE(const REC_DOCUMENTO& documento);

// The font `famiglia` of 10 points, bold as asked, shrunk by `passo` points,
// down to 4, until `testo` fits `larghezza`.
void ADATTA_CARATTERE(report::ReportCanvas& canvas, const QString& testo, const QString& famiglia, bool grassetto,
                      double larghezza, double passo);

// A work file the job cannot do without: missing, it ends the job with a
// FileError naming it, a failed read.
template <class R>
std::vector<R> LEGGI_FILE_LAVORO(const QString& percorso)
{
    if (!files::fileExists(percorso))
        throw files::FileError(percorso, QStringLiteral("read"), ENOENT);
    return files::readRecords<R>(percorso);
}

} // namespace stampa
