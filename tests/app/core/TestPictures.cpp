/*
 * Builds PNG bytes of one colour in memory, and reads QR codes with ZXing. Before decoding, the
 * picture is flattened onto white and turned into 8-bit grey, which the library reads as
 * luminance.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QPainter>

// The decoded text as UTF-8 (the library's coming default) rather than a wide string.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace TestPictures {

QByteArray png(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString readQrCode(const QImage& picture)
{
    // The picture is painted over white so that see-through pixels read as white. The painter's
    // scope ends before the conversion so that all painting is done.
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, picture);
    }
    const QImage grey = onWhite.convertToFormat(QImage::Format_Grayscale8);
    // bytesPerLine is passed as the row stride, because a QImage row may be padded beyond its
    // width.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    // When no code decodes, the result is an empty string.
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

}   // namespace TestPictures
