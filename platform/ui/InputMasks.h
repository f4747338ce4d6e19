#pragma once

// Input masks in Qt's notation ("9" a digit that must be typed, "0" one that may
// stay blank), for the fields whose every digit is required.

namespace ui {

// A date of which the day and the month are required as much as the year.
inline constexpr const char* kAllDigitsDateMask = "99/99/9999;_";
// A time as hours and minutes, both required.
inline constexpr const char* kAllDigitsTimeMask = "99:99;_";

} // namespace ui
