#include "FileError.h"

#include <cerrno>
#include <cstring>

namespace files {

namespace {

std::string describe(const QString& path, const QString& operation, int err, const QString& detail)
{
    QString text = QStringLiteral("I/O error");
    if (err != 0)
        text += QStringLiteral(" %1: %2").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    text += QStringLiteral(" (%1 of %2)").arg(operation, path);
    return text.toStdString();
}

} // namespace

FileError::FileError(QString path, QString operation, int systemError, QString detail)
    : std::runtime_error(describe(path, operation, systemError, detail))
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
    FileError e(std::move(path), std::move(operation), systemError, std::move(detail));
    e.m_damaged = true;
    return e;
}

FileError FileError::folderInPlaceOfFile(const QString& path, const QString& operation)
{
    return damaged(path, operation, QStringLiteral("IL PERCORSO %1 E` UNA CARTELLA, NON UN FILE DI DATI").arg(path),
                   EISDIR);
}

QString systemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("spazio esaurito sul disco");
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato");
    case EROFS: return QStringLiteral("disco protetto da scrittura");
    case ENOENT: return QStringLiteral("file o cartella inesistente");
    case EISDIR: return QStringLiteral("al posto del file c'è una cartella");
    case EIO: return QStringLiteral("errore di lettura o scrittura sul disco");
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT: return QStringLiteral("cartella di rete non raggiungibile");
    default: return QStringLiteral("errore di sistema %1 (%2)").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString FileError::reason() const
{
    if (m_systemError != 0)
        return systemErrorText(m_systemError);
    return m_detail.isEmpty() ? QStringLiteral("errore sconosciuto") : m_detail;
}

QString FileError::message() const
{
    return QString::fromStdString(what());
}

void throwErrno(const QString& path, const QString& operation)
{
    throw FileError(path, operation, errno);
}

} // namespace files
