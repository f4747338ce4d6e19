#include "production/UPROD_RIC_COTTE.h"

void MOSTRA_PROD_RIC_COTTE()
{
}
