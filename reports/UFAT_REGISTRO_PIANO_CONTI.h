#pragma once

// The sales VAT register of one revenue account ("CAT_RICAVI.TAB"): the
// register of TFFAT_REGISTRO where only the lines posted to the account count
// and a document of the period without an amount on it has no row (its place
// still turns a full page); each page title ends with " piano dei conti: ", the
// account's code and description, and names no deposit.

#include "reports/UFAT_REGISTRO.h"

class TFFAT_REGISTRO_PIANO_CONTI : public TFREGISTRO_CONTO<TFFAT_REGISTRO> {
public:
    TFFAT_REGISTRO_PIANO_CONTI();

protected:
    QString dopoTitolo() const override;
};

void MOSTRA_FAT_REGISTRO_PIANO_CONTI();
