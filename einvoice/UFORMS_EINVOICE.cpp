#include "einvoice/UFORMS_EINVOICE.h"

#include "core/UFORM_REGISTRO.h"
#include "einvoice/UTRASMITTENTE.h"

void REGISTRA_FORMS_EINVOICE()
{
    REGISTRA_FORM(QStringLiteral("FTRASMITTENTE"), MOSTRA_TRASMITTENTE);
}
