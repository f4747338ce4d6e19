/*
 * Opens the shared purchase editor with the settings of CARICO_MERCE.
 */
#include "purchases/UACQ_CARICO.h"

TFACQ_CARICO::TFACQ_CARICO()
    : TFEDITORE_ACQUISTO(CARICO_MERCE())
{
}

void MOSTRA_ACQ_CARICO()
{
    ui::Form::instance<TFACQ_CARICO>().showModal();
}
