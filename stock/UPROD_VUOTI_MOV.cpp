#include "stock/UPROD_VUOTI_MOV.h"

void MOSTRA_PROD_VUOTI_MOV()
{
}
