#include "stock/UPROD_VUOTI_SIT.h"

void MOSTRA_PROD_VUOTI_SIT()
{
}
