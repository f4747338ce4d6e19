#pragma once

// The purchase VAT register of one account of the purchase chart of accounts
// ("CAT_COSTI.TAB"): the register of TFACQ_REGISTRO where only the lines booked
// to the account count and a document without an amount on it has no row; each
// page title ends with the account's code and description.

#include "purchases/UACQ_REGISTRO.h"

class TFACQ_REGISTRO_PIANO_CONTI : public TFREGISTRO_CONTO<TFACQ_REGISTRO> {
public:
    TFACQ_REGISTRO_PIANO_CONTI();

protected:
    QString dopoTitolo() const override { return testoConto(); }
};

void MOSTRA_ACQ_REGISTRO_PIANO_CONTI();
