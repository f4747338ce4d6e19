#pragma once

// "Nota di Credito riferita ad una fattura emessa": which kind of issued
// invoice a new credit note refers to. The choice sets MODO_SCELTA to 31 + the
// kind's position and opens the chooser of that kind's invoices: FFAT_SCEGLI
// for the deferred and immediate invoices (31-33), FDOC_SCEGLI_MOVIMENTO for
// the accompanying ones (34-36; 36 first picks the deposit). The chooser opens
// the credit note editor on the invoice chosen.

#include "core/UKIT_SCELTA_TIPO.h"

class TFNC_SCEGLI_TIPO_FATTURA : public TFSCELTA_TIPO {
public:
    TFNC_SCEGLI_TIPO_FATTURA();

protected:
    void APRI_TIPO(int indice) override;
};

void MOSTRA_NC_SCEGLI_TIPO_FATTURA();
