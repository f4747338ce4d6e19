#include "einvoice/fatturapa/UFATTURA_XML.h"

void GENERA_FATTURA_XML()
{
}

bool SCRITTORE_FATTURA_XML_PRESENTE()
{
    return false;
}
