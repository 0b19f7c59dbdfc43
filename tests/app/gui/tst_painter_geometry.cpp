// The two drawings made from code: where the loader's car is along its lap, how it is painted, and
// the outlines of the sign-in hills.

#include "widgets/GlobeCarGeometry.h"
#include "widgets/GlobeCarPainter.h"
#include "widgets/HillsGeometry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;
const QSizeF loaderBox(120, 120);
}   // namespace

class PainterGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carFollowsTheOrbit_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("inFront");

        // Orbit: centre (60, 60), 52.8 across, 29.04 up and down.
        QTest::newRow("start: top, behind the globe") << 0.0 << QPointF(60, 30.96) << 0.0 << false;
        QTest::newRow("quarter: right edge, heading down") << 0.25 << QPointF(112.8, 60) << pi / 2 << true;
        QTest::newRow("half: bottom, heading left") << 0.5 << QPointF(60, 89.04) << pi << true;
        QTest::newRow("just before the top, behind") << 0.9 << QPointF(60 - 52.8 * std::sin(2 * pi * 0.1), 60 - 29.04 * std::cos(2 * pi * 0.1))
                                                 << std::atan2(0.55 * std::cos(2 * pi * 0.9 - pi / 2), -std::sin(2 * pi * 0.9 - pi / 2))
                                                 << false;
    }

    void carFollowsTheOrbit()
    {
        QFETCH(double, t);
        QFETCH(QPointF, centre);
        QFETCH(double, rotation);
        QFETCH(bool, inFront);

        const auto pose = GlobeCarGeometry::carPose(t, loaderBox);
        QVERIFY2(std::abs(pose.centre.x() - centre.x()) < 1e-9, qPrintable(QString::number(pose.centre.x())));
        QVERIFY2(std::abs(pose.centre.y() - centre.y()) < 1e-9, qPrintable(QString::number(pose.centre.y())));
        QVERIFY2(std::abs(std::remainder(pose.rotation - rotation, 2 * pi)) < 1e-9,
                 qPrintable(QString::number(pose.rotation)));
        QCOMPARE(pose.inFront, inFront);
        QCOMPARE(GlobeCarGeometry::carOpacity(pose), inFront ? 1.0 : 0.45);
    }

    void lapEndsWhereItStarts()
    {
        const auto start = GlobeCarGeometry::carPose(0.0, loaderBox);
        const auto end = GlobeCarGeometry::carPose(1.0, loaderBox);
        QVERIFY(QLineF(start.centre, end.centre).length() < 1e-9);
        QVERIFY(std::abs(std::remainder(start.rotation - end.rotation, 2 * pi)) < 1e-9);
        QCOMPARE(end.inFront, start.inFront);
    }

    void globeScalesWithTheBox()
    {
        QCOMPARE(GlobeCarGeometry::globeRadius(loaderBox), 38.4);
        const auto widths = GlobeCarGeometry::meridianWidths(loaderBox);
        QCOMPARE(widths[0], 0.32 * 76.8);
        QCOMPARE(widths[1], 0.68 * 76.8);
        QCOMPARE(widths[2], 0.34 * 76.8);
    }

    // The painted car is see-through behind the globe and solid in front of it.
    void paintedCarIsDimmedOnlyBehindTheGlobe_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("solid");
        QTest::newRow("top") << 0.0 << false;
        QTest::newRow("bottom") << 0.5 << true;
    }

    void paintedCarIsDimmedOnlyBehindTheGlobe()
    {
        QFETCH(double, t);
        QFETCH(bool, solid);

        GlobeCarPainter painter;
        painter.setSize(loaderBox);
        painter.setGlobeColor(QColor(0x1B, 0x7A, 0x3D));
        painter.setCarColor(QColor(0xF9, 0x73, 0x16));
        painter.setT(t);
        QImage image(loaderBox.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter canvas(&image);
        painter.paint(&canvas);
        canvas.end();

        const QPoint carCentre = GlobeCarGeometry::carPose(t, loaderBox).centre.toPoint();
        const QColor pixel = image.pixelColor(carCentre);
        if (solid) {
            QCOMPARE(pixel.alpha(), 255);
            QCOMPARE(pixel.rgb(), QColor(0xF9, 0x73, 0x16).rgb());
        } else {
            QVERIFY2(pixel.alphaF() > 0.4 && pixel.alphaF() < 0.7, qPrintable(QString::number(pixel.alphaF())));
        }
    }

    void hillOutlinesSpanTheBox_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("firstCrest");
        QTest::addColumn<QPointF>("secondCrest");
        QTest::addColumn<QPointF>("end");

        // A 400 × 180 band.
        QTest::newRow("back hill") << true << QPointF(0, 99) << QPointF(128, 90) << QPointF(264, 72) << QPointF(400, 90);
        QTest::newRow("front hill") << false << QPointF(0, 144) << QPointF(180, 140.4) << QPointF(340, 126)
                                    << QPointF(400, 122.4);
    }

    void hillOutlinesSpanTheBox()
    {
        QFETCH(bool, back);
        QFETCH(QPointF, start);
        QFETCH(QPointF, firstCrest);
        QFETCH(QPointF, secondCrest);
        QFETCH(QPointF, end);

        const QSizeF box(400, 180);
        const QPainterPath path = HillsGeometry::path(back ? HillsGeometry::backHill() : HillsGeometry::frontHill(), box);
        const auto point = [&path](int index) { return QPointF(path.elementAt(index)); };

        // move, three quadratic curves (stored as cubic: three elements each), then down and across.
        QVERIFY(path.elementAt(0).isMoveTo());
        QCOMPARE(point(0), start);
        QCOMPARE(point(3), firstCrest);
        QCOMPARE(point(6), secondCrest);
        QCOMPARE(point(9), end);
        QCOMPARE(point(10), QPointF(400, 180));
        QCOMPARE(point(11), QPointF(0, 180));
        QCOMPARE(point(path.elementCount() - 1), start);
        QCOMPARE(path.boundingRect().bottom(), 180.0);
        QVERIFY(path.contains(QPointF(200, 175)));
        QVERIFY(!path.contains(QPointF(200, 5)));
    }
};

QTEST_MAIN(PainterGeometryTest)
#include "tst_painter_geometry.moc"
