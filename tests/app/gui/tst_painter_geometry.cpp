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
// The orbit half-axes derive from this square: 0.44 × 120 = 52.8 across and 0.55 × 52.8 = 29.04 up
// and down, the numbers the rows below are checked against.
const QSizeF loaderBox(120, 120);

// Lap times that avoid the two instants on the level of the globe's centre, where in front and behind
// meet.
QList<double> lapTimes()
{
    // These are the midpoints of 40 equal slices, 0.0125 up to 0.9875, so none lands on 0.25 or
    // 0.75, and the ±1e-6 steps taken around them stay clear of those instants too.
    QList<double> times;
    for (int i = 0; i < 40; ++i)
        times.append((i + 0.5) / 40);
    return times;
}

// Gives the shortest distance between two headings: remainder folds the difference into [−π, π],
// so 3.1 and −3.1 come out about 0.083 apart rather than 6.2.
double angleBetween(double a, double b)
{
    return std::abs(std::remainder(a - b, 2 * pi));
}

}   // namespace

class PainterGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected points fit x = 60 + 52.8·sin 2πt and y = 60 − 29.04·cos 2πt, and rotation is
    // the heading atan2(dy, dx) in screen axes where y grows downward, so heading down is +π/2.
    void carFollowsTheOrbit_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("inFront");

        // Orbit: centre (60, 60), 52.8 across, 29.04 up and down, run clockwise from the top.
        QTest::newRow("start: top, heading right, behind the globe") << 0.0 << QPointF(60, 30.96) << 0.0 << false;
        // At t = 0.125 sin and cos are both 0.7071, giving x = 60 + 37.3352 and y = 60 − 20.5344,
        // and the heading is atan(29.04 / 52.8) = atan(0.55) = 0.50284.
        QTest::newRow("an eighth: upper right, heading down-right") << 0.125 << QPointF(97.3352, 39.4656) << 0.50284
                                                                 << false;
        // This point lies on the centre's level, and this row expects it counted in front;
        // lapTimes keeps the sweeping tests away from this instant.
        QTest::newRow("quarter: right edge, heading down") << 0.25 << QPointF(112.8, 60) << pi / 2 << true;
        QTest::newRow("half: bottom, heading left") << 0.5 << QPointF(60, 89.04) << pi << true;
        // At t = 0.7 the angle is 1.4π, where sin = −0.9511 and cos = −0.3090 give (9.7842,
        // 68.9739), and atan2(−27.62, −16.32) = −2.10440.
        QTest::newRow("lower left, heading up-left") << 0.7 << QPointF(9.7842, 68.9739) << -2.10440 << true;
        QTest::newRow("just before the top, behind") << 0.9 << QPointF(28.9649, 36.5061) << -0.38016 << false;
    }

    void carFollowsTheOrbit()
    {
        QFETCH(double, t);
        QFETCH(QPointF, centre);
        QFETCH(double, rotation);
        QFETCH(bool, inFront);

        const auto pose = GlobeCarGeometry::carPose(t, loaderBox);
        // The position must be within 1e-4 of the expected point; on failure the message shows the
        // actual coordinates.
        QVERIFY2(QLineF(pose.centre, centre).length() < 1e-4,
                 qPrintable(QStringLiteral("%1, %2").arg(pose.centre.x()).arg(pose.centre.y())));
        // Compared through angleBetween so that headings of π and −π count as equal.
        QVERIFY2(angleBetween(pose.rotation, rotation) < 1e-4, qPrintable(QString::number(pose.rotation)));
        QCOMPARE(pose.inFront, inFront);
        // Opacity follows inFront alone: fully opaque in front, 0.45 behind.
        QCOMPARE(GlobeCarGeometry::carOpacity(pose), inFront ? 1.0 : 0.45);
    }

    // On an ellipse 0.88 of the width across and 0.55 as high, around the box's centre, in front of the
    // globe exactly on its lower half, heading the way it moves.
    void carStaysOnItsOrbit_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<double>("across");
        QTest::addColumn<double>("high");
        QTest::newRow("loader") << loaderBox << 52.8 << 29.04;
        // The height follows the width, not the box's 100: 0.88 × 200 / 2 = 88 across, and 0.55 ×
        // 88 = 48.4 high.
        QTest::newRow("wide box") << QSizeF(200, 100) << 88.0 << 48.4;
    }

    // For every lap time the normalised ellipse equation must give 1, and being in front must mean
    // lying below the middle, since screen y grows downward.
    void carStaysOnItsOrbit()
    {
        QFETCH(QSizeF, box);
        QFETCH(double, across);
        QFETCH(double, high);
        const QPointF middle(box.width() / 2, box.height() / 2);
        for (const double t : lapTimes()) {
            const auto pose = GlobeCarGeometry::carPose(t, box);
            const QPointF offset = pose.centre - middle;
            const double onEllipse = std::pow(offset.x() / across, 2) + std::pow(offset.y() / high, 2);
            QVERIFY2(std::abs(onEllipse - 1) < 1e-9, qPrintable(QString::number(t)));
            QCOMPARE(pose.inFront, offset.y() > 0);

            // A central difference over t ± 1e-6 gives the direction of travel, which the pose's
            // rotation must match.
            const double step = 1e-6;
            const QPointF travel = GlobeCarGeometry::carPose(t + step, box).centre
                                   - GlobeCarGeometry::carPose(t - step, box).centre;
            QVERIFY2(angleBetween(pose.rotation, std::atan2(travel.y(), travel.x())) < 1e-4,
                     qPrintable(QString::number(t)));
        }
    }

    // The lap is its own mirror image across the vertical through the centre, run the other way.
    void lapIsSymmetric()
    {
        // Mirroring x to 120 − x and running time backwards turns a velocity (dx, dy) into (dx,
        // −dy), hence the negated rotation: t = 0.1 gives 0.38016 and t = 0.9 gives −0.38016.
        for (const double t : lapTimes()) {
            const auto pose = GlobeCarGeometry::carPose(t, loaderBox);
            const auto mirror = GlobeCarGeometry::carPose(1 - t, loaderBox);
            QVERIFY2(std::abs(pose.centre.x() + mirror.centre.x() - 120) < 1e-9, qPrintable(QString::number(t)));
            QVERIFY2(std::abs(pose.centre.y() - mirror.centre.y()) < 1e-9, qPrintable(QString::number(t)));
            QVERIFY2(angleBetween(pose.rotation, -mirror.rotation) < 1e-9, qPrintable(QString::number(t)));
            QCOMPARE(pose.inFront, mirror.inFront);
        }
    }

    void lapEndsWhereItStarts()
    {
        // t = 1.0 must give the same pose as t = 0.0, so the lap has no seam at the wrap.
        const auto start = GlobeCarGeometry::carPose(0.0, loaderBox);
        const auto end = GlobeCarGeometry::carPose(1.0, loaderBox);
        QVERIFY(QLineF(start.centre, end.centre).length() < 1e-9);
        QVERIFY(angleBetween(start.rotation, end.rotation) < 1e-9);
        QCOMPARE(end.inFront, start.inFront);
    }

    void globeScalesWithTheBox()
    {
        // Both boxes fit a radius of 0.32 of the width: 0.32 × 120 = 38.4 and 0.32 × 200 = 64.
        QCOMPARE(GlobeCarGeometry::globeRadius(loaderBox), 38.4);
        const auto widths = GlobeCarGeometry::meridianWidths(loaderBox);
        // The three widths are 0.64, 1.36 and 0.68 of the 38.4 radius.
        QCOMPARE(widths[0], 24.576);
        QCOMPARE(widths[1], 52.224);
        QCOMPARE(widths[2], 26.112);
        QCOMPARE(GlobeCarGeometry::globeRadius(QSizeF(200, 100)), 64.0);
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
        // Starting from transparent lets the alpha at the car's centre show how opaque the painted
        // layers are there.
        image.fill(Qt::transparent);
        QPainter canvas(&image);
        painter.paint(&canvas);
        // Ending the painter flushes the drawing into the image before any pixel is read.
        canvas.end();

        // The car is sampled at its pose centre, rounded to the nearest pixel.
        const QPoint carCentre = GlobeCarGeometry::carPose(t, loaderBox).centre.toPoint();
        const QColor pixel = image.pixelColor(carCentre);
        if (solid) {
            QCOMPARE(pixel.alpha(), 255);
            // In front, the centre pixel must be exactly the car colour, with no blending.
            QCOMPARE(pixel.rgb(), QColor(0xF9, 0x73, 0x16).rgb());
        } else {
            // Behind, alpha must fall between 0.4 and 0.7, a window around the 0.45 car opacity.
            QVERIFY2(pixel.alphaF() > 0.4 && pixel.alphaF() < 0.7, qPrintable(QString::number(pixel.alphaF())));
        }
    }

    void hillOutlinesSpanTheBox_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("firstCrest");
        QTest::addColumn<QPointF>("secondCrest");
        // Each point scales with the 400 × 180 band: the back hill's (128, 90) is 0.32 of 400 and
        // 0.5 of 180, and the front hill's start (0, 144) is 0.8 of 180.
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
        // Reads an element's position from the path's flat element list as a point.
        const auto point = [&path](int index) { return QPointF(path.elementAt(index)); };

        // move, three quadratic curves (stored as cubic: three elements each), then down and across.
        QVERIFY(path.elementAt(0).isMoveTo());
        QCOMPARE(point(0), start);
        // Each quadratic is stored as a cubic of three elements (two controls, then the end), so
        // the curve ends fall at 3, 6 and 9.
        QCOMPARE(point(3), firstCrest);
        QCOMPARE(point(6), secondCrest);
        QCOMPARE(point(9), end);
        QCOMPARE(point(10), QPointF(400, 180));
        QCOMPARE(point(11), QPointF(0, 180));
        // The last element returns to the start, so the outline is closed.
        QCOMPARE(point(path.elementCount() - 1), start);
        QCOMPARE(path.boundingRect().bottom(), 180.0);
        // The fill must cover the band near the bottom and leave the sky above the crests empty.
        QVERIFY(path.contains(QPointF(200, 175)));
        QVERIFY(!path.contains(QPointF(200, 5)));
    }
};

QTEST_MAIN(PainterGeometryTest)
#include "tst_painter_geometry.moc"
