#include "production/UPROD_SIT_COTTE_CONDIZ.h"

void MOSTRA_PROD_SIT_COTTE_CONDIZ()
{
}
