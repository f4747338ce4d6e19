#pragma once

// The editor FACQ_NOTE_CRED: a credit note received from a supplier or a
// professional (MODO 16, register "ACQ_NOTE_CRED"), a cost without goods saved
// with no stock movement. The purchase-editor kit with cost lines (class-4
// codes, the two percentages), the expense type with its withholding and
// charge, "Netto da ricevere"; no down payment, warehouse or payment form; the
// recall of a received credit note, whose lines the user types. The menu opens
// it on a new credit note, the purchase chooser on a registered one.

#include "purchases/UKIT_EDITORE_ACQUISTO.h"

class TFACQ_NOTE_CRED : public TFEDITORE_ACQUISTO {
public:
    TFACQ_NOTE_CRED();
};

// The supplier credit note (16).
const DocumentoAcquisto& NOTA_CREDITO_FORNITORE();

void MOSTRA_ACQ_NOTE_CRED();
