#pragma once

// What the forms of every folder share beyond the platform's form kit.

#include "platform/ui/FormBuilder.h"

#include <QStringList>

#include <functional>

namespace ui {
class CheckList;
}

// The "Info" button of a button row: opens that page of the online manual and
// leaves the focus where it is.
ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, const QString& pagina);

// The "Tutti" and "Nessuno" buttons of a check list: they tick and untick every
// line and leave the focus where it is.
ui::ButtonSpec BOTTONE_TUTTI(QPushButton** membro, ui::CheckList* lista);
ui::ButtonSpec BOTTONE_NESSUNO(QPushButton** membro, ui::CheckList* lista);

// The text trimmed, its first character a capital (when Windows-1252 has it):
// names, surnames, places as the forms store them.
QString INIZIALE_MAIUSCOLA(const QString& testo);

// A text field counts as blank when it is empty or begins with a blank or a
// control character: the "required" checks of the forms.
bool CAMPO_VUOTO(const QString& testo);

// The texts trimmed and joined by single blanks, the empty ones left out: a
// party's name, second line and town on one line.
QString UNISCI_TESTI(const QStringList& testi);

// A file operation of a form's handler: a data file that fails shows the error box
// and the operation ends; false then.
bool OPERAZIONE_PROTETTA(const std::function<void()>& operazione);
