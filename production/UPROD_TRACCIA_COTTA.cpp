#include "production/UPROD_TRACCIA_COTTA.h"

void MOSTRA_PROD_TRACCIA_COTTA()
{
}
