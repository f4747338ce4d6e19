#pragma once

// The handlers of the menu actions. A handler sets the mode globals of its row, in
// their order, empties the work files of its row ("DETTAGLI.DAT", then
// "DAMODIFICARE.DAT", then "GIACENZE.DAT" of the temporary folder) and shows its
// form modally; a few first let the user pick a deposit or a price-list category,
// or check that the function is enabled here.

#include "core/UAZIONI.h"

// Runs the handler of the action. A work file that cannot be emptied, or a
// deposit list that cannot be written, ends it with files::FileError before any
// form is shown.
void ESEGUI_GESTORE(const AZIONE& azione);

// The settings file of the installation that enables the import of e-commerce
// orders, in the general-data folder: its first line is the company's VAT number.
inline constexpr const char* FILE_IMPORTA_ORDINI = "IMPORTA_ORDINI.TXT";
