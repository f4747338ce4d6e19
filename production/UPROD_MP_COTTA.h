#pragma once

// (being written)

void STAMPA_MP_COTTA();
