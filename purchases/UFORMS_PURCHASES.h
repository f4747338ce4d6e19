#pragma once

// Registers with the main menu the forms of this folder (purchases: goods-in, supplier invoices, cost documents, taxes),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_PURCHASES();
