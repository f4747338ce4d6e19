#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include "core/UFORM_REGISTRO.h"

#include <QString>

namespace FACQ_STAMPA_DOC {

void BSTAMPAClick()
{
    MOSTRA_FORM(QStringLiteral("FACQ_STAMPA_DOC"));
}

} // namespace FACQ_STAMPA_DOC
