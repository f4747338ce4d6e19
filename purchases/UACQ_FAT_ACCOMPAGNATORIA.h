#pragma once

// The editor FACQ_FAT_ACCOMPAGNATORIA: goods received with a supplier's
// accompanying invoice (MODO 13, register "ACQ_CARFAT"), loaded into the chosen
// warehouse when confirmed. The goods-in editor with the recall of a received
// e-invoice (whose lines replace the document's), no own beer or packs among
// the articles, the payment form offered, and the file of the recalled invoice
// moved to "SDI_REGISTRATE" once the document is saved. The menu opens it on a
// new document, the purchase chooser on a registered one, which can be
// recalled again.

#include "purchases/UKIT_EDITORE_ACQUISTO.h"

class TFACQ_FAT_ACCOMPAGNATORIA : public TFEDITORE_ACQUISTO {
public:
    TFACQ_FAT_ACCOMPAGNATORIA();
};

// The accompanying invoice (13).
const DocumentoAcquisto& FATTURA_ACCOMPAGNATORIA();

void MOSTRA_ACQ_FAT_ACCOMPAGNATORIA();
