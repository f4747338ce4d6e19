#pragma once

// The credit note without references: kind 7 in the register NOTE_CREDITO, numbered by itself, with no due date, account, causale or payment.
// The form is the typed-document editor (sales/UKIT_DOCUMENTO_DIGITATO) with its row.

#include "sales/UKIT_DOCUMENTO_DIGITATO.h"

class TFNC_SENZA_RIFERIMENTI : public TFDOCUMENTO_DIGITATO {
public:
    TFNC_SENZA_RIFERIMENTI();
};

void MOSTRA_NC_SENZA_RIFERIMENTI();
