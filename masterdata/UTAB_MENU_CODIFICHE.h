#pragma once

// The class chooser: the user picks the class of the article to add, and the
// article editor opens for it (the pack editor for the packs) as opened by another
// form, so it closes after one save. The opener reads the article saved in
// ARTICOLO_NUOVO (id 0 when none).

#include "platform/ui/Form.h"

namespace ui {
class RadioGroup;
}

class TFTAB_MENU_CODIFICHE : public ui::Form {
public:
    TFTAB_MENU_CODIFICHE();

    ui::RadioGroup* RMENU;

    void RMENUClick(int indice);

protected:
    void FormActivate() override;
};

void MOSTRA_TAB_MENU_CODIFICHE();
