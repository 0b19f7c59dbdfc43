/*
 * Fills the two hills across the whole item, the back hill first in the theme green at 35 %
 * opacity, so that the darker, nearly opaque front hill overlaps it.
 */
#include "HillsPainter.h"

#include "HillsGeometry.h"
#include "core/AppTheme.h"

#include <QPainter>

namespace {
constexpr double kBackHillOpacity = 0.35;
const QColor kFrontHill = QColor(0x0A, 0x1A, 0x10, 230);   // 90 % opacity
}   // namespace

HillsPainter::HillsPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HillsPainter::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QColor backHill = AppTheme::green();
    backHill.setAlphaF(float(kBackHillOpacity));
    painter->fillPath(HillsGeometry::path(HillsGeometry::backHill(), size()), backHill);
    painter->fillPath(HillsGeometry::path(HillsGeometry::frontHill(), size()), kFrontHill);
}
