#pragma once

// The forms the main menu opens, by their form name ("FTAB_DITTE"). Each unit that
// provides a form registers it at start-up; the menu shows a form by its name, so
// the core needs no unit of a later subsystem. A form nobody registered is shown
// as a placeholder that names it and lists the globals it was handed.

#include <QString>

#include <functional>

// Shows the form modally.
using MostraForm = std::function<void()>;

// Registers (or replaces) the way to show the form of that name; an empty
// function removes the registration.
void REGISTRA_FORM(const QString& nome, MostraForm mostra);

// Shows the registered form modally, or the placeholder when none is registered.
void MOSTRA_FORM(const QString& nome);
