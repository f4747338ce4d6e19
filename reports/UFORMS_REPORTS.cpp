/*
 * Enters MOSTRA_FAT_REGISTRO_CSV in the form registry under the name "FFAT_REGISTRO_CSV".
 */
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORM_REGISTRO.h"
#include "reports/UFAT_REGISTRO_CSV.h"

void REGISTRA_FORMS_REPORTS()
{
    REGISTRA_FORM(QStringLiteral("FFAT_REGISTRO_CSV"), MOSTRA_FAT_REGISTRO_CSV);
}
