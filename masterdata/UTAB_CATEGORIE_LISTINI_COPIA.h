#pragma once

// Copies the general list of one price-list category onto another: the target's
// LISTINO_<category>_G.DAT becomes a copy of the source's, byte for byte, rows,
// thresholds, settings and VAT codes included. A source without a list changes
// nothing.

#include "masterdata/UKIT_CATEGORIE_LISTINI.h"

class TFTAB_CATEGORIE_LISTINI_COPIA : public TFCOPPIA_CATEGORIE {
public:
    TFTAB_CATEGORIE_LISTINI_COPIA();

    QPushButton* BCONF;
    QPushButton* BABBAN;

    void DALISTINOExit();
    void ALISTINOExit();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    // Shows its message and says whether the source passed.
    bool origineValida();
};

void MOSTRA_TAB_CATEGORIE_LISTINI_COPIA();
