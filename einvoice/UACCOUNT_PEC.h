#pragma once

// The company's certified-mail account: DATI_GEN/"ACCOUNT_PEC.DAT", one
// REC_DITTA (the SMTP server in DENOM2, the certified-mail address in ANNOTA,
// the password in RAGSOC, stored as typed because every workstation reads it so).

#include "core/UGLOBALI_DITTE.h"

#include <optional>

// The account as stored: the first record, trimmed; none without one.
std::optional<REC_DITTA> LEGGI_ACCOUNT_PEC();
