#pragma once

// Document numbering. Numbers run per register and per year folder and must follow
// the dates: no document may carry a number higher than a document dated after it,
// nor a lower one than a document dated before it. The routines propose the next
// number for a date and check a typed number and date against the registers.
//
// With single numbering the deferred, immediate and accompanying invoices of every
// deposit share one sequence over all their registers of the year; otherwise each
// register numbers by itself and its invoices print a register suffix.

#include "platform/files/FileFacts.h"
#include "platform/files/RecordFile.h"
#include "UGLOBALI_DOCUMENTI.h"
#include "UGLOBALI_TABELLE.h"
#include "UTABELLA_PER_TIPO.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Set by the invoice editors from the settings: their registers share one sequence.
inline bool NUMERAZIONE_UNICA = false;

// The date of the last proposal: today's date for a new document, the stored date
// for a modified one; a controlled proposal runs only when the date differs from it.
inline double DATA_NUMERAZIONE = 0;

// The register suffixes by kind, trimmed: 1 and 2 the deferred invoices, 3 the
// immediate invoice, 4 to 6 the accompanying invoices, 7 and 8 the credit notes.
using SuffissiRegistri = TabellaPerTipo<QString, 1, 8>;
inline SuffissiRegistri SUFFISSI_REGISTRI;

// The lowest later number of a shared scan when no document is dated after the date.
inline constexpr std::int32_t NESSUN_NUMERO_SUCCESSIVO = 100000;

// The routines below work on DOCUMENTO (date and number of the document being
// numbered) and DOCUMENTO_CORRENTE (the stored version being modified; ID 0 for a
// new document). `registro` is the path of the edited document's "REGISTRO.DAT".

// Proposes the next number for the date of DOCUMENTO into DOCUMENTO_APPOGGIO.NUMERO
// (0 = none), without messages; a shared proposal also leaves the lowest number
// dated after the date in DOCUMENTO_APPOGGIO.CAUSALE. Rounds DOCUMENTO.DATA to one
// decimal.
void PROSSIMO_NUMERO(const QString& registro, bool condiviso);

// The same, with a warning when no number may fit, and only when the date of
// DOCUMENTO differs from DATA_NUMERAZIONE (which then takes it); otherwise it
// changes nothing.
void PROSSIMO_NUMERO_CONTROLLATO(const QString& registro, bool condiviso);

// How the number of DOCUMENTO fared: free; refused (taken, or out of the date
// order, the message shown); or above the number proposed for its date, leaving a
// gap in the numbering the user did not confirm.
enum class EsitoNumero { Libero, Rifiutato, VuotoNonConfermato };

// The checks of CONTROLLA_NUMERO; then a number that passed them but lies above
// the one proposed for its date asks "Il numero lascia un vuoto nella
// numerazione: confermi?" (default No, so a reflex Enter keeps a mistyped digit
// out). A gap confirmed for a number, date, register and document is not asked
// again by the later checks of the same document.
EsitoNumero ESITO_NUMERO(const QString& registro, bool condiviso);

// True when the number and date of DOCUMENTO keep the order of the registers, the
// number is free and any gap it leaves was confirmed (ESITO_NUMERO); shows why not.
bool CONTROLLA_NUMERO(const QString& registro, bool condiviso);

// The invoice settings DATI_GEN/"IMPFATTURE.DAT" into TABELLA_LETTA (defaults when
// the file is missing or empty) and their suffixes into SUFFISSI_REGISTRI.
void CARICA_IMPOSTAZIONI_FATTURE();

// The lowest preview zoom, in per cent, the invoice settings store.
inline constexpr double ZOOM_MINIMO_FATTURE = 50;

// Where the deposit of an accompanying invoice out of the seat (kind 6) goes in its
// number text.
enum class DepositoNelNumero {
    DopoIlSuffisso, // "_" + deposit after a suffix that is not blank: the printed title
    Sempre,         // "_" + deposit also after a blank suffix: the payment searches
    Mai,            // no deposit: the rows of the payment list
};

// The number of a sales invoice or credit note as printed, shown and exported:
// under single numbering (IMPOSTAZIONI_FATTURE.CHIRIF 1) the number alone;
// otherwise the number, "/" + the register suffix of kinds 1 to 6 when it is not
// blank, and for kind 6 "_" + the deposit (REC_DOCUMENTO.MAGAZZINO_SCARICO) as
// `deposito` says. Credit notes (7, 8) and the other kinds never carry a suffix.
// Reads the settings and SUFFISSI_REGISTRI as CARICA_IMPOSTAZIONI_FATTURE left them.
//     "12/A", "3/B_5", "12" (single numbering), "7" (a credit note)
QString TESTO_NUMERO_FATTURA(const REC_DOCUMENTO& documento,
                             DepositoNelNumero deposito = DepositoNelNumero::DopoIlSuffisso);

namespace dati {

// The registers of the shared sequence in CARTELLA_ANNO: "FATTURE_XAB",
// "FATTURE_DDT", "FATTURE_IMM", "FATTURE_XD", "FATTURE_ACC", then FATTURE_ACC_<code>
// for every deposit of the list CREA_ELENCO_MAGAZZINI rebuilds.
QStringList REGISTRI_NUMERAZIONE_UNICA();

// The registers a number is proposed and checked over: the shared sequence, or the
// edited document's register alone.
QStringList REGISTRI_DA_SCANDIRE(const QString& registro, bool condiviso);

struct Proposta {
    std::int32_t numero = 0;                                     // 0 = none
    std::int32_t minimoSuccessivo = NESSUN_NUMERO_SUCCESSIVO;    // shared scans only
    bool avviso = false;                                         // no number may fit the date
};

// One register of a shared scan, read from its last record backwards down to the
// first document dated on or before the date: that document's number (0 when there
// is none) and the lowest number of the documents dated later read before it.
// `scandito` is the register read, `registro` the edited document's one (to
// recognise the stored version of the document, which is skipped).
struct Estremi {
    std::int32_t massimo = 0;
    std::int32_t minimoSuccessivo = NESSUN_NUMERO_SUCCESSIVO;
};
Estremi MASSIMO_NUMERO_REGISTRO(const QString& scandito, const QString& registro, double data,
                                const REC_DOCUMENTO& corrente);

// The proposal of PROSSIMO_NUMERO for the date.
Proposta PROSSIMO_NUMERO(const QString& registro, bool condiviso, double data, const REC_DOCUMENTO& corrente);

// The proposal of PROSSIMO_NUMERO_CONTROLLATO for the date, with its warning flag.
Proposta PROSSIMO_NUMERO_CONTROLLATO(const QString& registro, bool condiviso, double data,
                                     const REC_DOCUMENTO& corrente);

struct Controllo {
    bool ordineRotto = false;                // the number breaks the date order
    std::optional<REC_DOCUMENTO> duplicato;  // the stored document already carrying the number
};

// Checks the number and date of `documento` against one register (stored dates
// compared exactly); the stored version of `corrente` in the edited register is skipped.
Controllo CONTROLLA_NUMERO_REGISTRO(const QString& scandito, const QString& registro, const REC_DOCUMENTO& documento,
                                    const REC_DOCUMENTO& corrente);

// The same over every register to check; a duplicate ends the checks.
Controllo CONTROLLA_NUMERO(const QString& registro, bool condiviso, const REC_DOCUMENTO& documento,
                           const REC_DOCUMENTO& corrente);

// Whether the number of `documento` lies above the number proposed for its date
// (as PROSSIMO_NUMERO_CONTROLLATO proposes it, the stored version of `corrente`
// skipped): the numbers between stay unissued. A modified document keeping its
// number in its year leaves none.
bool LASCIA_UN_VUOTO(const QString& registro, bool condiviso, const REC_DOCUMENTO& documento,
                     const REC_DOCUMENTO& corrente);

// The stored document, other than the stored version of `corrente`, that already
// carries the number of `documento` in its register (or anywhere in the shared
// sequence of CARTELLA_ANNO, which must be the year folder of documento's date).
// A document without a number (0) never collides. Shows nothing: the save calls it
// under the register's lock to catch a number issued meanwhile by another workstation.
// The facts of a register that take a scan: its highest id, whether its
// numbers (inOrder) and its dates (inSecondOrder) keep their order.
files::FileFacts FATTI_REGISTRO(files::RecordFile<REC_DOCUMENTO>& registro);

// The records of a register that may be the document: those of its number in a
// register in number order, those of its date in one in date order, else all.
std::pair<std::int64_t, std::int64_t> POSTI_DEL_DOCUMENTO(files::RecordFile<REC_DOCUMENTO>& registro,
                                                         const files::FileFacts& fatti, const REC_DOCUMENTO& documento);

// The place of the document (its id) in its register: among the records of its
// number (or date) where the register keeps that order, else anywhere, since
// another workstation may have changed them since the header was read; none
// when the id is not there.
std::optional<std::int64_t> POSTO_NEL_REGISTRO(files::RecordFile<REC_DOCUMENTO>& registro,
                                               const files::FileFacts& fatti, const REC_DOCUMENTO& documento);

// Rewrites in place the document's record of an open register, found by its id
// as POSTO_NEL_REGISTRO finds it, with `cambia` applied; the register's facts
// kept, as a change that moves no id, number or date. False when the id is not
// there (nothing written). The caller holds the register's lock in a unit of work.
bool RISCRIVI_NEL_REGISTRO(files::RecordFile<REC_DOCUMENTO>& registro, const REC_DOCUMENTO& documento,
                           const std::function<void(REC_DOCUMENTO&)>& cambia);

std::optional<REC_DOCUMENTO> DOCUMENTO_CON_NUMERO(const QString& registro, bool condiviso, const REC_DOCUMENTO& documento,
                                                  const REC_DOCUMENTO& corrente);

// "Numero del documento già emesso a: " and the name of the document carrying the number.
QString MESSAGGIO_NUMERO_EMESSO(const REC_DOCUMENTO& duplicato);

// The invoice settings record: the first of "IMPFATTURE.DAT", or the defaults
// (suffixes "1" to "6" for kinds 1 to 6, blank-filled) when there is none.
REC_TABELLA LEGGI_IMPOSTAZIONI_FATTURE();

// The suffixes of kinds 1 to 8: characters 1-3, 4-6, ... 22-24 of the first text, trimmed.
SuffissiRegistri SUFFISSI_DA_IMPOSTAZIONI(const REC_TABELLA& impostazioni);

// The settings as the only record of "IMPFATTURE.DAT", in one unit of work:
// blank-filled, a preview zoom below ZOOM_MINIMO_FATTURE stored as that. A failed
// write leaves the old file.
void SALVA_IMPOSTAZIONI_FATTURE(REC_TABELLA impostazioni);

// TESTO_NUMERO_FATTURA over the given number, kind, deposit, numbering and suffixes.
QString TESTO_NUMERO_FATTURA(std::int32_t numero, std::int32_t tipo, std::int32_t magazzino, bool numerazioneUnica,
                             const SuffissiRegistri& suffissi, DepositoNelNumero deposito);

} // namespace dati
