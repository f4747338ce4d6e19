#pragma once

// The carrier's shipping file, without widgets: one fixed-width line of 1,604
// Windows-1252 characters per shipped document (sender, loading place,
// consignee, delivery destination, packages, weight, carriage, contacts), the
// loading place kept in "LUOGOCARICO.DAT" of the start folder, and the file
// SPEDIZIONI\<yyyymmddhhnnss>.txt written whole in one unit of work.
//
// The documents come from TEMP "SPEDIZIONE.DAT", written by the multiple
// printing: the general data of each document with NUMERO_RIFERITO its number,
// DATA_RIFERITA its date, RISERVATO_1504 the party id, VETTORE the party name and
// TIPO_ATTO its destination-deposit id.

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace dati {

inline constexpr int LUNGHEZZA_RIGA_SPEDIZIONE = 1604;

// "LUOGOCARICO.DAT" of the start folder, the folder "SPEDIZIONI" of the start
// folder, and the documents to ship, TEMP "SPEDIZIONE.DAT".
QString PERCORSO_LUOGO_CARICO();
QString CARTELLA_SPEDIZIONI();
QString PERCORSO_SPEDIZIONE();

// The documents to ship, in their order; a missing file is a failure
// (files::FileError), not an empty list.
std::vector<REC_DATI_DOCUMENTO> DOCUMENTI_DA_SPEDIRE();

// The loading place: the first record of "LUOGOCARICO.DAT", trimmed; a blank
// seat when the file is missing or empty.
REC_SEDE LEGGI_LUOGO_CARICO();

// The consignee's seat, whose contacts the line carries: the party's legal seat
// <party>.DTT, trimmed; none when the party has no seat file. Nothing is created.
std::optional<REC_SEDE> SEDE_DEL_DESTINATARIO(const REC_DATI_DOCUMENTO& documento);

// What every line of one file shares.
struct DatiSpedizione {
    REC_SEDE intestazione{}; // the company, the sender
    REC_SEDE luogoCarico{};  // where the goods are loaded
    double affidamento = 0;  // the day the goods are handed to the carrier
    double oggi = 0;         // today: a consignment today is written "00000000"
};

// The line of one document, 1,604 bytes without its line end. A text is cut or
// padded with blanks to its field, a control character in it written as a blank.
std::string RIGA_SPEDIZIONE(const REC_DATI_DOCUMENTO& documento, const DatiSpedizione& dati,
                            const std::optional<REC_SEDE>& sedeDestinatario);

// SPEDIZIONI\<yyyymmddhhnnss>.txt of the first second from `da` on whose file
// does not stand yet.
QString NOME_FILE_SPEDIZIONE(const QDateTime& da);

// The shipping file of the documents, in their order, under the first free name
// from `proposto` on, so that no earlier file is ever replaced; when `nuovoLuogo`
// is given, "LUOGOCARICO.DAT" rewritten with it (blank-filled) and the lines
// taking it as their loading place. One unit of work: both files, or neither
// (files::FileError). Returns the path of the file written.
QString SCRIVI_FILE_SPEDIZIONE(const std::vector<REC_DATI_DOCUMENTO>& documenti, DatiSpedizione dati,
                               const std::optional<REC_SEDE>& nuovoLuogo, const QDateTime& proposto);

} // namespace dati
