#pragma once

// Internal to the file layer: included only by its .cpp files.

#include <QStringList>

namespace files {

// The markers this process holds.
QStringList heldMarkers();
// Keeps the markers of this process and its waiting ticket fresh; acts at most
// once a second. The unit of work calls it while it writes its journal.
void refreshHeldMarkers();
// Removes the waiting tickets that dead processes of this workstation left.
void removeTicketsOfTheDead();

} // namespace files
