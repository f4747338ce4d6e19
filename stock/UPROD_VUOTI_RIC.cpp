#include "stock/UPROD_VUOTI_RIC.h"

void MOSTRA_PROD_VUOTI_RIC()
{
}
