#pragma once

// (being written)

void MOSTRA_PROD_TUTTE_GIACENZE_PERIODO();
