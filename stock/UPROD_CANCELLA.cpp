#include "stock/UPROD_CANCELLA.h"

void MOSTRA_PROD_CANCELLA()
{
}
