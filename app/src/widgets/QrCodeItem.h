#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A QR code of a text: error-correction level L, the smallest version that holds the text, black
// square modules on a transparent background inside a quiet zone, filling the item's width.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int quietZone READ quietZone WRITE setQuietZone NOTIFY quietZoneChanged)

public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int quietZone() const { return m_quietZone; }
    void setQuietZone(int pixels);

    void paint(QPainter* painter) override;

    // The code as a square picture `side` pixels wide with `quietZone` pixels free on each edge; whole
    // pixels per module, the code centred in what is left. A null image when the text cannot be encoded.
    static QImage render(const QString& text, int side, int quietZone);

Q_SIGNALS:
    void textChanged();
    void quietZoneChanged();

private:
    QString m_text;
    int m_quietZone = 0;
};
