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

QString FileError::message() const
{
    return QString::fromStdString(what());
}

void throwErrno(const QString& path, const QString& operation)
{
    throw FileError(path, operation, errno);
}

} // namespace files
