#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORM_REGISTRO.h"
#include "purchases/UACQ_CARICO.h"

void REGISTRA_FORMS_PURCHASES()
{
    REGISTRA_FORM(QStringLiteral("FACQ_CARICO"), MOSTRA_ACQ_CARICO);
}
