#pragma once

// Lock markers, the files beside a shared data file that say a writer of some
// workstation works on it. Taken by the record files and units of work of this
// layer, and by the registration (core/UGLOBALI_REGISTRAZIONE.cpp); a unit of
// work releases them after its commit. Example to copy: core/UGLOBALI_CARTELLE.cpp.

#include "FileError.h"
#include "Owner.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace files {

// Lock markers: a file next to a shared data file whose existence says that a
// writer works on it. A marker names its owner (workstation and process), so a
// marker left by a process that died is told apart from one of a live writer.
//
// A marker is created in one atomic step (a hard link of a file that already
// holds the owner: one file a process, in the journal folder, where the file
// system allows), noted first in the marker journal of its process, so that a
// crash never leaves a marker that the next start of the workstation does not
// remove. While its owner waits for another marker, or writes a journal, it
// keeps its markers fresh; a marker of another workstation left untouched for
// kStaleMs may belong to a dead process.

struct MarkerInfo {
    bool exists = false;
    std::optional<Owner> owner;   // none: the marker names no owner (written by an older program)
    std::int64_t ageMs = 0;       // since it was created or last kept fresh
};
MarkerInfo readMarker(const QString& marker);

// Creates the marker naming this process; false when a marker exists.
bool createMarker(const QString& marker);
// Notes in this process's marker journal, in one write, the markers about to be
// taken one after the other: a recovery removes each that names this process.
void noteMarkers(const QStringList& markers);
// Removes a marker this process created; false (and retried at the next
// marker operation) when it could not.
bool removeOwnMarker(const QString& marker);
// Removes the marker while it names `owner`; false only when it could not.
bool removeMarkerOf(const QString& marker, const Owner& owner);

inline constexpr std::int64_t kStaleMs = 30000;      // another workstation's marker may be dead
inline constexpr std::int64_t kNoOwnerGraceMs = 2000; // a marker that names no owner may be dead

// Thrown instead of waiting when waiting could close a circle of workstations
// waiting for each other: the caller gives back every marker and tries again.
class LockConflict : public FileError {
public:
    LockConflict(const QString& dataFile, const QString& marker);
    // The markers held when it happened and the one wanted: to take first, in order.
    const QStringList& markers() const { return m_markers; }

private:
    QStringList m_markers;
};

struct MarkerWait {
    // True when this process may not wait (it holds markers that others may wait for).
    std::function<bool()> mustBackOff;
    // Shown at each detection of a marker whose owner may be dead, and now and then
    // during a long wait for a live owner.
    std::function<void()> showWait;
    // From the sixth detection of a marker whose owner may be dead: take it over?
    std::function<bool()> askTakeOver;
    // What could not be restored of a dead owner's work (Italian texts).
    std::function<void(const QStringList&)> reportRecovery;
};

// A place in the queue of the waiters for a marker, held while waiting: a ticket
// file, named by the marker, the time of arrival and the owner, in the folder CODA
// of the journal folder. The last waiter to leave removes the folder, so that a
// writer who never waits looks at nothing but its name; a waiter arriving as
// another leaves makes it again, and takes its place whatever the others make or
// remove of the folder at the same moment. A folder that cannot be made (a file in
// its place, no permission, a full disk) throws FileError.
class QueueTicket {
public:
    explicit QueueTicket(const QString& marker);
    ~QueueTicket(); // leaves the queue, and removes it if no one else waits
    QueueTicket(const QueueTicket&) = delete;
    QueueTicket& operator=(const QueueTicket&) = delete;

    void take();
    bool taken() const { return !m_path.isEmpty(); }
    // Whether a live waiter came before this one (before anyone, when not taken).
    bool someoneAhead() const;

private:
    QString m_key;
    QString m_name;
    QString m_path;
};

// Takes the marker of `dataFile`. Waiters are served in order of arrival; a
// marker of a dead process of this workstation is taken over at once, after its
// work was played back; a marker of another workstation that may be dead is
// taken over only when the user says so.
void acquireMarker(const QString& marker, const QString& dataFile, const MarkerWait& wait);

} // namespace files
