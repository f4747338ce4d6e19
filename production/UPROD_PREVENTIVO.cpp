#include "production/UPROD_PREVENTIVO.h"

void MOSTRA_PROD_PREVENTIVO()
{
}
