#pragma once

// The shared records, buffers, folders and routines of the whole program.

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DETTAGLI.h"
#include "UGLOBALI_DITTE.h"
#include "UGLOBALI_DOCUMENTI.h"
#include "UGLOBALI_TABELLE.h"
