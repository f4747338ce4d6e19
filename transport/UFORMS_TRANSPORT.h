#pragma once

// Registers with the main menu the forms of this folder (transport documents, delivery notes, orders and pro forma invoices),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_TRANSPORT();
