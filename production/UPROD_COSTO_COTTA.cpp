#include "production/UPROD_COSTO_COTTA.h"

void MOSTRA_PROD_COSTO_COTTA()
{
}
