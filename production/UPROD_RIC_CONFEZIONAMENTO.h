#pragma once

// The card of one packaging: the packs loaded, with their lot and expiry, the
// products put into them and the other materials used. The movement chooser
// hands the head (kind 103) in ARTICOLO_IN_MODIFICA and runs the print: the
// card opens in the preview, no form is shown.

#include "production/UKIT_SCHEDE.h"

#include <vector>

struct REC_ARTICOLO;

// The lines of the card of that head; none when its pack article is gone.
std::vector<RigaScheda> RIGHE_SCHEDA_CONFEZIONAMENTO(const REC_ARTICOLO& testa);

// The card of the head in ARTICOLO_IN_MODIFICA, in the preview.
void STAMPA_RIC_CONFEZIONAMENTO();
