/*
 * Sounds the application's beep, or calls the hook instead while one is set.
 */
#include "Beep.h"

#include <QApplication>

namespace ui {

namespace {
BeepHook g_beepHook;
}

void beep()
{
    if (g_beepHook)
        g_beepHook();
    else
        QApplication::beep();
}

BeepHook setBeepHook(BeepHook hook)
{
    std::swap(hook, g_beepHook);
    return hook;
}

} // namespace ui
