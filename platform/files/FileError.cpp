/*
 * Turns a failed file operation into an exception whose Italian text reads "action path: cause".
 * The constructor has describe() join failedAction(), which words the operation, and causeOf(),
 * which examines the folders on disk when the error number alone is ambiguous and otherwise falls
 * back on systemErrorText(). That text is fixed at construction and returned by message(), while
 * reason() works the cause out again when called. Damaged files and abandoned work bring their own
 * text through the protected constructor.
 */
#include "FileError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace files {

namespace {

// What could not be done, as the message opens: the operation on the file named.
QString failedAction(const QString& operation, const QString& path)
{
    // The strings must match the operation names callers pass, letter for letter. An operation
    // without a row keeps the general "errore sul file".
    static const struct {
        const char* operation;
        const char* action;
    } actions[] = {
        {"open", "impossibile aprire il file"},
        {"read", "impossibile leggere il file"},
        {"stat", "impossibile leggere il file"},
        {"write", "impossibile scrivere il file"},
        {"write text", "impossibile scrivere il testo"},
        {"truncate", "impossibile scrivere il file"},
        {"close", "impossibile completare la scrittura del file"},
        {"create", "impossibile creare il file"},
        {"create folder", "impossibile creare la cartella"},
        {"copy", "impossibile copiare il file"},
        {"move", "impossibile spostare il file"},
        {"rename", "impossibile rinominare il file"},
        {"delete", "impossibile eliminare il file"},
        {"lock", "impossibile bloccare il file"},
        {"create journal", "impossibile scrivere il registro delle modifiche"},
        {"write journal", "impossibile scrivere il registro delle modifiche"},
        {"lock journal", "impossibile bloccare il registro delle modifiche"},
        {"undo", "impossibile annullare le modifiche al file"},
        {"print", "impossibile stampare"},
    };
    QString action = QStringLiteral("errore sul file");
    for (const auto& a : actions) {
        if (operation == QLatin1String(a.operation)) {
            action = QString::fromUtf8(a.action);
            break;
        }
    }
    return path.isEmpty() ? action : action + QLatin1Char(' ') + QDir::toNativeSeparators(path);
}

QString nativeFolder(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).path());
}

// The nearest of `path` and the folders above it that exists: a folder, or a
// file standing in the place of one.
QFileInfo nearestExisting(const QString& path)
{
    QFileInfo at(path);
    // Climbs one folder at a time: for /d/x/y where /d/x is a file, y does not exist, so the
    // result is /d/x. The last test ends the climb of a relative path, whose parent finally
    // becomes "." and stays so.
    while (!at.exists() && !at.isRoot() && at.filePath() != at.path())
        at = QFileInfo(at.path());
    return at;
}

// Whatever is not one of these three names counts as a write, "lock" and unlisted operations
// included. This decides how a denied access is worded.
bool isWrite(const QString& operation)
{
    return operation != QLatin1String("open") && operation != QLatin1String("read")
           && operation != QLatin1String("stat");
}

// Why it failed, in Italian, the path's folders looked at where the system error
// leaves the cause open: a folder missing, a file in a folder's place, a folder
// or file that may not be written.
QString causeOf(int err, const QString& path, const QString& operation)
{
    // Without a path there is no folder to examine, so only the error number can tell the cause.
    if (path.isEmpty())
        return systemErrorText(err);
    switch (err) {
    case ENOENT:
        // ENOENT is the same for a missing file and a missing folder above it, so the parent is
        // tested first and named when it is the one absent.
        if (!QFileInfo(QFileInfo(path).path()).isDir())
            return QStringLiteral("la cartella %1 non esiste").arg(nativeFolder(path));
        return operation == QLatin1String("create folder") ? QStringLiteral("la cartella non esiste")
                                                            : QStringLiteral("il file non esiste");
    case ENOTDIR: {
        const bool folder = operation == QLatin1String("create folder");
        // For a new folder the path itself may be occupied by a file, so the search starts there;
        // for a file only the folders above it can be in the way.
        const QFileInfo blocking = nearestExisting(folder ? path : QFileInfo(path).path());
        if (blocking.exists() && !blocking.isDir()) {
            // The message already opens with this path, so the cause does not repeat it.
            if (folder && blocking.filePath() == QFileInfo(path).filePath())
                return QStringLiteral("al suo posto c'è un file");
            return QStringLiteral("la cartella %1 non esiste: al suo posto c'è un file")
                .arg(QDir::toNativeSeparators(blocking.filePath()));
        }
        return QStringLiteral("la cartella %1 non esiste").arg(nativeFolder(path));
    }
    case EACCES:
    case EPERM:
        if (!isWrite(operation))
            return QStringLiteral("accesso negato: mancano i permessi per leggerlo");
        // A file that exists refused the access itself; one that doesn't could not be made, so the
        // folder is blamed.
        if (QFileInfo::exists(path))
            return QStringLiteral("il file non è scrivibile (accesso negato)");
        return QStringLiteral("la cartella %1 non è scrivibile (accesso negato)").arg(nativeFolder(path));
    default:
        return systemErrorText(err);
    }
}

std::string describe(const QString& path, const QString& operation, int err, const QString& detail, bool damaged)
{
    QString cause;
    // A damaged file's detail replaces the system error in the text. Otherwise the detail follows
    // in brackets: ENOSPC with "disco pieno simulato" gives "disco pieno: spazio esaurito (disco
    // pieno simulato)".
    if (err != 0 && !(damaged && !detail.isEmpty())) {
        cause = causeOf(err, path, operation);
        if (!detail.isEmpty())
            cause += QStringLiteral(" (") + detail + QLatin1Char(')');
    } else {
        cause = detail.isEmpty() ? QStringLiteral("errore sconosciuto") : detail;
    }
    return (failedAction(operation, path) + QStringLiteral(": ") + cause).toStdString();
}

} // namespace

// The base class is initialised before the members, so describe() reads the arguments before they
// are moved away.
FileError::FileError(QString path, QString operation, int systemError, QString detail)
    : std::runtime_error(describe(path, operation, systemError, detail, false))
    , m_path(std::move(path))
    , m_operation(std::move(operation))
    , m_systemError(systemError)
    , m_detail(std::move(detail))
{
}

FileError::FileError(QString path, QString operation, QString detail, const std::string& text)
    : std::runtime_error(text)
    , m_path(std::move(path))
    , m_operation(std::move(operation))
    , m_systemError(0)
    , m_detail(std::move(detail))
{
}

// With no path and a system error of 0, message() and reason() both give the reason alone,
// provided it is not empty, with no action in front.
WorkAbandoned::WorkAbandoned(const QString& reason)
    : FileError(QString(), QStringLiteral("commit"), reason, reason.toStdString())
{
}

bool FileError::isRead() const
{
    return !m_damaged && (m_operation == QLatin1String("open") || m_operation == QLatin1String("read"));
}

FileError FileError::damaged(QString path, QString operation, QString detail, int systemError)
{
    // The text must be made first, because the next line moves the strings it is built from.
    const std::string text = describe(path, operation, systemError, detail, true);
    FileError e(std::move(path), std::move(operation), std::move(detail), text);
    e.m_systemError = systemError;
    e.m_damaged = true;
    return e;
}

FileError FileError::folderInPlaceOfFile(const QString& path, const QString& operation)
{
    // EISDIR stays available through systemError(), though the text shows only the detail.
    return damaged(path, operation, QStringLiteral("IL PERCORSO %1 È UNA CARTELLA, NON UN FILE DI DATI").arg(path),
                   EISDIR);
}

QString systemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disco pieno: spazio esaurito");
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato");
    case EROFS: return QStringLiteral("disco protetto da scrittura");
    case ENOENT: return QStringLiteral("file o cartella inesistente");
    case ENOTDIR: return QStringLiteral("una cartella del percorso non esiste: al suo posto c'è un file");
    case EISDIR: return QStringLiteral("al posto del file c'è una cartella");
    case ENAMETOOLONG: return QStringLiteral("nome del file troppo lungo");
    case EEXIST: return QStringLiteral("il file esiste già");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("file in uso da un altro programma");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case EINVAL: return QStringLiteral("nome del file non valido");
    case EIO: return QStringLiteral("errore di lettura o scrittura sul disco");
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT: return QStringLiteral("cartella di rete non raggiungibile");
    default: return QStringLiteral("errore di sistema n. %1").arg(err);
    }
}

QString FileError::reason() const
{
    // The disk is examined again here, so the answer can differ from message() if folders have
    // changed since the throw.
    if (m_systemError != 0)
        return causeOf(m_systemError, m_path, m_operation);
    return m_detail.isEmpty() ? QStringLiteral("errore sconosciuto") : m_detail;
}

QString FileError::message() const
{
    return QString::fromStdString(what());
}

// Reads errno on entry, so a caller must make no other call that could change it between the
// failure and this one.
void throwErrno(const QString& path, const QString& operation)
{
    throw FileError(path, operation, errno);
}

} // namespace files
