#pragma once

// (being written)

void MOSTRA_PROD_RIC_CONDIZIONAMENTO();
