#pragma once

// The login and the action rights in the main window's activation.

#include "core/UGLOBALI_UTENTI.h"

#include <QList>

#include <vector>

class QAction;
class QObject;
class TFPRINCIPALE;

// The menu actions of the main window: its QActions named "Action<n>", in their order.
QList<QAction*> AZIONI_PRINCIPALI(const QObject& finestra);

// Name, caption without its accelerator marker, and category (the "Category" property).
AZIONE_MENU DESCRIVI_AZIONE(const QAction& azione);

// Every action of the main window as the rights files name them, each with its
// place in the menus, from the table the window builds its actions from.
std::vector<AZIONE_MENU> AZIONI_MENU();

// Enables each action the logged-in user may run and disables the others; the
// rights file gets a row for each action it lacked.
void APPLICA_PERMESSI(const QList<QAction*>& azioni);

// Installs the login, the rights and the start-up data in the window's activation.
void COLLEGA_ACCESSO(TFPRINCIPALE& finestra);
