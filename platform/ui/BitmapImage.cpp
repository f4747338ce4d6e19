#include "BitmapImage.h"

#include "platform/files/Paths.h"

#include <QBuffer>
#include <QImageReader>

namespace ui {

QImage readBitmap(const QString& path)
{
    const QString file = files::resolveCase(path);
    if (!files::fileExists(file))
        return {};
    QImageReader reader(file, "BMP");
    // no other format is tried: a PNG called .BMP is no bitmap
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

std::optional<QByteArray> encodeBitmap(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return std::nullopt;
    return bytes;
}

} // namespace ui
