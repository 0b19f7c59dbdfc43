#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The band of green hills along the bottom of the sign-in frame.
class HillsPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HillsPainter(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
