#pragma once

// Registers with the main menu the forms of this folder (master data: parties and their seats, articles, price lists, code tables),
// and the services it offers the other folders. Called once at start-up.
void REGISTRA_FORMS_MASTERDATA();
