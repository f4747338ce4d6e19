#pragma once

// (being written)

void MOSTRA_PROD_VUOTI_RIC();
