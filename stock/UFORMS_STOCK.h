#pragma once

// Registers with the main menu the forms of this folder (stock and warehouse: loads, unloads, movements, stock lists and valuations, empties),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_STOCK();
