/*
 * Draws a QR code of the item's text. Each property change schedules a repaint. paint renders a
 * fresh image at device pixels through render, which encodes with libqrencode and fills
 * whole-pixel modules.
 */
#include "widgets/QrCodeItem.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

#include <qrencode.h>

#include <memory>

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void QrCodeItem::setText(const QString& text)
{
    // An unchanged value emits nothing and skips the repaint.
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::setQuietZone(int pixels)
{
    if (m_quietZone == pixels)
        return;
    m_quietZone = pixels;
    Q_EMIT quietZoneChanged();
    update();
}

void QrCodeItem::paint(QPainter* painter)
{
    // Rendering in device pixels and drawing back at logical size keeps module edges sharp: a
    // 100-wide item at ratio 2 renders 200 pixels into a 100-unit rectangle.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int side = int(std::min(width(), height()) * scale);
    const QImage code = render(m_text, side, int(m_quietZone * scale));
    if (!code.isNull())
        painter->drawImage(QRectF(0, 0, side / scale, side / scale), code);
}

QImage QrCodeItem::render(const QString& text, int side, int quietZone)
{
    if (text.isEmpty() || side <= 0)
        return {};
    // Version 0 asks for the smallest version that holds the text.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};

    const int modules = code->width;
    // Example: side 200, quiet zone 8, 25 modules gives cell (200-16)/25 = 7 and origin
    // (200-175)/2 = 12, so the leftover pixels are split around the code.
    const int cell = (side - 2 * quietZone) / modules;
    // When the space is too small for one pixel per module, the image is null and paint draws
    // nothing.
    if (cell <= 0)
        return {};
    const int origin = (side - cell * modules) / 2;

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            // The lowest bit of each module's byte says whether it is dark.
            if (code->data[row * modules + column] & 1)
                painter.fillRect(origin + column * cell, origin + row * cell, cell, cell, Qt::black);
        }
    }
    return image;
}
