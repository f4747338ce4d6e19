#pragma once

// (being written)

void MOSTRA_ZIMPORT();
