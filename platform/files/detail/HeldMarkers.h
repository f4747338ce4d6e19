#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QStringList>

#include "../Owner.h"

#include <functional>

namespace files {

// The markers this process holds.
QStringList heldMarkers();
// Runs `action` once this process holds no marker: at once when it holds none,
// else right after it releases the last (work that must not keep others waiting).
void whenNoMarkerHeld(std::function<void()> action);
// Keeps the markers of this process and its waiting ticket fresh; acts at most
// once a second. The unit of work calls it while it writes its journal.
void refreshHeldMarkers();
// Removes the waiting tickets that dead processes of this workstation left.
void removeTicketsOfTheDead();
// The file in the journal folder that holds the owner's line, linked to the name
// of each marker the owner creates.
QString markerOwnerFile(const QString& journalFolder, const Owner& owner);

} // namespace files
