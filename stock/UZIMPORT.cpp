#include "stock/UZIMPORT.h"

void MOSTRA_ZIMPORT()
{
}
