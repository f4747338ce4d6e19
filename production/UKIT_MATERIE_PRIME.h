#pragma once

// What the brew form and the form of the additions after a brew share: the raw
// materials an operation may take, the grid their quantities are typed into,
// the check of the confirmation, and the writing of what the two forms save.
//
// The candidate rows (a work file: "COTTA.APP", "AGGIUNTE.APP") are the lots a
// brew or an addition may take, one row per code and lot: QUANTITA the quantity
// used, DATA the quantity available; every other field is the stock lot's, or,
// for a lot the version being modified took, its old line's. The grid shows the
// rows that pass the filter and the recipe ("RICETTA.APP") unless `CMP` is
// ticked; each key typed into a quantity goes into the work files at once.
//
// The writers are one unit of work each over every file they touch, the removal
// of the old version included: they complete, or every file stays byte for byte
// as it was and a FileError says why. The callers check first that the dates
// are of a year the journals keep (ANNO_GESTITO).

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "stock/UKIT_GRIGLIA_LOTTI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
namespace ui {
class DateEdit;
class Form;
class StringGrid;
class TextEdit;
struct ButtonSpec;
} // namespace ui

// A quantity used is read with 5 decimals; a row above this is used.
constexpr double MINIMO_MATERIA_PRIMA = 0.000009;

QString PERCORSO_RICETTA_DI_LAVORO();

// The date of a brew or an addition typed into the field: a date from 06/07/2009
// on, of a year the journals keep; none otherwise.
std::optional<double> DATA_PRODUZIONE(const ui::DateEdit& campo);

// The forms open at the largest form size (on a small screen, at least a size
// their grid fits).
void DIMENSIONI_MASSIME(QWidget* form);

// "<code> lotto <lot> materia prima SCADUTA" when the lot is used (above 0.00001)
// and expired before the date (its expiry + 0.1 day earlier); none otherwise.
std::optional<QString> AVVISO_SCADUTA(const REC_ARTICOLO& riga, double data);

// The confirmation's check over every candidate row, shown or not: a row above
// what is available (+ 0.000009) is told and fails the check, an expired lot
// used is told and passes; when nothing is used the user is asked whether to
// save anyway. False sends the focus to the grid.
bool CONTROLLA_MATERIE_PRIME(const QString& candidati, double data);

namespace dati {

// The beer type of that name (trimmed, case counts) in "TIPIBIRRA.TAB".
std::optional<REC_TABELLA> CERCA_TIPO_BIRRA(const QString& nome);

// The recipe of a beer type: the lines of its <id>.RCT with a dose above 0.
std::vector<REC_ARTICOLO> RICETTA_TIPO_BIRRA(std::int32_t idTipo);

// The candidate rows: the old rows of the version being modified (each used and
// available for its own quantity), then every raw-material lot of the main
// warehouse holding more than 0.000001, a row of a code and lot (trimmed)
// already there taking its quantity as available instead of a row of its own.
std::vector<REC_ARTICOLO> CANDIDATI_MATERIE_PRIME(std::vector<REC_ARTICOLO> vecchie);

// The rows used, in order: a quantity above MINIMO_MATERIA_PRIMA.
std::vector<REC_ARTICOLO> MATERIE_PRIME_USATE(const std::vector<REC_ARTICOLO>& candidati);

// The next brew number of a date's year: 1 + the highest NUMERO of its brews
// dated before the date + 0.01.
std::int32_t PROSSIMO_NUMERO_COTTA(double data);

// Whether a brew of the year of `anno` other than `escluso` (an id of that year's
// file) has the number.
bool NUMERO_COTTA_USATO(const QString& anno, std::int32_t numero, std::optional<std::int32_t> escluso);

// A brew saved: `cotta` holds what the form checked (beer type, date, number,
// litres, lot, expiry, degrees, note); it goes into its year's COTTE.DAT in
// number order with the next id, its lines (the candidate rows used) into its
// <id>.CTT, one kind-100 "S" movement per line into the journal of its year after
// every movement of its day, and each line's quantity off its stock lot; a lot
// that would end below zero (one no longer there holds 0) refuses the whole save
// (LottoScopertoProduzione of production/UKIT_PRODUZIONE, nothing written),
// what the old version took counted back in. With `vecchia` (the brew as stored)
// its old version goes first in its own year: the record, the kind-100
// movements of its number and day, the stock its lines had taken (a lot no
// longer there made again from the line), and its lines file stays, emptied
// (ELIMINA_COTTA). Returns the brew as stored; nothing is written when the old
// record is no longer in its file (another workstation deleted or modified the
// brew: saved as new, it would bring back what the deletion took) or another
// brew of the year holds the number.
struct EsitoCotta {
    std::optional<REC_ARTICOLO> salvata; // none when nothing was written, for:
    bool vecchiaSparita = false;
    bool numeroUsato = false;
};
EsitoCotta SALVA_COTTA(REC_ARTICOLO cotta, const std::vector<REC_ARTICOLO>& candidati,
                       const std::optional<REC_ARTICOLO>& vecchia);

// The text of an addition's movements: the note, trimmed, then " Aggiunta alla
// cotta n. <n> del <brew date>", cut to 250 characters; and the note such a text
// was made from (a text made otherwise comes back as it is).
QString DESCRIZIONE_AGGIUNTA(const QString& nota, std::int32_t numero, double dataCotta);
QString NOTA_AGGIUNTA(const QString& descrizione, std::int32_t numero, double dataCotta);

// The movements of the addition of a movement chosen: kind 105 of its journal,
// of its day, its brew number and the year of its brew (VALORE2), so that the
// additions of one day to brews of two years with one number stay apart.
std::function<bool(const REC_ARTICOLO&)> MOVIMENTO_DELL_AGGIUNTA(const REC_ARTICOLO& scelto);
std::vector<REC_ARTICOLO> MOVIMENTI_AGGIUNTA(const REC_ARTICOLO& scelto);

// An addition saved: one kind-105 "S" movement per candidate row used, dated
// `data` and written after every movement of its day in the journal of its year,
// each of the brew's number and date, the rows' quantities off their stock lots.
// With `vecchie` (the movements of the addition being modified, as shown), those
// still in their journal go first and give their quantities back. Returns the
// movements as stored; refused as a brew is when a lot would end below zero.
std::vector<REC_ARTICOLO> SALVA_AGGIUNTA(double data, const QString& nota, const REC_ARTICOLO& cotta,
                                         const std::vector<REC_ARTICOLO>& candidati,
                                         const std::vector<REC_ARTICOLO>& vecchie);

} // namespace dati

// The controls the two forms share, their lower part: the heading of the grid,
// the grid (which takes the room left), and a row of the confirmation, `CMP`,
// the filter, the form's own buttons, "&Abbandona" and "Info".
struct ControlliMateriePrime {
    QLabel* LGRIGLIA = nullptr;
    ui::StringGrid* STGRID = nullptr;
    QPushButton* BCONF = nullptr;
    QCheckBox* CMP = nullptr;
    ui::TextEdit* FILTRO = nullptr;
    QPushButton* BABBANDONA = nullptr;
    QPushButton* BINFO = nullptr;
};
// Makes them in the form's column, into `controlli` (the form itself).
void CREA_CONTROLLI_MATERIE_PRIME(ControlliMateriePrime& controlli, ui::Form* form, QBoxLayout* colonna,
                                  const QString& intestazione, std::function<void()> conferma,
                                  const std::vector<ui::ButtonSpec>& altri = {});

// The grid of the candidate rows, over GrigliaLotti: the heading of the first
// column, the candidate file and the date the expiry is compared with are the
// form's; ticking `CMP` (while the form is not filling itself) and leaving
// `FILTRO` show the grid again, Enter in `FILTRO` leads to it. The form's
// untouched flag is its busy flag: any cell the grid paints clears it.
struct ImpostazioniMateriePrime {
    ui::Form* form = nullptr; // sized already: the first column takes what the others leave
    ControlliMateriePrime controlli;
    QString candidati;
    QString titoloMateria;
    const ui::DateEdit* data = nullptr;
};

class GrigliaMateriePrime {
public:
    explicit GrigliaMateriePrime(ImpostazioniMateriePrime impostazioni);

    // The candidate rows and the view emptied: the titles and two empty rows.
    void svuota();
    // The candidate rows written from the old rows and the stock (CANDIDATI_MATERIE_PRIME).
    void prepara(const std::vector<REC_ARTICOLO>& vecchie);
    // "RICETTA.APP" written with the recipe of the beer type (none: emptied);
    // `CMP` ticked when it is empty.
    void caricaRicetta(std::optional<std::int32_t> idTipo);
    // Every quantity used back to 0.
    void azzeraQuantita();
    // The view made again from the candidate rows, the filter and the recipe.
    void ricostruisci();

private:
    ImpostazioniMateriePrime m_impostazioni;
    std::optional<GrigliaLotti> m_lotti;
};
