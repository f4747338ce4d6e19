#include "transport/UFORMS_TRANSPORT.h"

void REGISTRA_FORMS_TRANSPORT()
{
}
