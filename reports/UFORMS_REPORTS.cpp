#include "reports/UFORMS_REPORTS.h"

void REGISTRA_FORMS_REPORTS()
{
}
