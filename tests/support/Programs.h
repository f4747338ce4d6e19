#pragma once

// Stand-ins for other programs: shell scripts written where a test wants them,
// and a PATH of the test's choosing.

#include <QByteArray>
#include <QString>

// Writes a shell script with `body` after its first line, executable unless told not.
void writeScript(const QString& path, const QByteArray& body, bool executable = true);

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
