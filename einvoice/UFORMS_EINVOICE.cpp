#include "einvoice/UFORMS_EINVOICE.h"

void REGISTRA_FORMS_EINVOICE()
{
}
