/*
 * Encodes a QImage as a JPEG in memory through libjpeg and paints flat test pictures to feed it.
 * The encoder brings the source to one or three bytes a pixel and passes it on line by line, each
 * line first converted into a four-byte row for the two CMYK kinds. libjpeg needs its calls in
 * this order: destination, description of the input, defaults, overrides, start, lines, finish.
 */
#include "JpegFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// One RGB pixel as CMYK with full black generation, then inverted as Adobe stores it.
void adobeCmyk(const uchar* rgb, JSAMPLE* cmyk)
{
    // For RGB 200, 100, 50, k is 55, the inks are 0, 127 and 191, and the bytes stored are 255,
    // 128, 64 and 200. Pure black has k = 255, which would divide by zero, so its inks count as 0.
    const int k = 255 - std::max({rgb[0], rgb[1], rgb[2]});
    for (int c = 0; c < 3; ++c)
        cmyk[c] = static_cast<JSAMPLE>(255 - (k == 255 ? 0 : (255 - rgb[c] - k) * 255 / (255 - k)));
    cmyk[3] = static_cast<JSAMPLE>(255 - k);
}

} // namespace

QByteArray encodeJpeg(const QImage& source, JpegColours colours, int dpi)
{
    const bool grey = colours == JpegColours::Grey;
    const bool cmyk = colours == JpegColours::CmykAdobe || colours == JpegColours::Ycck;
    const QImage image = source.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer with malloc; its address and size are final only after
    // jpeg_finish_compress, and the caller frees it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space and overwrite earlier settings, so the YCCK choice,
    // quality and density follow.
    jpeg_set_defaults(&info);
    if (colours == JpegColours::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, 95, TRUE);
    if (dpi > 0) {
        info.density_unit = 1;
        info.X_density = info.Y_density = static_cast<UINT16>(dpi);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const uchar* line = image.constScanLine(static_cast<int>(info.next_scanline));
        JSAMPROW target = const_cast<JSAMPROW>(line);
        if (cmyk) {
            for (int x = 0; x < image.width(); ++x)
                adobeCmyk(line + 3 * x, row.data() + 4 * x);
            target = row.data();
        }
        jpeg_write_scanlines(&info, &target, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

QImage quadrants(const std::array<QColor, 4>& colours, int size)
{
    QImage image(size, size, QImage::Format_RGB888);
    // With an odd size the right and bottom quadrants take the extra pixel.
    const int half = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixelColor(x, y, colours[(y < half ? 0 : 2) + (x < half ? 0 : 1)]);
    return image;
}
