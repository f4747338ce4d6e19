/*
 * Checks bitmap encoding and reading by a round trip through a temporary folder, then the inputs
 * that must give a null image or no bytes.
 */
#include "platform/ui/BitmapImage.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Red grows with x and green with y, at most 180 and 200, so a flipped or shifted picture cannot
// compare equal.
QImage quadretti()
{
    QImage img(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor(x * 30, y * 50, (x + y) % 2 ? 255 : 0));
    }
    return img;
}

} // namespace

TEST(BitmapImage, APictureWrittenAsBmpReadsBackWithItsPixelsWhateverTheNameCase)
{
    TempFolder cartella;
    const std::optional<QByteArray> bmp = ui::encodeBitmap(quadretti());
    ASSERT_TRUE(bmp.has_value());
    EXPECT_TRUE(bmp->startsWith("BM"));
    writeBytesFile(cartella.file(QStringLiteral("Logo.bmp")), *bmp);

    const QImage letta = ui::readBitmap(cartella.file(QStringLiteral("LOGO.BMP")));
    // QImage compares unequal when formats differ, hence the conversion first.
    EXPECT_EQ(letta.convertToFormat(QImage::Format_RGB32), quadretti());
}

TEST(BitmapImage, OnlyABmpIsReadAndANullPictureIsNotWritten)
{
    TempFolder cartella;
    const QString png = cartella.file(QStringLiteral("FINTO.BMP"));
    ASSERT_TRUE(quadretti().save(png, "PNG"));
    EXPECT_TRUE(ui::readBitmap(png).isNull()) << "a PNG named .BMP is no bitmap";
    EXPECT_TRUE(ui::readBitmap(cartella.file(QStringLiteral("MANCANTE.BMP"))).isNull());
    // The two headers of a common BMP take 54 bytes, so 40 end inside them.
    writeBytesFile(cartella.file(QStringLiteral("ROTTO.BMP")), ui::encodeBitmap(quadretti())->left(40));
    EXPECT_TRUE(ui::readBitmap(cartella.file(QStringLiteral("ROTTO.BMP"))).isNull()) << "cut short";
    EXPECT_FALSE(ui::encodeBitmap(QImage()).has_value());
}
