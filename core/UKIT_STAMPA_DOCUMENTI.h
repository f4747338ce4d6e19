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

#include <array>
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

// The line table of the invoice layouts (sales and purchase documents), in
// X-widths of bold Arial 8 from the left edge: where each column's text stands,
// where the rules between the columns stand, and the column titles.
inline constexpr double COLONNA_DESCRIZIONE = 9.5; // left-aligned
inline constexpr double COLONNA_UM = 63.5;         // centred
inline constexpr double COLONNA_QUANTITA = 70.5;   // centred
inline constexpr double COLONNA_PREZZO = 82.5;     // right-aligned
inline constexpr double COLONNA_SCONTO = 86.5;     // centred
inline constexpr double COLONNA_IMPORTO = 99.5;    // right-aligned
inline constexpr double COLONNA_IVA = 101;         // centred
inline constexpr double REGOLE_COLONNE[] = {61, 66, 74, 83, 90, 100};
// The column titles in bold Times New Roman 7, centred on the line y; `L` the
// left edge and `x` the X-width.
void TITOLI_COLONNE(report::ReportCanvas& canvas, double L, double x, double y);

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

// The exemptions of a document being printed: five rows, one a VAT code, in the
// order the codes are met, and what the codes beyond the fifth add up to.
struct ESENZIONE {
    QString codice;      // the VAT code, blank-padded to 20 characters
    QString descrizione; // its description in "ALIQIVA.TAB", at most 100 characters
    double importo = 0;  // the amount of the document's lines that carry it
    bool occupata = false;
};

class ESENZIONI_DOCUMENTO {
public:
    static constexpr int RIGHE = 5;

    // Where an exempt line of that code goes: the row holding the code, else the
    // first free row, which takes it (`nuova`); -1 when five other codes hold
    // every row, so that its amounts go to ALTRE.
    struct Posto {
        int riga = -1;
        bool nuova = false;
    };
    Posto POSTO(const QString& codice);
    void AGGIUNGI(const Posto& posto, double importo);

    // Every row and ALTRE: the exempt total.
    double TOTALE() const;

    std::array<ESENZIONE, RIGHE> RIGA{};
    double ALTRE = 0;
};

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
