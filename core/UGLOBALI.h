#pragma once

// The shared records, buffers, folders and routines of the whole program.

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DETTAGLI.h"
#include "UGLOBALI_DITTE.h"
#include "UGLOBALI_DOCUMENTI.h"
#include "UGLOBALI_FATTURA_PA.h"
#include "UGLOBALI_NUMERAZIONE.h"
#include "UGLOBALI_NUMERI.h"
#include "UGLOBALI_STATO.h"
#include "UGLOBALI_TABELLE.h"
#include "UGLOBALI_TOTALI.h"
#include "UGLOBALI_UTENTI.h"
#include "UGLOBALI_REGISTRAZIONE.h"
#include "UGLOBALI_REGISTRI.h"
