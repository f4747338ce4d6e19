#pragma once

// Windows-1252, the character set of every text the data files, the CSV files and
// the text files hold: every record string (ShortString), every field that edits
// one (ui::TextEdit) and every text writer goes through it. Example to copy: a
// check before a text is stored, as core/UGLOBALI_UTENTI.cpp makes it.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace files {

// Windows-1252, the character set of every text stored in the data files.
// Decoding is total: the five bytes that the code page leaves undefined decode to
// the C1 control of the same value, so that every byte sequence survives a round trip.

QString fromCp1252(std::string_view bytes);

// The same decoded into `out`, which has room for bytes.size() units: the end of
// what was written. For a text made of several fields at once (a list's row),
// which takes no text of its own for each field.
char16_t* fromCp1252(std::string_view bytes, char16_t* out);

// The byte of one character, or nothing when Windows-1252 cannot hold it.
std::optional<char> cp1252Byte(QChar ch);

bool isCp1252Representable(QChar ch);
bool isCp1252Representable(const QString& text);

// The whole text, or nothing when any character cannot be held.
std::optional<std::string> toCp1252(const QString& text);

// Whether the text of those bytes, upper-cased, holds `what`: the answer of
// fromCp1252(bytes).toUpper().contains(what), the text built only when a byte
// is not plain ASCII (a filter run over every record of a file).
bool upperContains(std::string_view bytes, const QString& what);

} // namespace files
