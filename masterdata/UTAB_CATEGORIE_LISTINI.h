#pragma once

// The price-list categories ("CATLISTINI.TAB"): the code-table editor whose key
// is the category's name. The name becomes part of the file name of the
// category's general list, so the field takes only A-Z and 0-9 (letters typed
// in lower case become capitals, any other character typed or pasted is dropped
// in silence) and a name that is not 1 to 20 of them is never saved.
//
// The form is prepared again each time it becomes the active window, also on
// returning from the list picker.

#include "masterdata/UTAB_CODICI.h"

class QLabel;

class TFTAB_CATEGORIE_LISTINI : public TFTAB_CODICI {
public:
    TFTAB_CATEGORIE_LISTINI();

    QLabel* LNOTA;

protected:
    bool componi(REC_TABELLA& riga) override;
    void FormActivate() override;
};

// What the user reads when the name on display cannot be saved.
extern const QString CATEGORIA_NON_AMMESSA;

void MOSTRA_TAB_CATEGORIE_LISTINI();
