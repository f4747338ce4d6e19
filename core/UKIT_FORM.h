#pragma once

// What the forms of every folder share beyond the platform's form kit.

#include "platform/ui/FormBuilder.h"

// The "Info" button of a button row: opens that page of the online manual and
// leaves the focus where it is.
ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, const QString& pagina);
