#include "production/UPROD_RI_CONDIZIONAMENTO.h"
