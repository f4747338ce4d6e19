#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORM_REGISTRO.h"
#include "transport/UPROD_IMPORTA.h"

void REGISTRA_FORMS_TRANSPORT()
{
    REGISTRA_FORM(QStringLiteral("FPROD_IMPORTA"), MOSTRA_PROD_IMPORTA);
}
