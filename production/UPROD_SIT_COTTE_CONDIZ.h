#pragma once

// (being written)

void MOSTRA_PROD_SIT_COTTE_CONDIZ();
