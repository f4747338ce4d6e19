#pragma once

// Registers with the main menu the forms of this folder (registers and accounting reports),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_REPORTS();
