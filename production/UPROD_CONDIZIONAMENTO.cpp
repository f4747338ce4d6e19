#include "production/UPROD_CONDIZIONAMENTO.h"
