#include "production/UPROD_TRACCIA_LOTTO_ACQ.h"

void MOSTRA_PROD_TRACCIA_LOTTO_ACQ()
{
}
