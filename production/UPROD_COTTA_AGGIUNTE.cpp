#include "production/UPROD_COTTA_AGGIUNTE.h"
