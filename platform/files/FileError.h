#pragma once

#include <QString>

#include <stdexcept>

namespace files {

// The one failure of a data file: which file, what was being done, and the
// system's own error (errno) or a description when the file's content is wrong.
class FileError : public std::runtime_error {
public:
    FileError(QString path, QString operation, int systemError, QString detail = {});

    const QString& path() const { return m_path; }
    const QString& operation() const { return m_operation; }
    int systemError() const { return m_systemError; }
    const QString& detail() const { return m_detail; }

    // The text of the runtime-style error box: English, as the runtime words it.
    QString message() const;

private:
    QString m_path;
    QString m_operation;
    int m_systemError;
    QString m_detail;
};

// Throws FileError for the current errno.
[[noreturn]] void throwErrno(const QString& path, const QString& operation);

} // namespace files
