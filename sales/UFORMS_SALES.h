#pragma once

// Registers with the main menu the forms of this folder (sales invoicing and collections, and the sales-document printer),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_SALES();
