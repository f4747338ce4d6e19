#pragma once

// BMP pictures read and written: the company's logo on the printouts. Used by
// core/UINTESTAZIONE.cpp and the document printers. Example to copy:
// transport/stampa/UDOC_STAMPA_TRASPORTO.cpp.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace ui {

// A BMP file read into a picture. Only the BMP format is read, whatever the name
// says: a missing file, a picture of another format, a damaged or too large one
// gives a null image. The name is found whatever its letter case.
QImage readBitmap(const QString& path);

// The picture written as a BMP file; nothing for a null picture.
std::optional<QByteArray> encodeBitmap(const QImage& image);

} // namespace ui
