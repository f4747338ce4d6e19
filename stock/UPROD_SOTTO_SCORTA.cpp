#include "stock/UPROD_SOTTO_SCORTA.h"

void MOSTRA_PROD_SOTTO_SCORTA()
{
}
