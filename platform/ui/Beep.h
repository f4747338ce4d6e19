#pragma once

// The warning sound of a refused key, and its hook for tests. Used by the fields
// of platform/ui (TextEdit, MemoEdit, the grids).

#include <functional>

namespace ui {

// The warning sound of a refused key.
void beep();

// Replaces the sound (a test counts the beeps); returns the hook it replaces.
// An empty hook restores the real sound.
using BeepHook = std::function<void()>;
BeepHook setBeepHook(BeepHook hook);

} // namespace ui
