#include "Paths.h"

#include "FileError.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"
#include "detail/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// The name with its letters a to z in capitals, every other byte as it is.
std::string asciiCapitals(std::string name)
{
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return name;
}

// A folder where a file should be is refused before anything is done.
void refuseFolder(const QString& path, const QString& operation)
{
    if (folderExists(path))
        throw FileError::folderInPlaceOfFile(path, operation);
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {

// resolveCase of a path that does not stand as spelled.
QString resolveMissing(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    const QString parent = slash == 0 ? QStringLiteral("/") : resolveCase(path.left(slash));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty())
        return path;
    QDir dir(parent);
    if (!dir.exists())
        return path;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(parent, e);
    }
    return joinPath(parent, name);
}

// The entry's facts into `st` and its path as the disk spells it into
// `resolved`: one stat when it stands as spelled. False when nothing stands there.
bool statResolved(const QString& path, QString& resolved, struct stat& st)
{
    if (::stat(nativePath(path).constData(), &st) == 0) {
        resolved = path;
        return true;
    }
    resolved = resolveMissing(path);
    return resolved != path && ::stat(nativePath(resolved).constData(), &st) == 0;
}

} // namespace

QString resolveCase(const QString& path)
{
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) == 0)
        return path;
    return resolveMissing(path);
}

bool fileExists(const QString& path)
{
    QString resolved;
    struct stat st;
    const bool stands = statResolved(path, resolved, st);
    if (const CachedFile* f = UnitFiles::cachedFile(resolved))
        return f->existsNow; // created or deleted by the open unit of work
    return stands && S_ISREG(st.st_mode);
}

bool folderExists(const QString& path)
{
    QString resolved;
    struct stat st;
    return statResolved(path, resolved, st) && S_ISDIR(st.st_mode);
}

qint64 fileSize(const QString& path)
{
    QString resolved;
    struct stat st;
    return statResolved(path, resolved, st) ? st.st_size : -1;
}

void ensureFolder(const QString& path)
{
    if (folderExists(path))
        return;
    if (::mkdir(nativePath(path).constData(), 0777) != 0) {
        if (errno != EEXIST)
            throwErrno(path, QStringLiteral("create folder"));
        if (!folderExists(path)) // a file stands where the folder should be
            throw FileError(path, QStringLiteral("create folder"), ENOTDIR);
    }
}

void ensureFolderTree(const QString& path)
{
    if (folderExists(path))
        return;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        ensureFolderTree(path.left(slash));
    ensureFolder(path);
}

void copyFile(const QString& from, const QString& to)
{
    const QString src = resolveCase(from);
    const QString dst = resolveCase(to);
    refuseFolder(src, QStringLiteral("copy"));
    refuseFolder(dst, QStringLiteral("copy"));
    // the system's own error where the open left one, for the cause the user reads
    const auto openError = [](int fallback) { return errno != 0 ? errno : fallback; };
    QFile in(src);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(src, QStringLiteral("copy"), openError(ENOENT));
    const QString tmp = dst + QStringLiteral(".~copy");
    QFile out(tmp);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(tmp, QStringLiteral("copy"), openError(EACCES));
    auto abandon = [&](const QString& path, int err) {
        out.close();
        QFile::remove(tmp);
        throw FileError(path, QStringLiteral("copy"), err);
    };
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            abandon(src, EIO);
        if (out.write(chunk) != chunk.size())
            abandon(dst, ENOSPC);
    }
    // The last bytes reach the disk only here: a full disk or a share that drops
    // must not leave a short copy in the place of a complete file.
    if (!out.flush())
        abandon(dst, ENOSPC);
    if (::fsync(out.handle()) != 0)
        abandon(dst, errno);
    try {
        writeStep(tmp, "write");
    } catch (const FileError&) {
        out.close();
        QFile::remove(tmp);
        throw;
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        abandon(dst, EIO);
    if (::rename(nativePath(tmp).constData(), nativePath(dst).constData()) != 0) {
        const int err = errno;
        QFile::remove(tmp);
        throw FileError(dst, QStringLiteral("copy"), err);
    }
}

void moveFile(const QString& from, const QString& to)
{
    const QString src = resolveCase(from);
    const QString dst = resolveCase(to);
    refuseFolder(src, QStringLiteral("move"));
    refuseFolder(dst, QStringLiteral("move"));
    if (::rename(nativePath(src).constData(), nativePath(dst).constData()) == 0)
        return;
    if (errno != EXDEV)
        throwErrno(src, QStringLiteral("move"));
    copyFile(src, dst);
    removeFile(src);
}

void removeFile(const QString& path)
{
    const QString p = resolveCase(path);
    if (::unlink(nativePath(p).constData()) == 0 || errno == ENOENT)
        return;
    const int err = errno;
    if (err == EISDIR || err == EPERM) // what unlink says of a folder
        refuseFolder(p, QStringLiteral("delete"));
    throw FileError(p, QStringLiteral("delete"), err);
}

bool createExclusive(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EEXIST)
        return false;
    throwErrno(path, QStringLiteral("create"));
}

namespace {

// "*" and "?" over the whole name, letter case aside (case-folded on both sides).
bool wildcardMatchesWhole(QStringView name, QStringView pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype star = -1; // the pattern position after the last "*"
    qsizetype starName = 0; // the name position that "*" matched up to
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = ++p;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool wildcardMatches(const QString& name, const QString& pattern)
{
    const QString foldedName = name.toCaseFolded();
    const QString foldedPattern = pattern.toCaseFolded();
    if (wildcardMatchesWhole(foldedName, foldedPattern))
        return true;
    return foldedPattern.endsWith(QStringLiteral(".*"))
        && wildcardMatchesWhole(foldedName, QStringView(foldedPattern).chopped(2));
}

QStringList listFolder(const QString& folder, const QString& pattern)
{
    QDir dir(resolveCase(folder));
    QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([&](const QString& name) { return !wildcardMatches(name, pattern); });
    return names;
}

FolderNames::FolderNames(const QString& folder, Listing listing)
    : FolderNames(resolveCase(folder), listing, AsOnDisk{})
{
}

FolderNames::FolderNames(const QString& folder, Listing listing, AsOnDisk)
    : m_folder(folder)
{
    if (listing == Listing::AtOnce)
        list();
}

void FolderNames::list() const
{
    m_listed = true;
    DIR* dir = ::opendir(nativePath(m_folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        m_byCapitals.try_emplace(asciiCapitals(name), name);
        m_names.insert(name);
    }
    ::closedir(dir);
}

QString FolderNames::path(const QString& name) const
{
    const QByteArray encoded = nativePath(name);
    const std::string spelled(encoded.constData(), std::size_t(encoded.size()));
    if (!m_listed) {
        struct stat st;
        if (::stat(nativePath(joinPath(m_folder, name)).constData(), &st) == 0)
            return joinPath(m_folder, name);
        list();
    }
    if (m_names.count(spelled))
        return joinPath(m_folder, name);
    const bool ascii = std::all_of(spelled.begin(), spelled.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii) {
        const QString found = resolveCase(joinPath(m_folder, name));
        return fileExists(found) || folderExists(found) ? found : QString();
    }
    const auto found = m_byCapitals.find(asciiCapitals(spelled));
    return found == m_byCapitals.end() ? QString() : joinPath(m_folder, QFile::decodeName(found->second.c_str()));
}

void removeUnfinishedSaves(const QString& file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

} // namespace files
