#pragma once

// The VAT rates ("ALIQIVA.TAB"): the code-table editor with the rate and, for a
// rate of zero, the nature of the operation chosen from "NATURA.TAB", kept as
// its item text ("N4 - Esenti") in STR250.

#include "masterdata/UTAB_CODICI.h"

class QComboBox;

class TFTAB_ALIQUOTE_IVA : public TFTAB_CODICI {
public:
    TFTAB_ALIQUOTE_IVA();

    QComboBox* CNATURA;

    void DOUBL1Exit();
    void CNATURAEnter();

protected:
    bool componi(REC_TABELLA& riga) override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    void prepara() override;

private:
    // The rate typed, into the row being built; a rate above zero clears the nature.
    double leggiAliquota();
    // The rate typed is a percentage; otherwise the user is told, the focus on the rate.
    bool aliquotaAccettata();
    // An item of the list is chosen, and the text shown is still that item's.
    bool naturaScelta() const;
};

void MOSTRA_TAB_ALIQUOTE_IVA();
