#pragma once

// A customer's own price list, LISTINO_<customer id>.DAT: the price-list editor
// over the general list of the customer's category. The party chooser hands the
// customer in DITTA_IN_MODIFICA and his seat, whose LISEAN is the category, in
// SEDE.
//
// Shown, the fields take the category list's thresholds, discount and band rule,
// then those of the customer's list where it sets them; the grid shows the
// customer's own prices, with the VAT code and rate his rows were first saved
// with. "Copia listino di un altro cliente" carries another party's prices and
// thresholds into the copy (TEMP/"TUTTIILISTINI.DAT" lists the parties that have
// a list); the articles that list lacks keep theirs. CONFERMA writes the whole
// list and closes the form.

#include "masterdata/UEDITORE_LISTINO.h"

class QLabel;
class QPushButton;

class TFTAB_LISTINO_CLIENTE : public TFEDITORE_LISTINO {
public:
    TFTAB_LISTINO_CLIENTE();

    QLabel* LCATEGORIA;
    QLabel* DENOM;
    QPushButton* BCOPIA;

    void PREPARA_FORM() override;
    void BCONFClick() override;
    void BCOPIAClick();

protected:
    void FormShow() override;

private:
    // TEMP/"TUTTIILISTINI.DAT" rebuilt: one entry per party whose list has a row.
    QString elencaListini() const;
};

void MOSTRA_TAB_LISTINO_CLIENTE();
