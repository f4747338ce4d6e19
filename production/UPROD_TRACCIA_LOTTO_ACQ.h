#pragma once

// (being written)

void MOSTRA_PROD_TRACCIA_LOTTO_ACQ();
