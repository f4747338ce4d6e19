#pragma once

// What the stock and production editors write into the movement journals and
// the stock files, and the deposit they work on.
//
// Each writer is one unit of work over every file it touches, under their locks:
// it completes, or every file stays byte for byte as it was and a FileError says
// why. The callers check first that a movement's year is one of 2001-2037
// (ANNO_GESTITO): a journal of another year would be out of reach of every
// chooser and deletion.

#include "core/UGLOBALI_ARTICOLI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The deposit whose files a stock form uses: the code of DEPOSITO_CORRENTE when
// above 0, else the main warehouse.
std::int32_t DEPOSITO_DEI_FILE();

// A form's caption, followed for a deposit other than the main warehouse by its
// name and its "CAP / Località", each trimmed, after a blank.
QString TITOLO_CON_DEPOSITO(const QString& titolo);

// The direction letter of a movement: "C" followed by 12 blanks for a load, "S" ... for an unload.
QString DIREZIONE(char tipoCarico);
bool E_UN_CARICO(const REC_ARTICOLO& movimento);

// The articles a stock form's list button offers: those of "CODIFICHE.TAB" that
// `accetta` takes, in its order and with its ids, written into "CODIFICHE.TAB" of
// the temporary folder (the list picker's file, PERCORSO_CODIFICHE_DI_LAVORO) and
// returned.
std::vector<REC_ARTICOLO> CREA_CODIFICHE_DI_LAVORO(const std::function<bool(const REC_ARTICOLO&)>& accetta);
QString PERCORSO_CODIFICHE_DI_LAVORO();

// The code field of a stock search and the box beside it that describes it.
// CONTROLLA_CODICE_CERCATO, as the field is left: returns the code searched (the
// field's first 20 characters, trimmed; empty: every code), kept even when no
// article has it; the box shows `descrive` of the article found, "TUTTI" for no
// code (the field emptied) or the warning for a code no article has.
// SCEGLI_CODICE_CERCATO, the list button: the article picked from the list of
// PERCORSO_CODIFICHE_DI_LAVORO gives the field its code and the box `descrive`
// of it; the focus goes back to the field. A data file that fails shows its box.
class QLineEdit;
class QPlainTextEdit;
QString CONTROLLA_CODICE_CERCATO(QLineEdit& codice, QPlainTextEdit& descrizione,
                                 const std::function<QString(const dati::Codifica&)>& descrive);
void SCEGLI_CODICE_CERCATO(QLineEdit& codice, QPlainTextEdit& descrizione,
                           const std::function<QString(const REC_ARTICOLO&)>& descrive);

// The deposits a stock form lists beside the main warehouse: those of
// CREA_ELENCO_MAGAZZINI, then the goods set aside for orders (30000); also
// written into "MAGAZZINI.TAB" of the temporary folder.
struct REC_DITTA;
std::vector<REC_DITTA> ELENCO_DEPOSITI_CON_ORDINI();

// The stock of the first lot of that code and lot (both trimmed) in the stock
// file, 0 when there is none. The file is only read.
double GIACENZA_LOTTO(const QString& percorsoGiacenze, const QString& codice, const QString& lotto);

// Whether the journal holds a movement like `movimento`: of its day (within
// TOLLERANZA_GIORNO), with its code, beer type and lot (trimmed), its direction
// and kind, and its quantity within 0.000009; the duplicate warning of the stock
// and production editors. The journal is only read: a missing one holds none.
bool ESISTE_MOVIMENTO_UGUALE(const QString& giornale, const REC_ARTICOLO& movimento);

namespace dati {

// The litres of one unit of a pack: over its composition (FILE_COMPOSIZIONE of the
// pack's id), each component's units times the VOLUME of its default line, 0 for
// a component that is no article or has no default line; 0 without a composition.
double LITRI_CONFEZIONE(IndiceCodifiche& codifiche, std::int32_t idConfezione);
// The litres of one unit of an article: the VOLUME of its default line for own
// beer and bought finished goods (classes 5 and 2), LITRI_CONFEZIONE for a pack,
// 0 for every other class.
double LITRI_UNITARI(IndiceCodifiche& codifiche, const REC_ARTICOLO& articolo);

// A manual movement into the deposit's files: `nuovo` (a load, or what a modified
// movement becomes) goes into the journal of its date's year by the load rule
// (INSERISCI_CARICO) with the next id, and its stock effect into the deposit's
// stock file ('+' for a load, '-' for an unload). With `vecchio`, the movement it
// replaces is first removed by its id from the journal of its own year, and its
// stock effect given back ('-' for a load, '+' for an unload). Returns the
// movement as stored; nothing, and nothing written, when `vecchio` is no longer
// in its journal (another workstation deleted it).
std::optional<REC_ARTICOLO> SALVA_MOVIMENTO_MANUALE(std::int32_t deposito, REC_ARTICOLO nuovo,
                                                    const std::optional<REC_ARTICOLO>& vecchio);

// The manual unloads of one confirmation: for each lot of `lotti` (copies of
// stock lots, QUANTITA the quantity to take) whose quantity is above 0, in
// order, one movement of kind 99 "S" dated `data` with the note, its quantity
// rounded to 5 decimals, inserted after every movement of its day with the next
// ids; the lot's stock, rounded to 5 decimals, lowered by it. A lot no longer in
// the stock file is made again, negative, as AGGIORNA_GIACENZA makes it, so the
// journal and the stock agree. Returns the movements as stored.
std::vector<REC_ARTICOLO> SCARICA_LOTTI(std::int32_t deposito, double data, const QString& nota,
                                        const std::vector<REC_ARTICOLO>& lotti);

// A production operation in a journal, under its lock: the head takes the
// highest id + 1, the lines the ids after it in their order, each line the head's
// id in ID_RIFERIMENTO; all after every movement of their day. Returns the head
// and the lines as stored.
struct Operazione {
    REC_ARTICOLO testa;
    std::vector<REC_ARTICOLO> righe;
};
Operazione SCRIVI_OPERAZIONE(const QString& giornale, REC_ARTICOLO testa, std::vector<REC_ARTICOLO> righe);

// The removals of what the stock and production editors wrote, each part of the
// caller's unit of work (ESEGUI_IN_UNITA), which then applies `effetti` to the
// stock file with AGGIORNA_GIACENZE. A record goes only while its file still
// holds it as the caller read it: another workstation may have removed it or
// written another in its place meanwhile. Each tells whether it went; what a
// removed movement did to its lot comes back into `effetti` to be undone ('-'
// for a load; for an unload, the quantity as stored given back, RESTITUZIONE:
// the lot keeps its expiry, a lot gone is made again from its article).

// A movement removed from its journal: the one of its day with its id, owner,
// kind, direction, code and lot.
bool ELIMINA_MOVIMENTO(const QString& giornale, const REC_ARTICOLO& movimento, std::vector<Aggiornamento>& effetti);

// A production head removed as ELIMINA_MOVIMENTO removes it, with its lines: the
// movements of its day that name it as their owner and that `riga` takes. Nothing
// goes when the head is no longer there. A head that is an unload gives its
// quantity back with the expiry SCADENZA_DELLA_TESTA, for a lot made again.
bool ELIMINA_OPERAZIONE(const QString& giornale, const REC_ARTICOLO& testa,
                        const std::function<bool(const REC_ARTICOLO&)>& riga, std::vector<Aggiornamento>& effetti);

// The expiry of the lot a production head took: its own, or, for a head stored
// without one (a reconditioning's), that of its load line of the head's lot
// (trimmed), else of its first load line, the products made of it; 0 without any.
double SCADENZA_DELLA_TESTA(const REC_ARTICOLO& testa, const std::vector<REC_ARTICOLO>& righe);

// A brew removed from the brew file of `anno` (its id and number), with the
// kind-100 movements of its number and day from the main journal of that year;
// its lines file is emptied, not erased, and each line's quantity is given back
// to the main warehouse (RESTITUZIONE: the lot keeps its expiry; a lot no longer
// there is made again as `restituzione` says). Nothing goes when the brew is no
// longer in its file.
bool ELIMINA_COTTA(const QString& anno, const REC_ARTICOLO& cotta, Restituzione restituzione,
                   std::vector<Aggiornamento>& effetti);

// Whether the brew file of `anno` still holds the brew as it was read (its id
// and number). The file is only read: a missing one holds none.
bool COTTA_PRESENTE(const QString& anno, const REC_ARTICOLO& cotta);

// An empties return removed from the returns of `anno` (its id, customer, date and code).
bool ELIMINA_RESO_VUOTI(const QString& anno, const REC_ARTICOLO& reso);

// A stock lot is exhausted when its quantity is within 0.00009 of 0 or its code
// is blank; with `ancheNegativi` (the goods set aside for orders) every lot below
// 0.00009 is.
bool LOTTO_ESAURITO(const REC_ARTICOLO& lotto, bool ancheNegativi);
// The same lot of a stock file as the one read: its id, code and lot (trimmed);
// ids alone could have been given again to another lot since.
bool STESSO_LOTTO_PER_ID(const REC_ARTICOLO& lotto, const REC_ARTICOLO& letto);
// An exhausted lot removed from its stock file by its id, while that lot, of
// that code and lot, is still exhausted.
bool ELIMINA_LOTTO_ESAURITO(const QString& giacenze, const REC_ARTICOLO& lotto, bool ancheNegativi);

} // namespace dati
