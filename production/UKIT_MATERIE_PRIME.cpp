#include "production/UKIT_MATERIE_PRIME.h"
