#include "tests/support/Programs.h"

#include "tests/support/TempFolder.h"

#include <QFile>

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
