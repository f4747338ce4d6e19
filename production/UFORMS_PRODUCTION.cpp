#include "production/UFORMS_PRODUCTION.h"

#include "core/UFORM_REGISTRO.h"
#include "production/UPROD_CONDIZIONAMENTO.h"
#include "production/UPROD_COTTA.h"
#include "production/UPROD_COTTA_AGGIUNTE.h"

void REGISTRA_FORMS_PRODUCTION()
{
}
