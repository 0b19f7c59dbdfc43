// From launch to the first screen: the loader, then the onboarding slides or the login screen.

#include "GuiTestCase.h"

#include <QQuickItem>
#include <QTest>

// The tests start the app without a stored session, except the last one, which stores one first.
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
        // With the flag set, the loader leads to the login screen instead of onboarding.
        GuiHarness::setPreference(QStringLiteral("onboarding_seen_v1"), true);
        // The call returns before the first screen appears, so the loader can still be inspected
        // while it shows.
        m_gui.launchWithoutWaiting(size);

        QQuickItem* message = m_gui.find(QStringLiteral("loaderMessage"));
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), QStringLiteral("En route vers Yaoundé…"));
        // The painted globe and car must exist alongside the message.
        QVERIFY(m_gui.find(QStringLiteral("globeCarPainter")));
        m_gui.screenshot(QStringLiteral("loader-%1x%2").arg(size.width()).arg(size.height()));

        // A person sees the loader from the window's first frame on.
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("loadingScreen")));
        const qint64 shown = m_gui.msSinceFirstFrame();
        // The time shown is printed when the check fails.
        QVERIFY2(shown >= 900, qPrintable(QString::number(shown)));
        // After the loader, the login screen follows.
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
        // No flag is set, so onboarding shows.
        m_gui.launch(size);
        QVERIFY(m_gui.waitFor(QStringLiteral("onboardingScreen")));
        m_gui.screenshot(QStringLiteral("onboarding-%1x%2").arg(size.width()).arg(size.height()));

        QVERIFY(m_gui.click(QStringLiteral("skipButton")));

        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        QVERIFY(!m_gui.find(QStringLiteral("onboardingScreen")));
        // The flag is stored as soon as skip is pressed.
        QCOMPARE(GuiHarness::preference(QStringLiteral("onboarding_seen_v1")).toBool(), true);
        // The login screen replaces onboarding and is not pushed on top of it.
        QCOMPARE(m_gui.stackDepth(), 1);
    }

    void nextTwiceThenStart()
    {
        // This launch uses the harness's default size.
        m_gui.launch();
        QVERIFY(m_gui.waitFor(QStringLiteral("onboardingScreen")));
        QQuickItem* next = m_gui.find(QStringLiteral("nextButton"));
        QQuickItem* slides = m_gui.find(QStringLiteral("slides"));
        QVERIFY(next && slides);

        // Each of the first two clicks slides one page width: at 400 px, contentX becomes 400 and
        // then 800.
        for (int page = 1; page <= 2; ++page) {
            QCOMPARE(next->property("text").toString(), QStringLiteral("Suivant"));
            QVERIFY(m_gui.click(next));
            QTRY_COMPARE(slides->property("contentX").toDouble(), page * slides->width());
        }
        // The third slide labels the button as the start action.
        QTRY_COMPARE(next->property("text").toString(), QStringLiteral("Commencer"));
        // The flag is not stored until the last click.
        QVERIFY(!GuiHarness::preference(QStringLiteral("onboarding_seen_v1")).toBool());

        QVERIFY(m_gui.click(next));
        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        QCOMPARE(GuiHarness::preference(QStringLiteral("onboarding_seen_v1")).toBool(), true);
    }

    void storedSessionOpensHomeDirectly()
    {
        // The account is created on the test server and yields a token, or an empty optional if
        // that fails.
        const std::optional<QString> token = GuiHarness::registerAccount(
            m_server.baseUrl(), QStringLiteral("Paul Biya"), QStringLiteral("returning@kolavia.test"),
            QStringLiteral("secret1"));
        QVERIFY(token);
        // The token is stored as a previous run would have left it.
        QVERIFY(GuiHarness::storeSession(*token));
        GuiHarness::setPreference(QStringLiteral("onboarding_seen_v1"), true);

        m_gui.launch();
        QVERIFY(m_gui.waitFor(QStringLiteral("homeScreen")));
        QVERIFY(!m_gui.find(QStringLiteral("loginScreen")));
        // Home opens alone on the stack, with no login page beneath it.
        QCOMPARE(m_gui.stackDepth(), 1);

        // Sign-out from the start-up page leaves a fresh login screen alone on the stack.
        QVERIFY(m_gui.openTab(QStringLiteral("profile")));
        QVERIFY(m_gui.click(QStringLiteral("logoutButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        // The home screen must leave the stack, not just be covered by login.
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("homeScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 1);
        // The start-up page is gone as well, so only the fresh login screen remains.
        QVERIFY(!m_gui.find(QStringLiteral("bootstrapPage")));
    }
};

QTEST_MAIN(StartupTest)
#include "tst_gui_startup.moc"
