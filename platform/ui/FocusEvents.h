#pragma once

// Handlers run as the focus enters or leaves a field: the exit checks of every
// form. Example to copy: core/UINTESTAZIONE.cpp.

#include <functional>

class QWidget;

namespace ui {

// Runs handler each time the focus moves into (onEnter) or out of (onExit) widget
// within its window. Activating another window, or opening a menu or a popup,
// is no focus change here: a message box shown by an exit check does not run the
// check again.
void onEnter(QWidget* widget, std::function<void()> handler);
void onExit(QWidget* widget, std::function<void()> handler);

// Runs handler each time the focus moves into widget, or into a widget inside it,
// from another control of its window. The focus moving between the widget and the
// widgets inside it (a grid and the editor of its cell) does not enter it, nor
// does the window becoming active again.
void onEnterFromOutside(QWidget* widget, std::function<void()> handler);

// While it lives, the window is closing: the focus leaving its fields runs no
// exit check, since the user leaves the form, not the field.
class WindowClosing {
public:
    explicit WindowClosing(QWidget* window);
    ~WindowClosing();
    WindowClosing(const WindowClosing&) = delete;
    WindowClosing& operator=(const WindowClosing&) = delete;

private:
    QWidget* m_window;
    bool m_before;
};

} // namespace ui
