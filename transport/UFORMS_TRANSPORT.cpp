/*
 * Ties the names of three production forms to the functions that show them, so that they can be
 * opened by name.
 */
#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORM_REGISTRO.h"
#include "transport/UPROD_IMPORTA.h"
#include "transport/UPROD_ORDINI.h"
#include "transport/UPROD_PRO_FORMA.h"

void REGISTRA_FORMS_TRANSPORT()
{
    REGISTRA_FORM(QStringLiteral("FPROD_IMPORTA"), MOSTRA_PROD_IMPORTA);
    REGISTRA_FORM(QStringLiteral("FPROD_ORDINI"), MOSTRA_PROD_ORDINI);
    REGISTRA_FORM(QStringLiteral("FPROD_PRO_FORMA"), MOSTRA_PROD_PRO_FORMA);
}
