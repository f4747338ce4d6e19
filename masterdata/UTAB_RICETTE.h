#pragma once

// The recipes: how much of each raw material (the articles of class 0) goes into
// 1000 litres of a beer type, edited one type at a time in a grid of every raw
// material with its dose.
//
// A type's recipe is <id>.RCT (PERCORSO_RICETTA_TIPO_BIRRA): one row per raw
// material listed when it was saved, doses of 0 included, each row the article's
// record as it was when it first entered the recipe. The type is found by its
// name; choosing another type loads its recipe in place of the doses being
// edited, choosing the same one keeps them. Raw materials no longer of class 0
// drop out of the recipe at its next save; those added since join it with no dose.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_GRIGLIA.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;
namespace ui {
class StringGrid;
class TextEdit;
} // namespace ui

class TFTAB_RICETTE : public ui::Form {
public:
    TFTAB_RICETTE();

    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    ui::TextEdit* RICETT;
    QPushButton* BRICETT;
    QPushButton* BNRICETT;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    // The form as it is shown: untouched and emptied.
    void PREPARA_FORM();
    // No type, every raw material without a dose, the focus in RICETT.
    void SVUOTA_FORM();
    // Leaving RICETT, or entering the grid: a name that is no beer type opens the list.
    void RICETTExit();
    void BRICETTClick();
    void BNRICETTClick();
    void BCONFClick();

    // The id of the beer type whose recipe the grid holds; -1 for none.
    std::int32_t tipoInGriglia() const { return m_tipo; }

protected:
    void FormShow() override;

private:
    // The type named in RICETT, its recipe loaded; false when no type has that name.
    bool trovaTipoBirra();
    // The recipe of the type into the grid, unless the grid holds that type already.
    void caricaRicetta(std::int32_t id);

    std::int32_t m_tipo = -1;
    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
};

// Rewrites the recipe of the beer type of that id with the rows, as one unit of
// work under the lock of "TIPIBIRRA.TAB", the lock under which a type is deleted
// and its recipe emptied. False, and nothing written, when no type has that id
// any longer: a deleted type's id may be given to a new type, which starts with
// no recipe.
bool SALVA_RICETTA_TIPO_BIRRA(std::int32_t id, std::vector<REC_ARTICOLO> righe);

void MOSTRA_TAB_RICETTE();
