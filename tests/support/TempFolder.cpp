#include "TempFolder.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

TempFolder::TempFolder()
    : m_path(m_dir.path())
{
    CARTELLA_BASE = m_path;
    CARTELLA_TEMP = files::joinPath(m_path, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    CARTELLA_ANNO.clear();
    for (const QString& f : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        QDir().mkpath(f);
    files::UnitOfWork::setJournalFolder(files::joinPath(m_path, QStringLiteral("GIORNALE")), m_path);
    files::setFactsFile(files::joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
}

QString TempFolder::file(const QString& relative) const
{
    return files::joinPath(m_path, relative);
}

QString fixturePath(const QString& relative)
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_FIXTURES"), relative);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytesFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

std::map<QString, QByteArray> folderSnapshot(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (!p.contains(QStringLiteral("/GIORNALE/")) && !p.endsWith(QStringLiteral("/ARCHIVI.FAT")))
            out[p] = readBytes(p);
    }
    return out;
}

void makeOld(const QString& path)
{
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}
