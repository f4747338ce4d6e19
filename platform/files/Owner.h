#pragma once

// Who a lock marker, a waiting ticket or an undo journal belongs to (workstation
// and process), and whether that owner still runs. Used by MarkerLock and
// UnitOfWork; a form never needs it. Example to copy: tests/core/LockTest.cpp.

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// Who a lock marker, a waiting ticket or an undo journal belongs to: a process of
// a workstation. Several workstations share the data folder, so the owner says
// where it runs; on its own workstation it can then be told dead or alive.
struct Owner {
    QString host;          // the workstation's name, reduced to [A-Za-z0-9.-]
    QString boot;          // the workstation's boot: a process of an earlier boot is dead
    qint64 pid = 0;
    qint64 start = 0;      // the process's start time, so that a reused pid is not taken for it

    // "host~boot~pid~start": usable in a file name.
    QString token() const;
    static std::optional<Owner> fromToken(const QString& token);

    bool operator==(const Owner&) const = default;
};

// This process (computed again after a fork). The environment variable
// TORVENAL_POSTAZIONE, when set, names the workstation instead of the host name.
const Owner& thisProcess();

enum class Liveness {
    Alive,    // a process of this workstation that still runs
    Dead,     // a process of this workstation that no longer runs
    Unknown,  // a process of another workstation
};
Liveness liveness(const Owner& owner);

} // namespace files
