#pragma once

// The one exception of the file layer: a data file that cannot be read, written
// or is damaged. Thrown by every files:: call; caught where an operation ends, to
// word it for the user (ui::Application does it for every event handler).
// Example to copy: the catch in core/URICERCA_PERIODO.cpp.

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

    // What kind of failure it was, for a caller that words it for the user: a file
    // that could not be opened or read, or one whose content is not a data file's
    // (a length that is no whole number of records, a folder in place of the file).
    // Any other failure happened while writing.
    bool isRead() const;
    bool isDamaged() const { return m_damaged; }

    // A file whose content is not what a data file must be; detail says why.
    static FileError damaged(QString path, QString operation, QString detail, int systemError = 0);
    // A folder standing where a data file should be.
    static FileError folderInPlaceOfFile(const QString& path, const QString& operation);

    // The text of the runtime-style error box: English, as the runtime words it.
    QString message() const;
    // Why it failed, in Italian, for the messages of the system's own.
    QString reason() const;

protected:
    // A failure whose text for the error box is `text` itself.
    FileError(QString path, QString operation, QString detail, const std::string& text);

private:
    QString m_path;
    QString m_operation;
    int m_systemError;
    QString m_detail;
    bool m_damaged = false;
};

// A work given up because one of its parts failed (UnitOfWork::abandon): none
// of its changes was written. The text, the one of the error box too, says
// why in Italian.
class WorkAbandoned : public FileError {
public:
    explicit WorkAbandoned(const QString& reason);
};

// A system error (errno) in Italian words.
QString systemErrorText(int systemError);

// Throws FileError for the current errno.
[[noreturn]] void throwErrno(const QString& path, const QString& operation);

} // namespace files
