#include "production/UPROD_MP_COTTE.h"

void MOSTRA_PROD_MP_COTTE()
{
}
