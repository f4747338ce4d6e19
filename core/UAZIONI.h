#pragma once

// The actions of the main window and the eight menu bars that arrange them: one
// table of actions and one tree of menus, from which the menus are built.

#include <QString>

#include <array>
#include <vector>

class QActionGroup;
class QMenuBar;

struct AZIONE {
    int numero;          // the action is named "Action" + numero
    const char* caption; // UTF-8
    int tag;             // the operation or document kind its handler passes on
    const char* gestore; // its handler; nullptr for the actions that have none
    bool visibile = true;

    QString nome() const;
    QString testo() const;
};

// Every action, in ascending number.
const std::vector<AZIONE>& ELENCO_AZIONI();

// The action of that number; nullptr when there is none.
const AZIONE* CERCA_AZIONE(int numero);

// The caption of the menu the action stands in (the first, for an action in
// several), with the categories that differ from it; empty for an item placed
// directly on a bar.
QString CATEGORIA_AZIONE(int numero);

// The tab pages of the main window in their order on screen: the menu bar each
// holds (ActionMainMenuBar<barra>, on TabSheet<barra>) and its caption.
struct PAGINA_MENU {
    int barra;
    const char* titolo;
};
const std::array<PAGINA_MENU, 8>& PAGINE_MENU();

// Where the action first stands in the menus: "Tab › Menu › Submenu › Caption",
// and its place counted over the menus, tab after tab in their order on screen.
// Empty and -1 for an action in no menu bar.
QString PERCORSO_AZIONE(int numero);
int ORDINE_AZIONE(int numero);

// The caption of an action as the user reads it: "&&" shows one "&", a single
// "&" marks the accelerator and is not shown.
QString SENZA_ACCELERATORE(const QString& testo);

// Creates every action as a QAction owned by the group (objectName its name,
// data its number, properties "Tag" and "Category") and builds the menus of the
// bars from the tree; barre[k] is ActionMainMenuBar<k + 1>.
void CREA_AZIONI(QActionGroup* ActionManager1, const std::array<QMenuBar*, 8>& barre);
