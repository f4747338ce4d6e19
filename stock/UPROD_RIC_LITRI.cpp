#include "stock/UPROD_RIC_LITRI.h"

void MOSTRA_PROD_RIC_LITRI()
{
}
