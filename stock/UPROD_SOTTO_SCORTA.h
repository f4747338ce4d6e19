#pragma once

// (being written)

void MOSTRA_PROD_SOTTO_SCORTA();
