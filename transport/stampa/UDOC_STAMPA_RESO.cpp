#include "transport/stampa/UDOC_STAMPA_RESO.h"

namespace FDOC_STAMPA_RESO {

void BSTAMPAClick()
{
}

} // namespace FDOC_STAMPA_RESO
