#pragma once

// The general list of a price-list category, LISTINO_<category>_G.DAT: the
// price-list editor with the category chosen in CLOTTO among the names of
// "CATLISTINI.TAB".
//
// A category is loaded into the editing copy when CLOTTO names it (typed, left,
// picked from the list, or added with the category editor) and differs from the
// one loaded: every price, threshold and discount of the copy and the threshold
// and discount fields are emptied first, then the category's file, when it has
// one, fills them; so nothing of a category loaded before stays in the next.
// CONFERMA saves the copy as the category's list only when it holds the category
// CLOTTO names, and closes the form.

#include "masterdata/UEDITORE_LISTINO.h"

class QPushButton;
namespace ui {
class TextEdit;
}

class TFTAB_LISTINO : public TFEDITORE_LISTINO {
public:
    TFTAB_LISTINO();

    ui::TextEdit* CLOTTO;
    QPushButton* BTIPADE;
    QPushButton* BNTIPADE;

    void PREPARA_FORM() override;
    bool BCONFEnter() override;
    void BCONFClick() override;
    void CIVATOClick() override;
    void CLOTTOExit();
    void BTIPADEClick();
    void BNTIPADEClick();

    // The category named in CLOTTO into the copy, unless the copy holds it
    // already, and the grid refilled; false, with the focus put into CLOTTO,
    // when CLOTTO names no category.
    bool CARICA_CATEGORIA();

    // The category the editing copy holds (trimmed); empty for none.
    const QString& categoriaCaricata() const { return m_caricata; }

protected:
    void FormShow() override;

private:
    // Whether CLOTTO names a category; the name, blank-padded, then stands in
    // DETTAGLIO_IN_MODIFICA.LOTTO.
    bool categoriaValida();
    // Loading on a change of CLOTTO, on leaving it or entering the grid: only
    // once the user touched the form.
    void caricaSeToccato();

    QString m_caricata;
};

void MOSTRA_TAB_LISTINO();
