#include "stock/UPROD_MOD_REGISTRO.h"

void MOSTRA_PROD_MOD_REGISTRO()
{
}
