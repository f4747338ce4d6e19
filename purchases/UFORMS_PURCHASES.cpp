#include "purchases/UFORMS_PURCHASES.h"

void REGISTRA_FORMS_PURCHASES()
{
}
