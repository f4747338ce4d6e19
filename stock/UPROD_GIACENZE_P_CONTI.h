#pragma once

// (being written)

void MOSTRA_PROD_GIACENZE_P_CONTI();
