#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures made and read by the client tests.
namespace TestPictures {

// A PNG file's bytes: one colour over the whole size.
QByteArray png(QSize size, const QColor& colour);

// The text of the QR code found in the picture, read with ZXing-cpp as a scanner would; empty when none
// reads. See-through pixels count as white, as on the white box that carries a code on screen.
QString readQrCode(const QImage& picture);

}   // namespace TestPictures
