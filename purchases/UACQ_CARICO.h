#pragma once

// The goods-in editor FACQ_CARICO: goods received with a supplier's DDT (MODO
// 11, register "ACQ_CARDDT") or with another document that is no invoice (MODO
// 14, "ACQ_CARALT"), loaded into the chosen warehouse when confirmed. The menu
// opens it on a new document, the purchase chooser on a registered one.

#include "purchases/UKIT_EDITORE_ACQUISTO.h"

class TFACQ_CARICO : public TFEDITORE_ACQUISTO {
public:
    TFACQ_CARICO();
};

void MOSTRA_ACQ_CARICO();
