#pragma once

// Registers with the main menu the forms of this folder (brewing production: brews, conditioning, packaging, costs, traceability),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_PRODUCTION();
