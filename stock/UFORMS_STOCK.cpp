#include "stock/UFORMS_STOCK.h"

#include "core/UFORM_REGISTRO.h"
#include "stock/UPROD_GIACENZE.h"

void REGISTRA_FORMS_STOCK()
{
    REGISTRA_FORM(QStringLiteral("FPROD_GIACENZE"), MOSTRA_PROD_GIACENZE);
}
