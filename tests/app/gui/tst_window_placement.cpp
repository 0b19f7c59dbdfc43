// Where the app window opens: the first size from the screen, and a saved place checked against the
// screens connected now.

#include "core/WindowPlacement.h"

#include <QTest>

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Desktop rows fit 1280 × 860 shrunk to at most 90 % of the free area. Phone rows fit 400 ×
    // 800 under the same cap, and 900 px of free width is the dividing line.
    void firstGeometrySuitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        // Full HD: 1280 × 860 fits under both 90 % limits and sits (1920 − 1280)/2 = 320 and (1080
        // − 860)/2 = 110 in.
        QTest::addColumn<QRect>("expected");
        // Desktop screens get the dashboard, at most 90 % of the free area, centred in it.
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QRect(320, 110, 1280, 860);
        // 873 × 0.9 = 785.7 is kept as 785, and the 88 spare pixels split 44 below the panel's 27,
        // giving y = 71.
        QTest::newRow("1280x900 with a top panel") << QRect(0, 27, 1280, 873) << QRect(64, 71, 1152, 785);
        // 1366 × 0.9 = 1229.4 and 768 × 0.9 = 691.2 are kept as 1229 × 691, and the odd spare
        // pixels leave 68 and 38 on the left and top.
        QTest::newRow("laptop 1366x768") << QRect(0, 0, 1366, 768) << QRect(68, 38, 1229, 691);
        QTest::newRow("second screen right of the first") << QRect(1920, 0, 2560, 1440)
                                                          << QRect(2560, 290, 1280, 860);
        // At exactly 900 wide the desktop size applies, capped to 810 wide. One pixel less
        // switches to 400 × 800, which leaves 499 spare pixels and sits 250 in.
        QTest::newRow("exactly 900 wide: still a desktop") << QRect(0, 0, 900, 1000) << QRect(45, 70, 810, 860);
        // Small screens get the phone layout.
        QTest::newRow("899 wide: a small screen") << QRect(0, 0, 899, 1000) << QRect(250, 100, 400, 800);
        QTest::newRow("small tablet 800x600") << QRect(0, 0, 800, 600) << QRect(200, 30, 400, 540);
        // Both sides are capped: 0.9 × 360 = 324 and 0.9 × 740 = 666.
        QTest::newRow("phone 360x740") << QRect(0, 0, 360, 740) << QRect(18, 37, 324, 666);
    }

    void firstGeometrySuitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect chosen = WindowPlacement::firstGeometry(available);
        QCOMPARE(chosen, expected);
        // Whatever the rule, the result must lie inside the free area.
        QVERIFY(available.contains(chosen));
    }

    // A saved place is kept as it is, shrunk to its screen, or centred on the primary. An empty
    // rect comes back when nothing usable was saved.
    void savedPlaceIsCheckedAgainstTheScreens_data()
    {
        const QList<QRect> oneScreen{QRect(0, 0, 1920, 1080)};
        const QList<QRect> twoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("nothing saved") << QRect() << oneScreen << QRect();
        QTest::newRow("malformed size") << QRect(10, 10, -5, 400) << oneScreen << QRect();
        QTest::newRow("on the screen") << QRect(100, 50, 1000, 700) << oneScreen << QRect(100, 50, 1000, 700);
        QTest::newRow("partly off the right edge, title bar on the screen")
            << QRect(1300, 100, 800, 600) << oneScreen << QRect(1300, 100, 800, 600);
        // Centring on the 1920 × 1080 primary gives (1920 − 800)/2 = 560 and (1080 − 600)/2 = 240.
        QTest::newRow("title bar off the right edge") << QRect(1850, 100, 800, 600) << oneScreen
                                                      << QRect(560, 240, 800, 600);
        QTest::newRow("on the second screen") << QRect(2000, 100, 800, 600) << twoScreens
                                              << QRect(2000, 100, 800, 600);
        QTest::newRow("second screen unplugged: centred on the primary")
            << QRect(2000, 100, 800, 600) << oneScreen << QRect(560, 240, 800, 600);
        QTest::newRow("title bar above the screen") << QRect(100, -200, 800, 600) << oneScreen
                                                    << QRect(560, 240, 800, 600);
        // The window is shrunk to the 1280 × 1024 second screen and placed at that screen's
        // corner.
        QTest::newRow("larger than the screen it is on") << QRect(1920, 0, 1600, 1200) << twoScreens
                                                         << QRect(1920, 0, 1280, 1024);
        QTest::newRow("larger than the primary it moves to") << QRect(4000, 0, 2400, 1400) << oneScreen
                                                             << QRect(0, 0, 1920, 1080);
    }

    void savedPlaceIsCheckedAgainstTheScreens()
    {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        // The first listed screen serves as the primary.
        QCOMPARE(WindowPlacement::restoredGeometry(saved, screens, screens.first()), expected);
    }
};

// No application object is created; the placement functions work on rectangles alone.
QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
