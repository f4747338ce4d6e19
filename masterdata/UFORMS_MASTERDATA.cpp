#include "masterdata/UFORMS_MASTERDATA.h"

void REGISTRA_FORMS_MASTERDATA()
{
}
