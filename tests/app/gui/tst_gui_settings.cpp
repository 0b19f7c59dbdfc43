// The settings screen and the about screen, reached from the home page of a signed-in user.

#include "GuiTestCase.h"
#include "providers/SettingsProvider.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

class SettingsScreensTest : public GuiTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        GuiTestCase::initTestCase();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(GuiHarness::createAccount(m_server.baseUrl(), QStringLiteral("Awa Mballa"), kEmail, kPassword));
    }

    void init()
    {
        GuiTestCase::init();
        QVERIFY(m_gui.launchOnLogin());
        QVERIFY(m_gui.signIn(kEmail, kPassword));
        m_gui.openTab(QStringLiteral("profile"));
        m_gui.click(m_gui.find(QStringLiteral("settingsButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("settingsScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 2);
    }

    void choosingEnglishRetitlesAtOnce()
    {
        QCOMPARE(title(), QStringLiteral("Paramètres"));
        QVERIFY(m_gui.screenshot(QStringLiteral("settings-fr-light")));

        m_gui.click(m_gui.find(QStringLiteral("segment_en")));
        QCOMPARE(title(), QStringLiteral("Settings"));
        QCOMPARE(m_gui.settings()->languageCode(), QStringLiteral("en"));
        QVERIFY(m_gui.screenshot(QStringLiteral("settings-en-light")));

        // Choosing the selected segment again changes nothing.
        m_gui.click(m_gui.find(QStringLiteral("segment_en")));
        QCOMPARE(m_gui.settings()->languageCode(), QStringLiteral("en"));
    }

    void choosingDarkRestylesAtOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << QStringLiteral("fr");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void choosingDarkRestylesAtOnce()
    {
        QFETCH(QString, language);
        if (language != m_gui.settings()->languageCode())
            m_gui.click(m_gui.find(QStringLiteral("segment_") + language));

        QQuickItem* page = m_gui.find(QStringLiteral("settingsScreen"));
        const auto background = [page] {
            return page->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        };
        QCOMPARE(background(), QColor(0xF7, 0xF9, 0xF6));

        m_gui.click(m_gui.find(QStringLiteral("segment_dark")));
        QCOMPARE(m_gui.settings()->themeMode(), QStringLiteral("dark"));
        QCOMPARE(m_gui.theme()->property("dark").toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(background(), QColor(0x0B, 0x1B, 0x12), 1000);
        QCOMPARE(m_gui.window()->color(), QColor(0x0B, 0x1B, 0x12));
        QVERIFY(m_gui.screenshot(QStringLiteral("settings-%1-dark").arg(language)));

        m_gui.click(m_gui.find(QStringLiteral("segment_light")));
        QTRY_COMPARE_WITH_TIMEOUT(background(), QColor(0xF7, 0xF9, 0xF6), 1000);
    }

    void aboutOpensAndBackReturns()
    {
        m_gui.click(m_gui.find(QStringLiteral("aboutRow")));
        QVERIFY(m_gui.waitFor(QStringLiteral("aboutScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 3);
        QCOMPARE(m_gui.find(QStringLiteral("aboutVersion"))->property("text").toString(), QStringLiteral("v1.0.0"));
        QTest::qWait(400);
        QVERIFY(m_gui.screenshot(QStringLiteral("about")));
        QQuickItem* website = m_gui.find(QStringLiteral("websiteLink"));
        QVERIFY(website);
        QCOMPARE(website->property("text").toString(), QStringLiteral("Site web"));
        QCOMPARE(m_gui.find(QStringLiteral("communityLink"))->property("text").toString(),
                 QStringLiteral("Rejoindre la communauté WhatsApp"));
        m_gui.scrollIntoView(website);
        QVERIFY(m_gui.screenshot(QStringLiteral("about-links")));

        QTest::keyClick(m_gui.window(), Qt::Key_Escape);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("aboutScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 2);
        QVERIFY(m_gui.find(QStringLiteral("settingsScreen")));
    }

private:
    QString title() const
    {
        QQuickItem* label = m_gui.find(QStringLiteral("titleBarTitle"), m_gui.find(QStringLiteral("settingsScreen")));
        return label ? label->property("text").toString() : QString();
    }

    static inline const QString kEmail = QStringLiteral("settings@kolavia.test");
    static inline const QString kPassword = QStringLiteral("secret1");
};

QTEST_MAIN(SettingsScreensTest)
#include "tst_gui_settings.moc"
