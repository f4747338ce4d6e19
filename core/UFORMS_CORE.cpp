/*
 * Ties three form names to their show functions; the names must match those in the handler table
 * exactly.
 */
#include "core/UFORMS_CORE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UINFO.h"
#include "core/UNUOVAPASSWORD.h"
#include "core/USALVADATI.h"

void REGISTRA_FORMS_CORE()
{
    REGISTRA_FORM(QStringLiteral("FINFO"), MOSTRA_INFO);
    REGISTRA_FORM(QStringLiteral("FSALVADATI"), MOSTRA_SALVADATI);
    REGISTRA_FORM(QStringLiteral("FNUOVAPASSWORD"), MOSTRA_FNUOVAPASSWORD);
}
