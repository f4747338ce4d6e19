#pragma once

// The card of one reconditioning: the product taken, the reconditioned products
// obtained and the materials used. The movement chooser hands the head (kind
// 106) in ARTICOLO_IN_MODIFICA and runs the print: the card opens in the
// preview, no form is shown.

#include "production/UKIT_SCHEDE.h"

#include <vector>

struct REC_ARTICOLO;

// The lines of the card of that head; none when the article it took is gone.
std::vector<RigaScheda> RIGHE_SCHEDA_RI_CONDIZIONAMENTO(const REC_ARTICOLO& testa);

// The card of the head in ARTICOLO_IN_MODIFICA, in the preview.
void STAMPA_RIC_RI_CONDIZIONAMENTO();
