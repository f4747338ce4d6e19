#include "JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs <cstdio> first.
#include <jerror.h>
#include <jpeglib.h>

namespace ui {

namespace {

// Everything the decoder touches lives here, built before setjmp: a longjmp back
// into decode() must not skip a destructor.
struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    QStringList warnings;
    QImage image;
    std::vector<JSAMPLE> row; // one CMYK scan line before its conversion to RGB
};

Decoder& decoderOf(j_common_ptr cinfo)
{
    return *static_cast<Decoder*>(cinfo->client_data);
}

// libjpeg's own error_exit ends the process; ours returns to decode() instead.
[[noreturn]] void onError(j_common_ptr cinfo)
{
    Decoder& d = decoderOf(cinfo);
    (*cinfo->err->format_message)(cinfo, d.message);
    std::longjmp(d.jump, 1);
}

void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) // trace messages
        return;
    Decoder& d = decoderOf(cinfo);
    (*cinfo->err->format_message)(cinfo, d.message);
    // Running out of data is only a warning to libjpeg, which then pads the
    // picture with grey; a picture with its lower part missing is a damaged file.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        std::longjmp(d.jump, 1);
    ++cinfo->err->num_warnings;
    d.warnings.append(QString::fromLatin1(d.message));
}

// Adobe applications write CMYK inverted (0 = full ink) and say so in their marker.
void cmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = static_cast<uchar>(ink * k / 255);
        }
    }
}

bool decode(Decoder& d, const QByteArray& data)
{
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onError;
    d.errors.emit_message = onMessage;
    d.info.client_data = &d;
    if (setjmp(d.jump)) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.info, TRUE);

    if (static_cast<qint64>(d.info.image_width) * d.info.image_height > maxJpegPixels) {
        std::snprintf(d.message, sizeof d.message, "Image too large: %u x %u pixels",
                      d.info.image_width, d.info.image_height);
        jpeg_destroy_decompress(&d.info);
        return false;
    }

    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    const bool grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
    d.info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d.info);

    d.image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                     grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (d.image.isNull()) {
        std::snprintf(d.message, sizeof d.message, "Not enough memory for a %u x %u image",
                      d.info.output_width, d.info.output_height);
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    if (cmyk)
        d.row.resize(static_cast<std::size_t>(d.info.output_width) * 4);

    while (d.info.output_scanline < d.info.output_height) {
        uchar* line = d.image.scanLine(static_cast<int>(d.info.output_scanline));
        JSAMPROW target = cmyk ? d.row.data() : line;
        jpeg_read_scanlines(&d.info, &target, 1);
        if (cmyk)
            cmykToRgb(d.row.data(), line, d.info.output_width, d.info.saw_Adobe_marker);
    }

    if (d.info.saw_JFIF_marker && d.info.X_density > 0 && d.info.Y_density > 0) {
        // density_unit 1: dots per inch, 2: dots per centimetre, 0: an aspect ratio only
        const double perMetre = d.info.density_unit == 1 ? 1 / 0.0254 : d.info.density_unit == 2 ? 100 : 0;
        if (perMetre > 0) {
            d.image.setDotsPerMeterX(qRound(d.info.X_density * perMetre));
            d.image.setDotsPerMeterY(qRound(d.info.Y_density * perMetre));
        }
    }

    jpeg_finish_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& data, QString* error, QStringList* warnings)
{
    Decoder d;
    const bool ok = decode(d, data);
    if (warnings)
        *warnings = d.warnings;
    if (error)
        *error = ok ? QString() : QString::fromLatin1(d.message);
    return ok ? d.image : QImage();
}

} // namespace ui
