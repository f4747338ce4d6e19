#pragma once

// "Nota di Credito riferita ad una fattura emessa": which kind of issued
// invoice a new credit note refers to. The choice sets MODO_SCELTA to 31 + the
// kind's position and opens the chooser of that kind's invoices: FFAT_SCEGLI
// for the deferred and immediate invoices (31-33), FDOC_SCEGLI_MOVIMENTO for
// the accompanying ones (34-36; 36 first picks the deposit). The chooser opens
// the credit note editor on the invoice chosen.

#include "platform/ui/Form.h"

class QPushButton;
namespace ui {
class RadioGroup;
} // namespace ui

class TFNC_SCEGLI_TIPO_FATTURA : public ui::Form {
public:
    TFNC_SCEGLI_TIPO_FATTURA();

    ui::RadioGroup* RTIPO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void BCONFClick();

protected:
    void FormShow() override;
};

void MOSTRA_NC_SCEGLI_TIPO_FATTURA();
