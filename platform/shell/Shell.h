#pragma once

#include <QString>

#include <functional>

namespace shell {

// Opens a file or an address with the desktop's default program; the outcome is not waited for.
bool openDocument(const QString& fileOrUrl);

// Test seam: receives every document opened instead of the desktop. Returns the previous hook.
std::function<bool(const QString&)> setOpenHook(std::function<bool(const QString&)> hook);

} // namespace shell
