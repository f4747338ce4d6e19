#pragma once

// Stand-ins for other programs: shell scripts written where a test wants them,
// and a PATH of the test's choosing.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes a shell script with `body` after its first line, executable unless told not.
void writeScript(const QString& path, const QByteArray& body, bool executable = true);

// The names inside an archive, as the 7-Zip on the PATH lists them, in its order.
QStringList archiveEntries(const QString& archive);

// PATH as the test sets it, put back when the test ends.
class PathOverride {
public:
    explicit PathOverride(const QString& path);
    ~PathOverride();
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    QByteArray m_saved;
};
