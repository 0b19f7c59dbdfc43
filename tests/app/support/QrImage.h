#pragma once

// A QR code as a picture, made with libqrencode the way a printed code looks: black modules on white
// with a quiet zone around them, for the tests that read codes back.

#include <QImage>
#include <QPainter>
#include <QString>

#include <qrencode.h>

namespace QrImage {

inline QImage render(const QString& text, int modulePixels = 8)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_L);
    if (!code)
        return {};
    constexpr int quietModules = 4;
    const int side = (code->width + 2 * quietModules) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quietModules) * modulePixels, (y + quietModules) * modulePixels,
                                 modulePixels, modulePixels, Qt::black);
        }
    }
    painter.end();
    QRcode_free(code);
    return image;
}

}   // namespace QrImage
