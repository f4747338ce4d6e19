#pragma once

// Text files of the system (Windows-1252, CR LF), written whole through the
// current unit of work: the CSV files (core/UCSV.h), the settings files, the
// users file. Example to copy: core/UGLOBALI_TABELLE.cpp.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace files {

// Text files of the system: Windows-1252, lines ended by CR LF.
// A text is built in memory and written in one step (atomically, through the
// current UnitOfWork); a text that Windows-1252 cannot hold is refused.
class TextWriter {
public:
    // One line: the text and CR LF.
    TextWriter& line(const QString& text = {});
    // Text without a line end.
    TextWriter& text(const QString& text);
    // Text already in Windows-1252, as records store it, without a line end.
    TextWriter& encoded(std::string_view windows1252);

    // Replaces the file with the text written so far.
    void save(const QString& path) const;
    // Appends the text written so far to the file (created when missing).
    void appendTo(const QString& path) const;

    // The text written so far, whole.
    const std::string& bytes() const;

private:
    // Room for n more bytes. A long text goes on in blocks of its own: the
    // megabytes written are neither copied nor touched again as it grows.
    void room(std::size_t n);
    std::vector<std::string_view> pieces() const;

    mutable std::vector<std::string> m_full; // the blocks filled, in order
    mutable std::string m_bytes;             // the block being written
};

// The lines of a text file (CR LF or LF); a missing file has none.
QStringList readTextLines(const QString& path);
// The whole text of a file decoded from Windows-1252; a missing file is empty.
QString readText(const QString& path);

// Rewrites a file with these bytes, atomically.
void writeBytes(const QString& path, std::string_view bytes);

} // namespace files
