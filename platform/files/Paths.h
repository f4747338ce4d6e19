#pragma once

#include <QString>
#include <QStringList>

namespace files {

// Joins a folder and a name with the platform separator.
QString joinPath(const QString& folder, const QString& name);

// The data files were written on a file system that ignores letter case, and the
// system names some files in two spellings. An existing file or folder is found
// whatever the case of its name; a path that matches nothing is returned as given,
// so new files get the spelling the system specifies.
QString resolveCase(const QString& path);

bool fileExists(const QString& path);
bool folderExists(const QString& path);
qint64 fileSize(const QString& path);

// Creates the folder when missing (not its parents). Throws FileError on failure.
void ensureFolder(const QString& path);
// Creates the folder and any missing parent.
void ensureFolderTree(const QString& path);

void copyFile(const QString& from, const QString& to);   // replaces `to`
void moveFile(const QString& from, const QString& to);   // replaces `to`
void removeFile(const QString& path);                    // a missing file is no error

// Creates an empty file only when none exists, in one atomic step.
// True when this call created it; false when it already existed.
bool createExclusive(const QString& path);

// Names in the folder matching a wildcard pattern ("*.DAT"), ignoring case, sorted.
QStringList listFolder(const QString& folder, const QString& pattern = QStringLiteral("*"));

} // namespace files
