/*
 * Ties five form names to the code that opens each one, so a form can be opened by its name
 * without the caller including its header.
 */
#include "stock/UFORMS_STOCK.h"

#include "core/UFORM_REGISTRO.h"
#include "stock/UPROD_GIACENZE.h"
#include "stock/UPROD_MOSTRA_MOV_MAGAZZINO.h"
#include "stock/UPROD_MOV_MAGAZZINO.h"
#include "stock/UPROD_SCAR_MAGAZZINO.h"
#include "stock/UPROD_SCEGLI.h"

void REGISTRA_FORMS_STOCK()
{
    // The instance is requested inside the lambda, so registering does not touch the form.
    REGISTRA_FORM(QStringLiteral("FPROD_SCEGLI"), [] { ui::Form::instance<TFPROD_SCEGLI>().showModal(); });
    REGISTRA_FORM(QStringLiteral("FPROD_MOSTRA_MOV_MAGAZZINO"),
                  [] { ui::Form::instance<TFPROD_MOSTRA_MOV_MAGAZZINO>().showModal(); });
    REGISTRA_FORM(QStringLiteral("FPROD_GIACENZE"), MOSTRA_PROD_GIACENZE);
    REGISTRA_FORM(QStringLiteral("FPROD_MOV_MAGAZZINO"), MOSTRA_PROD_MOV_MAGAZZINO);
    REGISTRA_FORM(QStringLiteral("FPROD_SCAR_MAGAZZINO"), MOSTRA_PROD_SCAR_MAGAZZINO);
}
