#pragma once

// (being written)

void MOSTRA_PROD_CALENDARIO_COTTA();
