#include "production/UPROD_MP_COTTA.h"

void STAMPA_MP_COTTA()
{
}
