#pragma once

// Registers with the main menu the forms of this folder (electronic invoicing and mail),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_EINVOICE();
