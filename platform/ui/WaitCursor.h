#pragma once

// The hourglass for as long as an operation runs. Used by every search and list
// that reads years of data. Example to copy: core/URICERCA_PERIODO.cpp.

namespace ui {

// Shows the hourglass for as long as it lives; nests, and an exception restores the cursor.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
