#include "stock/UKIT_ACQUISTI.h"
