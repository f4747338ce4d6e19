/*
 * Provides the sales folder's start-up call, whose body is empty.
 */
#include "sales/UFORMS_SALES.h"

void REGISTRA_FORMS_SALES()
{
}
