#include "production/UPROD_CONFEZIONAMENTO.h"
