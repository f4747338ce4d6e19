#include "production/UFORMS_PRODUCTION.h"

void REGISTRA_FORMS_PRODUCTION()
{
}
