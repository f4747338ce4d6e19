#include "stock/UFORMS_STOCK.h"

void REGISTRA_FORMS_STOCK()
{
}
