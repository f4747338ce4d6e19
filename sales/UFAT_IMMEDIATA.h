#pragma once

// The immediate invoice editor: an invoice of kind 3 in the register FATTURE_IMM, for an advance received, services or other sales that move no goods.
// The form is the typed-document editor (sales/UKIT_DOCUMENTO_DIGITATO) with its row.

#include "sales/UKIT_DOCUMENTO_DIGITATO.h"

class TFFAT_IMMEDIATA : public TFDOCUMENTO_DIGITATO {
public:
    TFFAT_IMMEDIATA();
};

void MOSTRA_FAT_IMMEDIATA();
