#include "tests/support/Programs.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QProcess>

void writeScript(const QString& path, const QByteArray& body, bool executable)
{
    writeBytesFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
}

PathOverride::PathOverride(const QString& path)
    : m_saved(qgetenv("PATH"))
{
    qputenv("PATH", path.toLocal8Bit());
}

PathOverride::~PathOverride()
{
    qputenv("PATH", m_saved);
}

QStringList archiveEntries(const QString& archive)
{
    QProcess sette;
    // -slt puts a member's properties on lines of their own, and -ba drops the heading, whose own
    // "Path = " line would otherwise be taken for a member.
    sette.start(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-ba"), archive});
    sette.waitForFinished(-1);
    QStringList names;
    for (const QByteArray& line : sette.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Path = "))
            names << QString::fromUtf8(line.mid(7)).trimmed();
    }
    return names;
}
