#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <array>

// JPEG files encoded in memory by libjpeg itself, for the decoder and the pictures.
enum class JpegColours {
    Rgb,
    Grey,
    CmykAdobe, // CMYK stored inverted, with the Adobe marker, as Adobe applications write it
    Ycck,      // the same CMYK, stored by libjpeg as YCCK
};

// The image (RGB888 or Grayscale8) as a JPEG; dpi > 0 writes a JFIF density in dots per inch.
QByteArray encodeJpeg(const QImage& image, JpegColours colours = JpegColours::Rgb, int dpi = 0);

// A size x size picture of four flat quadrants: top left, top right, bottom left, bottom right.
QImage quadrants(const std::array<QColor, 4>& colours, int size = 32);
