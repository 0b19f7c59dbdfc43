// The app window as desktop applications keep theirs: a first size that suits the screen, then the size,
// position and maximised state of the last run; the harness's own sizes still win in tests.

#include "GuiTestCase.h"
#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>


namespace {

const QString geometryKey = QStringLiteral("window/geometry");
const QString maximizedKey = QStringLiteral("window/maximized");

}   // namespace

class WindowTest : public GuiTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        closeWindow();
        GuiTestCase::cleanup();
    }

    void firstRunOpensAtASizeThatSuitsTheScreen()
    {
        GuiHarness::setPreference(QStringLiteral("onboarding_seen_v1"), true);
        openWindow();
        const QRect expected = WindowPlacement::firstGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        QTRY_COMPARE(m_window->geometry(), expected);
        // The test display is a desktop screen: the login screen shows its wide layout.
        QVERIFY(m_window->width() >= 900);
        QTRY_VERIFY_WITH_TIMEOUT(GuiHarness::findVisible(m_window->contentItem(), QStringLiteral("largeBrandPanel")), 15000);
        QVERIFY(m_gui.waitForRest(m_gui.find(QStringLiteral("glassCard"))));   // the login screen's entrance
        m_gui.screenshot(QStringLiteral("window-first-run"));
    }

    void sizeAndPositionComeBack()
    {
        const QRect chosen(150, 120, 900, 700);
        openWindow();
        m_window->setGeometry(chosen);
        QTRY_COMPARE(m_window->geometry(), chosen);
        closeWindow();
        QCOMPARE(GuiHarness::preference(geometryKey).toRect(), chosen);
        QCOMPARE(GuiHarness::preference(maximizedKey).toBool(), false);

        openWindow();
        QTRY_COMPARE(m_window->geometry(), chosen);
    }

    void aChangeIsKeptWithoutClosing()
    {
        const QRect chosen(60, 40, 1000, 720);
        openWindow();
        m_window->setGeometry(chosen);
        QTRY_COMPARE(GuiHarness::preference(geometryKey).toRect(), chosen);
    }

    void maximisedStateComesBackAndRemembersTheNormalPlace()
    {
        const QRect normal(200, 100, 800, 600);
        openWindow();
        m_window->setGeometry(normal);
        QTRY_COMPARE(m_window->geometry(), normal);
        // The place is taken once the window has rested; a busy machine may take longer than the rest itself.
        QTRY_COMPARE(GuiHarness::preference(geometryKey).toRect(), normal);
        m_window->showMaximized();
        QTRY_VERIFY(m_window->windowStates() & Qt::WindowMaximized);
        closeWindow();
        QCOMPARE(GuiHarness::preference(maximizedKey).toBool(), true);
        QCOMPARE(GuiHarness::preference(geometryKey).toRect(), normal);

        openWindow();
        QVERIFY(m_window->windowStates() & Qt::WindowMaximized);
        m_window->showNormal();
        QTRY_COMPARE(m_window->geometry(), normal);
    }

    void aPlaceOffEveryScreenIsCentred()
    {
        GuiHarness::setPreference(geometryKey, QRect(-5000, -5000, 800, 600));
        openWindow();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_COMPARE(m_window->size(), QSize(800, 600));
        QCOMPARE(m_window->geometry().center(), available.center());
    }

    void malformedStoredPlaceOpensAsAFirstRun()
    {
        GuiHarness::setPreference(geometryKey, QStringLiteral("not a rectangle"));
        GuiHarness::setPreference(maximizedKey, true);
        openWindow();
        const QRect expected = WindowPlacement::firstGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        QTRY_COMPARE(m_window->geometry(), expected);
        QVERIFY(!(m_window->windowStates() & Qt::WindowMaximized));
    }

    // Tests ask for fixed sizes after the window loads; a remembered place must never undo them.
    void theHarnessSizeWinsOverTheRememberedOne()
    {
        GuiHarness::setPreference(geometryKey, QRect(100, 100, 1000, 700));
        m_gui.launch({400, 800});
        QVERIFY(m_gui.window());
        QTest::qWait(700);
        QCOMPARE(m_gui.window()->size(), QSize(400, 800));
    }

private:
    // Launches the app as a person does: no size asked for.
    void openWindow()
    {
        m_gui.launchAtOwnSize();
        m_window = m_gui.window();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void closeWindow()
    {
        m_gui.close();
        m_window = nullptr;
    }

    QQuickWindow* m_window = nullptr;
};

QTEST_MAIN(WindowTest)
#include "tst_gui_window.moc"
