/*
 * Ties four form names to the functions that show them, so a caller that holds only a name can
 * open the form through the registry.
 */
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORM_REGISTRO.h"
#include "purchases/UACQ_CANCELLA.h"
#include "purchases/UACQ_CARICO.h"
#include "purchases/UACQ_FAT_DIFFERITA.h"
#include "purchases/UACQ_SCEGLI.h"

void REGISTRA_FORMS_PURCHASES()
{
    REGISTRA_FORM(QStringLiteral("FACQ_CARICO"), MOSTRA_ACQ_CARICO);
    REGISTRA_FORM(QStringLiteral("FACQ_FAT_DIFFERITA"), MOSTRA_ACQ_FAT_DIFFERITA);
    REGISTRA_FORM(QStringLiteral("FACQ_SCEGLI"), MOSTRA_ACQ_SCEGLI);
    REGISTRA_FORM(QStringLiteral("FACQ_CANCELLA"), MOSTRA_ACQ_CANCELLA);
}
