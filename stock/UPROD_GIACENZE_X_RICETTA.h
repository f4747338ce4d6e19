#pragma once

// (being written)

void MOSTRA_PROD_GIACENZE_X_RICETTA();
