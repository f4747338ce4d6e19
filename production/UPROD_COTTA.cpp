#include "production/UPROD_COTTA.h"
