/*
 * Checks the JPEG decoder on small pictures of four coloured quadrants that the fixtures encode on
 * the spot. The intact ones must come back with their format, size, density and colours. For the
 * others the encoded bytes are cut, or changed at a marker found by markerAt, and the decoder must
 * give either a null image with a reason or, for harmless damage, the picture with a warning.
 */
#include "platform/ui/JpegImage.h"

#include "tests/support/JpegFixtures.h"

#include <gtest/gtest.h>

using ui::decodeJpeg;

namespace {

const std::array<QColor, 4> colours = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(20, 40, 210),
                                       QColor(128, 128, 128)};

// The centre of each quadrant, within what JPEG's loss allows.
void expectQuadrants(const QImage& image, const std::array<QColor, 4>& expected)
{
    // A quarter of the width is the middle of a quadrant: at 32 pixels q is 8 and the centres lie
    // at 8 and 24. The same q serves for the height, so the image must be square. Centres are far
    // from the edges, where the loss blurs the colours.
    const int q = image.width() / 4;
    const QPoint centres[] = {{q, q}, {3 * q, q}, {q, 3 * q}, {3 * q, 3 * q}};
    for (int i = 0; i < 4; ++i) {
        const QColor got = image.pixelColor(centres[i]);
        EXPECT_NEAR(got.red(), expected[i].red(), 12) << "quadrant " << i;
        EXPECT_NEAR(got.green(), expected[i].green(), 12) << "quadrant " << i;
        EXPECT_NEAR(got.blue(), expected[i].blue(), 12) << "quadrant " << i;
    }
}

QColor greyOf(const QColor& c)
{
    // qGray weighs the channels as (11 r + 16 g + 5 b) / 32. For the first colour, 220, 30, 30,
    // that is 3050 / 32, so 95.
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

// Offset of the first marker FF <code> after the start of image.
qsizetype markerAt(const QByteArray& jpeg, uchar code)
{
    // Starts at 2 to pass over FF D8. This is a plain byte search that gives -1 when the marker is
    // absent, so callers check the result before using it as an offset.
    return jpeg.indexOf(QByteArray("\xFF", 1) + char(code), 2);
}

} // namespace

TEST(JpegImage, EveryColourSpaceComesBackAsItsColours)
{
    struct Case {
        const char* name;
        JpegColours colours;
        QImage::Format format;
        std::array<QColor, 4> expected;
    };
    // Grey stays an 8-bit grey image, while both four-channel kinds are converted and must give
    // the same RGB colours as the plain picture.
    const Case cases[] = {
        {"rgb", JpegColours::Rgb, QImage::Format_RGB888, colours},
        {"grey", JpegColours::Grey, QImage::Format_Grayscale8,
         {greyOf(colours[0]), greyOf(colours[1]), greyOf(colours[2]), greyOf(colours[3])}},
        {"Adobe CMYK", JpegColours::CmykAdobe, QImage::Format_RGB888, colours},
        {"YCCK", JpegColours::Ycck, QImage::Format_RGB888, colours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = decodeJpeg(encodeJpeg(quadrants(colours), c.colours), &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.size(), QSize(32, 32));
        expectQuadrants(image, c.expected);
    }
}

TEST(JpegImage, DensityInDotsPerInchBecomesDotsPerMetre)
{
    const QImage image = decodeJpeg(encodeJpeg(quadrants(colours), JpegColours::Rgb, 300));
    // 300 dots per inch divided by 0.0254 metres per inch is 11811.02, rounded to 11811.
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
    EXPECT_EQ(image.dotsPerMeterY(), 11811);
}

TEST(JpegImage, DataThatIsNoWholeJpegGivesNullImageAndReason)
{
    const QByteArray good = encodeJpeg(quadrants(colours));
    // FF DA starts the scan: what comes before it is header, what follows is picture data.
    const qsizetype scanStart = markerAt(good, 0xDA);
    ASSERT_GT(scanStart, 0);
    struct Case {
        const char* name;
        QByteArray data;
        const char* reason;
    };
    // "header cut" ends 10 bytes before the scan marker. "scan cut" keeps six tenths of the bytes
    // from the marker on, for example 300 of 500, so part of the picture could be decoded, yet the
    // result must be null.
    const Case cases[] = {
        {"empty", QByteArray(), "Empty input file"},
        {"not a JPEG", QByteArray("GIF89a\x01\x00\x01\x00", 10), "Not a JPEG file"},
        {"start of image only", good.left(2), "Premature end of JPEG file"},
        {"header cut", good.left(scanStart - 10), "Premature end of JPEG file"},
        {"scan cut", good.left(scanStart + (good.size() - scanStart) * 6 / 10), "Premature end of JPEG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = decodeJpeg(c.data, &error);
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(JpegImage, PictureAboveThePixelLimitIsRefusedBeforeDecoding)
{
    QByteArray huge = encodeJpeg(quadrants(colours));
    // FF C0 is the frame header of a baseline JPEG, which holds the picture's size.
    const qsizetype frame = markerAt(huge, 0xC0);
    ASSERT_GT(frame, 0);
    // FF C0, length (2), precision (1), then height and width, big-endian
    for (qsizetype at : {frame + 5, frame + 7}) {
        // 0xEA60 is 234 * 256 + 96 = 60000. Offsets 5 and 7 are height and width, counted from the
        // FF, so the header now claims 3.6 thousand million pixels.
        huge[at] = char(0xEA);
        huge[at + 1] = char(0x60); // 60000
    }
    QString error;
    EXPECT_TRUE(decodeJpeg(huge, &error).isNull());
    // The scan still holds data for a small picture only, so a reason that names the size shows
    // that the header alone was enough to refuse it.
    EXPECT_TRUE(error.contains(QLatin1String("too large"))) << error.toStdString();
}

TEST(JpegImage, DamageTheDecoderReadsPastKeepsThePictureAndIsReported)
{
    QByteArray data = encodeJpeg(quadrants(colours));
    // FF DB begins a quantization table. Bytes inserted at its offset fall between two segments
    // and damage neither.
    const qsizetype tables = markerAt(data, 0xDB);
    ASSERT_GT(tables, 0);
    data.insert(tables, "\x12\x34", 2); // stray bytes between two header segments
    QString error;
    QStringList warnings;
    const QImage image = decodeJpeg(data, &error, &warnings);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // Damage that can be skipped goes to the warnings alone; the error stays empty, as for an
    // intact picture.
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QLatin1String("extraneous bytes"))) << warnings.first().toStdString();
    expectQuadrants(image, colours);
}
