#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The start-up loader's drawing: a globe with a small car driving around it. `t` is the lap's
// progress (0 to 1); the item repaints only when it changes.
class GlobeCarPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal t READ t WRITE setT NOTIFY tChanged)
    Q_PROPERTY(QColor globeColor READ globeColor WRITE setGlobeColor NOTIFY globeColorChanged)
    Q_PROPERTY(QColor carColor READ carColor WRITE setCarColor NOTIFY carColorChanged)

public:
    explicit GlobeCarPainter(QQuickItem* parent = nullptr);

    qreal t() const { return m_t; }
    void setT(qreal t);
    QColor globeColor() const { return m_globeColor; }
    void setGlobeColor(const QColor& color);
    QColor carColor() const { return m_carColor; }
    void setCarColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void tChanged();
    void globeColorChanged();
    void carColorChanged();

private:
    qreal m_t = 0.0;
    QColor m_globeColor;
    QColor m_carColor;
};
