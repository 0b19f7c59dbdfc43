// From launch to the first screen: the loader, then the onboarding slides or the login screen.

#include "GuiTestCase.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>

class StartupTest : public GuiTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void loaderStaysAtLeast900ms_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(400, 800);
        QTest::newRow("desktop") << QSize(1280, 800);
    }

    void loaderStaysAtLeast900ms()
    {
        QFETCH(QSize, size);
        GuiHarness::setPreference(QStringLiteral("onboarding_seen_v1"), true);
        QElapsedTimer clock;
        clock.start();
        m_gui.launch(size);

        QQuickItem* message = m_gui.find(QStringLiteral("loaderMessage"));
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), QStringLiteral("En route vers Yaoundé…"));
        QVERIFY(m_gui.find(QStringLiteral("globeCarPainter")));
        QVERIFY(m_gui.screenshot(QStringLiteral("loader-%1x%2").arg(size.width()).arg(size.height())));

        QVERIFY(m_gui.waitUntilGone(QStringLiteral("loadingScreen")));
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
    }

    void skipStoresTheFlagAndShowsLogin_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(400, 800);
        QTest::newRow("desktop") << QSize(1280, 800);
    }

    void skipStoresTheFlagAndShowsLogin()
    {
        QFETCH(QSize, size);
        m_gui.launch(size);
        QVERIFY(m_gui.waitFor(QStringLiteral("onboardingScreen")));
        QTest::qWait(300);
        QVERIFY(m_gui.screenshot(QStringLiteral("onboarding-%1x%2").arg(size.width()).arg(size.height())));

        m_gui.click(m_gui.find(QStringLiteral("skipButton")));

        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        QVERIFY(!m_gui.find(QStringLiteral("onboardingScreen")));
        QCOMPARE(GuiHarness::preference(QStringLiteral("onboarding_seen_v1")).toBool(), true);
        QCOMPARE(m_gui.stackDepth(), 1);
    }

    void nextTwiceThenStart()
    {
        m_gui.launch();
        QVERIFY(m_gui.waitFor(QStringLiteral("onboardingScreen")));
        QQuickItem* next = m_gui.find(QStringLiteral("nextButton"));
        QQuickItem* slides = m_gui.find(QStringLiteral("slides"));
        QVERIFY(next && slides);

        for (int page = 1; page <= 2; ++page) {
            QCOMPARE(next->property("text").toString(), QStringLiteral("Suivant"));
            m_gui.click(next);
            QTRY_COMPARE(slides->property("contentX").toDouble(), page * slides->width());
        }
        QTRY_COMPARE(next->property("text").toString(), QStringLiteral("Commencer"));
        QVERIFY(!GuiHarness::preference(QStringLiteral("onboarding_seen_v1")).toBool());

        m_gui.click(next);
        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        QCOMPARE(GuiHarness::preference(QStringLiteral("onboarding_seen_v1")).toBool(), true);
    }

    void storedSessionOpensHomeDirectly()
    {
        const QString email = QStringLiteral("returning@kolavia.test");
        const QString password = QStringLiteral("secret1");
        QVERIFY(GuiHarness::createAccount(m_server.baseUrl(), QStringLiteral("Paul Biya"), email, password));
        QVERIFY(m_gui.launchOnLogin());
        QVERIFY(m_gui.signIn(email, password));
        m_gui.close();

        m_gui.launch();
        QVERIFY(m_gui.waitFor(QStringLiteral("homeScreen")));
        QVERIFY(!m_gui.find(QStringLiteral("loginScreen")));
        QCOMPARE(m_gui.stackDepth(), 1);

        // Sign-out from the start-up page leaves a fresh login screen alone on the stack.
        m_gui.openTab(QStringLiteral("profile"));
        m_gui.click(m_gui.find(QStringLiteral("logoutButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("homeScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 1);
        QVERIFY(!m_gui.find(QStringLiteral("bootstrapPage")));
    }
};

QTEST_MAIN(StartupTest)
#include "tst_gui_startup.moc"
