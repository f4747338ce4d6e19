#pragma once

// JPEG pictures decoded safely from memory: the company's logo as stored. Used by
// core/UINTESTAZIONE.cpp (the example) and the main window.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace ui {

// Decodes a JPEG file held in memory into an RGB888 or Grayscale8 image; CMYK and
// YCCK pictures come back as RGB. Whatever the bytes, the process survives: data
// that is empty, not a JPEG, cut short or too large gives a null image and, in
// *error, the decoder's reason. Warnings about damage the decoder could read past
// ("Corrupt JPEG data: ...") leave the image whole and are added to *warnings.
QImage decodeJpeg(const QByteArray& data, QString* error = nullptr, QStringList* warnings = nullptr);

// The largest picture decodeJpeg accepts, in pixels; checked before any allocation.
inline constexpr qint64 maxJpegPixels = 100'000'000;

} // namespace ui
