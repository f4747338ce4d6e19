#pragma once

// (being written)

void MOSTRA_PROD_SCEGLI_PRODOTTI_GIACENTI();
