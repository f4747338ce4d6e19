#pragma once

// The payment list: the sales invoices, purchase documents or credit notes
// registered in a period, optionally of one party, each with a tick box. MODO
// (the menu action's tag, 1 to 9) says the family and the operation; a
// confirmation opens, for each ticked document in list order, the payment form
// for a new payment (register) or the payment chooser (modify, cancel), and stops
// at the first "Esci" (INTERROMPI). TEMP "DOCUMENTI.DAT" holds the documents as
// listed, row i record i, so a confirmation works on what the user saw.

#include "sales/UKIT_ELENCO_SPUNTE.h"

class TFFAT_INCASSI_REGISTRA : public TFELENCO_SPUNTE {
public:
    TFFAT_INCASSI_REGISTRA();

    void BCONFClick() override;

protected:
    void FormShow() override;
    QStringList elenca(const Periodo& periodo, std::int32_t ditta) override;
};

void MOSTRA_FAT_INCASSI_REGISTRA();

// TEMP "DOCUMENTI.DAT": the documents of the payment list as listed.
QString FILE_DOCUMENTI_INCASSI();
