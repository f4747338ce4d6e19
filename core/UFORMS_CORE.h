#pragma once

// Registers with the main menu the forms this folder provides: the about box,
// the backup form and the user panel. Called once at start-up, before the menu
// can be used; every later folder registers its own forms the same way.
void REGISTRA_FORMS_CORE();
