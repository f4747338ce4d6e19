#include "production/UPROD_TOT_COTTE.h"

void MOSTRA_PROD_TOT_COTTE()
{
}
