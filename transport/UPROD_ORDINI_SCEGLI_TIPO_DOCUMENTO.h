#pragma once

// Which document carries the goods set aside for orders: an XAB, a DDT, or an
// accompanying invoice on fiscal or plain paper. The choice opens the delivery
// of the orders (FPROD_ORDINI_DOCUMENTO) with MODO 1, 2, 4 or 5.

#include "core/UKIT_SCELTA_TIPO.h"

class TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO : public TFSCELTA_TIPO {
public:
    TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO();

protected:
    void APRI_TIPO(int indice) override;
};

void MOSTRA_PROD_ORDINI_SCEGLI_TIPO_DOCUMENTO();
