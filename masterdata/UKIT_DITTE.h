#pragma once

// The parties as the party editor writes them: the index "DITTE.DAT" of
// CARTELLA_DITTE, one REC_DITTA per party in the order of the upper-cased name;
// each party's legal seat <id>.DTT, its one REC_SEDE; its operating seats <id>.SOP,
// one REC_SEDE each in the order the user sees them; and the work file
// TEMP/"DITTE.SOP" of the seats being edited. Besides them, the checks of the
// editor's fields and the texts of its summary.
//
// A save is one unit of work that holds the lock of "DITTE.DAT" from the removal
// of the old index record to the insertion and the writing of the two seat files:
// it completes, or every file stays byte for byte as it was, and no other
// workstation ever finds the party missing. A modified party keeps its id; a new
// one takes an id above every id of the index, every <n>.DTT that a deletion left
// and every customer's price list LISTINO_<n>.DAT, so it never inherits what a
// deleted party left behind.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_ARCHIVIO.h"
#include "core/UKIT_FORM.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

QString PERCORSO_SEDI_IN_MODIFICA();

// Where a party stands (REC_SEDE.AREASO) and what it is (REC_SEDE.TIPOSO).
namespace area_soggetto {
inline constexpr std::int32_t ITALIA = 0;
inline constexpr std::int32_t UNIONE_EUROPEA = 1;
inline constexpr std::int32_t EXTRA_UE = 2;
} // namespace area_soggetto

namespace tipo_soggetto {
inline constexpr std::int32_t PRIVATO = 0; // a sole trader or a private person
inline constexpr std::int32_t PERSONA_GIURIDICA = 1;
inline constexpr std::int32_t ALTRO = 2;
inline constexpr std::int32_t PUBBLICA_AMMINISTRAZIONE = 3;
} // namespace tipo_soggetto

// The id of a new party: 1 + the highest of the ids of the index, of the <n> of the
// <n>.DTT files of CARTELLA_DITTE and of the <n> of the LISTINO_<n>.DAT files of
// DATI_GEN. Called under the lock of the index.
std::int32_t NUOVO_ID_DITTA(const QString& percorsoDitte);

// The index as the editor writes it: a party found by its fiscal code (a blank
// code is no key), a modified party keeping its id, a new one taking NUOVO_ID_DITTA.
ArchivioChiavi<REC_DITTA> ARCHIVIO_DITTE();

// Saves the party, new or in place of `precedente` (the index record as loaded):
// the index record in name order, `sede` as the only record of <id>.DTT, the seats
// of the work file into <id>.SOP, and the work file emptied. A fiscal code that
// another party holds is refused and nothing is written (chiaveOccupata).
EsitoArchivio<REC_DITTA> SALVA_DITTA(const REC_DITTA& ditta, const REC_SEDE& sede,
                                     const std::optional<REC_DITTA>& precedente);

namespace dati {

// The VAT number (trimmed) of the party of that id: in Italy, when not blank, it
// must pass CONTROLLA_PARTITA_IVA ("Partita IVA errata"); another party holding it
// is told ("Partita IVA già attribuita a: " and his name) without failing.
EsitoControllo VERIFICA_PARTITA_IVA(const QString& partitaIva, std::int32_t area, std::int32_t id);

// A blank name fails.
EsitoControllo VERIFICA_RAGIONE_SOCIALE(const QString& ragioneSociale);

// The fiscal code of the party of that id: blank passes; in Italy the code must
// be a person's or a company's (CODICE_FISCALE_ACCETTATO), elsewhere a code whose
// fourth character is a letter must pass CONTROLLA_CODICE_FISCALE ("Codice
// fiscale errato"); another party holding it fails ("Codice Fiscale già
// attribuito a: ").
EsitoControllo VERIFICA_CODICE_FISCALE(const QString& codiceFiscale, std::int32_t area, std::int32_t id);

// The recipient code of electronic invoices: empty passes; otherwise its first 7
// characters (6 for a public administration) must all be there.
EsitoControllo VERIFICA_CODICE_DESTINATARIO(const QString& codice, std::int32_t tipo);

// An IBAN that is not blank and fails CONTROLLA_IBAN is told ("CODICE IBAN
// ERRATO"); it fails nothing.
EsitoControllo VERIFICA_IBAN(const QString& iban);

// The lines of the summary of the legal seat, and of the operating seats.
QStringList RIEPILOGO_SEDE_LEGALE(REC_DITTA ditta, REC_SEDE sede);
QStringList RIEPILOGO_SEDI_OPERATIVE(const std::vector<REC_SEDE>& sedi);

// Writes the seat as number `numero` (from 1) of the seats file: in place of the
// seat at that position, or after the last one when the number is beyond them. It
// takes the highest id of the file + 1 and its texts are filled with blanks; when
// it is the default destination, no other seat stays one. Returns its number.
std::int32_t SCRIVI_SEDE_OPERATIVA(const QString& percorso, std::int32_t numero, REC_SEDE sede);

// Removes the seat of that number; the later seats move up one place, keeping their ids.
void CANCELLA_SEDE_OPERATIVA(const QString& percorso, std::int32_t numero);

} // namespace dati
