#pragma once

// What the forms of a production operation over stock lots share (the
// conditioning, the packaging): a head loaded into the main warehouse and one
// line per lot it used, unloaded.
//
// - The checks of the date, the number of pieces and the lot, the product or
//   pack picked from its list or entered anew, the warning questions.
// - The lot grid of the materials: code and description, lot and expiry, the
//   quantity available and the quantity used ("Scarico"), read with 2 decimals
//   and taken up to the available + 0.00001, at most 10 characters, other keys
//   refused in silence.
// - In a modification, the lines of the version being modified, offered again
//   on their lots.
// - The save: the old version removed and the new one written, with their stock
//   effects, as one unit of work; the form closed after it, or left as typed
//   when it failed.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_FORM.h"
#include "stock/UKIT_GRIGLIA_LOTTI.h"
#include "platform/files/FileError.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;
namespace ui {
class DateEdit;
class FieldColumn;
class Form;
} // namespace ui

// The number of pieces or packs typed, read without decimals; 0 is told
// ("quantità obbligatoria") and gives none.
std::optional<double> NUMERO_OBBLIGATORIO(const QString& testo);

// The lot typed, trimmed; a blank one is told ("lotto obbligatorio") and gives none.
std::optional<QString> LOTTO_OBBLIGATORIO(const QString& testo);

// A new article entered in the master-data editor `form`, opened from a
// production form for the class `classe`: its code, trimmed; none when the user
// left the editor without saving.
std::optional<QString> NUOVO_ARTICOLO(const QString& form, std::int32_t classe);

// The article the user picks in the list picker from the work list of
// CREA_CODIFICHE_DI_LAVORO; none when nothing was picked.
std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO_DI_LAVORO();

// The warning questions of the production editors, with the buttons No (the
// default) and OK: true when the user answers OK.
bool CONFERMA_CON_OK(const QString& domanda);

struct LarghezzeGrigliaMateriali {
    int descrizione;
    int lotto;
    int giacenza;
    int scarico;
};

// The settings of a materials grid over the list `elenco` shown through `video`
// (the same file when no filter is ever applied).
ImpostazioniGrigliaLotti IMPOSTAZIONI_GRIGLIA_MATERIALI(const QString& elenco, const QString& video,
                                                       const LarghezzeGrigliaMateriali& larghezze);

// The lines of kind `tipoRiga` and direction "S" of the head, as stored in the
// main journal of its date's year, in journal order; none when it is missing.
std::vector<REC_ARTICOLO> RIGHE_PRECEDENTI(const REC_ARTICOLO& testa, std::int32_t tipoRiga);

// An old line offered again among the rows of a lot grid: the row of its code and
// lot (trimmed) gets its quantity as available and as used; without such a row
// the line itself becomes one, available and used for its quantity.
void RIOFFRI_RIGA(std::vector<REC_ARTICOLO>& righe, const REC_ARTICOLO& riga);

// Whether the main journal of the head's year holds a head like it: the duplicate
// warning of a new operation (ESISTE_MOVIMENTO_UGUALE with kind `tipo`, "C").
bool ESISTE_OPERAZIONE_UGUALE(REC_ARTICOLO testa, std::int32_t tipo);

// The writing of a confirmation whose checks passed: the form is idle while
// `salva` writes, so that it cannot start twice; a data file that fails shows
// its message and leaves the form as it was typed, ready for another try; an
// old version no longer in its journal is told and the form closes; a save
// closes it; a refusal of the stock check is told and leaves the form as typed.
void SALVA_E_CHIUDI(ui::Form& form, const std::function<std::optional<dati::Operazione>()>& salva);

// A production operation refused by the stock check: a lot it lowers would end
// below zero. Nothing was written; the text names the lot and the deposit.
class LottoScopertoProduzione : public files::WorkAbandoned {
public:
    using files::WorkAbandoned::WorkAbandoned;
};

// OPERAZIONE_PROTETTA of a production save: a refusal by the stock check is
// told in a message box, not in the error box of a data file; false then too.
bool SALVATAGGIO_PROTETTO(const std::function<void()>& salva);

namespace dati {

// The stock effects of a production operation applied to the main warehouse's
// lots (AGGIORNA_GIACENZE), inside the caller's unit of work, then checked
// under the stock file's lock: when a lot they lowered in all (took more of than
// they gave back) ends below zero, the whole work is given up and
// LottoScopertoProduzione thrown. The first `vecchi` effects undo the version
// being modified: what they take is a load taken back.
void AGGIORNA_GIACENZE_PRODUZIONE(std::vector<Aggiornamento>& aggiornamenti, std::size_t vecchi);

// A production operation, one unit of work over the main warehouse's journals
// and stock file. With `vecchio` (a head as stored) and `precedenti` (its lines),
// the old version goes first: removed from the journal of the head's year by
// ELIMINA_OPERAZIONE, the head's quantity taken off the stock and the lines' given back.
// Then `testa` and `righe` (complete but for their ids) go into the journal of
// the head's date's year by SCRIVI_OPERAZIONE, the head loaded into the stock and
// each lot of `usati` unloaded, a lot missing being made as AGGIORNA_GIACENZA
// makes it. Returns the operation as stored; nothing, and nothing written, when
// `vecchio` is no longer in its journal. Refused by the stock check
// (AGGIORNA_GIACENZE_PRODUZIONE) when a lot would end below zero.
std::optional<Operazione> SALVA_OPERAZIONE(const QString& descrizione, const REC_ARTICOLO& testa,
                                           const std::vector<REC_ARTICOLO>& righe,
                                           const std::vector<REC_ARTICOLO>& usati,
                                           const std::optional<REC_ARTICOLO>& vecchio,
                                           const std::vector<REC_ARTICOLO>& precedenti);

} // namespace dati
