#pragma once

// (being written)

void MOSTRA_PROD_COSTO_PRODOTTO();
