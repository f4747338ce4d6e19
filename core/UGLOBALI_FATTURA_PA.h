#pragma once

// The check of the party data an electronic invoice needs, the name of the PDF
// copy of a sales document, the transmitter record, and the progressive and name
// of an electronic invoice file.

#include "UGLOBALI_DITTE.h"
#include "UGLOBALI_DOCUMENTI.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string_view>

// Whether the party data copied into a document are complete enough for an
// electronic invoice: part 'D' the party the invoice is addressed to, part 'R' the
// delivery place; any other part checks nothing. When something is missing returns
// false and leaves in PERCORSO_ELENCO "dati anagrafici obbligatori ma mancanti:"
// followed by one line per missing item, for the caller to show.
bool CONTROLLA_DATI_FATTURA_PA(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento, QChar parte);

// A new transmission progressive for the document in DOCUMENTO_LETTO: the five
// characters padded with blanks to 10 (dati::NUOVO_PROGRESSIVO_INVIO).
void NUOVO_PROGRESSIVO_INVIO(QString& progressivo);

// The path of the PDF copy of DOCUMENTO, in the "PDF" folder of its year (set as
// CARTELLA_ANNO); empty when the year of its date is not one the program keeps.
void NOME_PDF(QString& risultato);

namespace dati {

// Whether an address is abroad: its country given and other than "IT". A
// province is named in Italy alone: the checks below do not ask one of an
// address abroad, nor does the e-invoice write one there.
bool INDIRIZZO_ESTERO(std::string_view nazione);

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

// The transmitter record, DATI_GEN/"TRASMITTENTE.DAT" (its first record,
// trimmed); nothing when the file is missing or empty.
std::optional<REC_SEDE> LEGGI_TRASMITTENTE();

// The transmitter record as its settings form opens it: the first record, as
// stored; a missing or empty file first receives, in one unit of work, a blank
// record with country "IT" (mode 0), which is returned.
REC_SEDE APRI_TRASMITTENTE();
// Rewrites "TRASMITTENTE.DAT" with this single record, blank-filled, in one unit of work.
void SALVA_TRASMITTENTE(REC_SEDE trasmittente);

// The identifier of the company in the names of its e-invoice files and as the
// transmitter proposed: the fiscal code for a person (TIPOSO 1) or when it is
// filled in and differs from the VAT number, else the VAT number; trimmed.
QString IDENTIFICATIVO_AZIENDA(const REC_SEDE& intestazione);

// The name of an e-invoice file: "IT" + the company identifier + "_" + the five
// characters of the progressive + ".XML".
QString NOME_FILE_FATTURA_PA(const REC_SEDE& intestazione, const QString& progressivo);

// Why no progressive was drawn: a year the year letters do not cover, or every
// series used; the text is for the user.
class ProgressivoNonDisponibile : public std::runtime_error {
public:
    explicit ProgressivoNonDisponibile(const QString& messaggio);
    const QString& messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// The progressive of counter `contatore` (1-999) in the series of character code
// `serie` for a document of year `anno`: the series letter, the counter in three
// digits (with `legna`, "L" and two digits), the year letter (2018 "A" ... 2043
// "Z"); five characters.
QString TESTO_PROGRESSIVO(std::int32_t contatore, std::int32_t serie, int anno, bool legna);

// Draws the next progressive for a document dated `data` from DATI_GEN
// "NPU_SDI.TAB" (one record: ID the last counter issued, CHIRIF the series
// letter's code), read, advanced and written in one unit of work under its
// lock, and returns its five characters padded with blanks to 10. The counter
// runs 1 to 999 in each series "A" to "Z", then "a" to "z"; while DATI_GEN
// "LEGNA.TXT" exists, 1 to 99, so that the form with "L" never repeats. A year
// outside 2018-2043, or a series past "z", throws ProgressivoNonDisponibile with
// the counter file untouched; a data file that fails throws files::FileError.
QString NUOVO_PROGRESSIVO_INVIO(double data);

} // namespace dati
