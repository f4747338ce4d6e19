#include "masterdata/UFORMS_MASTERDATA.h"

#include "core/UFORM_REGISTRO.h"
#include "masterdata/UTAB_CODICI.h"

void REGISTRA_FORMS_MASTERDATA()
{
    for (const MembroTabella& membro : MEMBRI_TABELLE())
        REGISTRA_FORM(QString::fromLatin1(membro.form), [&membro] { MOSTRA_TAB_CODICI(membro); });
}
