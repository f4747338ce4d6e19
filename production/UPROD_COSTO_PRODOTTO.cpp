#include "production/UPROD_COSTO_PRODOTTO.h"

void MOSTRA_PROD_COSTO_PRODOTTO()
{
}
