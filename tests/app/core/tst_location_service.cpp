// Distances, bearings, the distance text, and the device position from NMEA logs: one with a fix, one
// that never gives a fix, and sources that cannot be opened. The time limit runs on a clock the tests move.
#include "CoreTest.h"
#include "ManualClock.h"

#include "services/LocationService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// A position request run on a clock of the test's own, watched as it goes.
struct PositionRequest
{
    bool finished = false;
    std::optional<QGeoCoordinate> position;

    QCoro::Task<> run(WaitClock& clock)
    {
        position = co_await LocationService::getCurrentPosition(clock);
        finished = true;
    }
};

// A log whose sentences never give a fix: a bad checksum, bytes that are no sentence, a fix-less GGA.
void writeLogWithoutAFix(const QString& path)
{
    QFile log(path);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("$GPRMC,120000.00,A,0352.0020,N,01131.0020,E,0.0,0.0,161226,,,A*00\r\n"
              "\xff\xfe not a sentence\r\n$GPGGA,,,,,,0,,,,,,,,*66\r\n");
}

}   // namespace

class TestLocationService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest marks its processes so that Qt Positioning hides the plugins that reach real devices; the
    // NMEA reader is wanted here, on a log file.
    void initTestCase()
    {
        qunsetenv("QT_QTESTLIB_RUNNING");
    }

    void haversineKm_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lng1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lng2");
        QTest::addColumn<double>("km");
        QTest::newRow("same point") << 3.848 << 11.5021 << 3.848 << 11.5021 << 0.0;
        QTest::newRow("0.01 degree east in Yaoundé") << 3.848 << 11.5021 << 3.848 << 11.5121 << 1.109;
        QTest::newRow("one degree of latitude") << 0.0 << 0.0 << 1.0 << 0.0 << 111.195;
        QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0 << 20015.087;
        QTest::newRow("symmetric") << 3.848 << 11.5121 << 3.848 << 11.5021 << 1.109;
    }

    void haversineKm()
    {
        QFETCH(double, lat1);
        QFETCH(double, lng1);
        QFETCH(double, lat2);
        QFETCH(double, lng2);
        QFETCH(double, km);
        QVERIFY2(std::abs(LocationService::haversineKm(lat1, lng1, lat2, lng2) - km) < 0.001,
                 qPrintable(QString::number(LocationService::haversineKm(lat1, lng1, lat2, lng2), 'f', 6)));
    }

    void bearingBetween_data()
    {
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lng2");
        QTest::addColumn<double>("bearing");
        QTest::newRow("north") << 4.0 << 11.5 << 0.0;
        QTest::newRow("east") << 3.848 << 11.6 << 90.0;
        QTest::newRow("south") << 3.0 << 11.5 << 180.0;
        QTest::newRow("west is 270, never -90") << 3.848 << 11.4 << 270.0;
    }

    void bearingBetween()
    {
        QFETCH(double, lat2);
        QFETCH(double, lng2);
        QFETCH(double, bearing);
        const double lat1 = lat2 == 3.848 ? 3.848 : 3.5;
        const double actual = LocationService::bearingBetween(lat1, 11.5, lat2, lng2);
        QVERIFY(actual >= 0 && actual < 360);
        // East and west along a parallel are not exactly 90/270 away from the equator.
        QVERIFY2(std::abs(actual - bearing) < 0.01, qPrintable(QString::number(actual, 'f', 6)));
    }

    void bearingIsAlwaysBelow360()
    {
        // A hair west of due north must not round up to 360.
        const double bearing = LocationService::bearingBetween(0, 0, 10, -1e-15);
        QVERIFY2(bearing >= 0 && bearing < 360, qPrintable(QString::number(bearing, 'f', 17)));
    }

    void formatKm_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0 m");
        QTest::newRow("quarter") << 0.25 << QStringLiteral("250 m");
        QTest::newRow("half metre rounds away from zero") << 0.8505 << QStringLiteral("851 m");
        QTest::newRow("just under 1 km") << 0.9996 << QStringLiteral("1000 m");
        QTest::newRow("one") << 1.0 << QStringLiteral("1.0 km");
        QTest::newRow("one decimal") << 12.34 << QStringLiteral("12.3 km");
        QTest::newRow("slider minimum") << 0.5 << QStringLiteral("500 m");
        QTest::newRow("slider default") << 5.0 << QStringLiteral("5.0 km");
    }

    void formatKm()
    {
        QFETCH(double, km);
        QFETCH(QString, text);
        QCOMPARE(LocationService::formatKm(km), text);
    }

    void cleanup()
    {
        qunsetenv(kNmeaSource);
    }

    // Sources that cannot be opened give none without the clock moving, long before a source's own limit.
    void unopenableSourceGivesNoneAtOnce_data()
    {
        QTest::addColumn<QByteArray>("nmeaSource");
        QTest::newRow("missing log") << QByteArray("/nonexistent/kolavia/trip.nmea");
        QTest::newRow("folder instead of a log") << QFile::encodeName(QDir::tempPath());
    }

    void unopenableSourceGivesNoneAtOnce()
    {
        QFETCH(QByteArray, nmeaSource);
        qputenv(kNmeaSource, nmeaSource);
        ManualClock clock;
        PositionRequest request;
        QCoro::Task<> running = request.run(clock);
        QTRY_VERIFY(request.finished);
        QVERIFY(!request.position);
    }

    void nmeaLogGivesItsFix()
    {
        const QString log = QFINDTESTDATA("data/yaounde-centre.nmea");
        QVERIFY(!log.isEmpty());
        qputenv(kNmeaSource, QFile::encodeName(log));
        const std::optional<QGeoCoordinate> position = CoreTest::await(LocationService::getCurrentPosition());
        QVERIFY(position);
        // 03°52.0020' N, 011°31.0020' E
        QVERIFY2(std::abs(position->latitude() - 3.8667) < 1e-6, qPrintable(QString::number(position->latitude(), 'f', 7)));
        QVERIFY2(std::abs(position->longitude() - 11.5167) < 1e-6, qPrintable(QString::number(position->longitude(), 'f', 7)));
    }

    // A source that never answers is given 8 s, and 1 s more for a source that ignores its own limit:
    // nothing before, none after.
    void sourceWithoutAFixGivesNoneAtTheLimit()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("broken.nmea"));
        writeLogWithoutAFix(log);
        qputenv(kNmeaSource, QFile::encodeName(log));
        ManualClock clock;
        PositionRequest request;
        QCoro::Task<> running = request.run(clock);
        QCOMPARE(clock.pendingDelays(), QList<qint64>{9000});
        QTest::qWait(100);
        clock.advance(8999ms);
        QTest::qWait(20);
        QVERIFY(!request.finished);
        clock.advance(1ms);
        QTRY_VERIFY(request.finished);
        QVERIFY(!request.position);
    }

private:
    static constexpr char kNmeaSource[] = "KOLAVIA_NMEA_SOURCE";
};

QTEST_GUILESS_MAIN(TestLocationService)
#include "tst_location_service.moc"
