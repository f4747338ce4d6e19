#pragma once

#include <functional>

class QWidget;

namespace ui {

// Runs handler each time the focus moves into (onEnter) or out of (onExit) widget
// within its window. Activating another window, or opening a menu or a popup,
// is no focus change here: a message box shown by an exit check does not run the
// check again.
void onEnter(QWidget* widget, std::function<void()> handler);
void onExit(QWidget* widget, std::function<void()> handler);

} // namespace ui
