// The settings screen and the about screen, reached from the home page of a signed-in user.

#include "SignedInTestCase.h"
#include "providers/SettingsProvider.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Each test starts on the settings screen at phone size, reached through the profile tab.
class SettingsScreensTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // This runs before every test, after the base class's own setup.
    void init()
    {
        SignedInTestCase::init();
        // If the base setup failed, the navigation steps are skipped so no second failure hides
        // the first.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.openTab(QStringLiteral("profile")));
        QVERIFY(m_gui.click(QStringLiteral("settingsButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("settingsScreen")));
        // A depth of 2 means home with settings pushed on top.
        QTRY_COMPARE(m_gui.stackDepth(), 2);
    }

    void choosingEnglishRetitlesAtOnce()
    {
        // French is the starting language.
        QCOMPARE(title(), QStringLiteral("Paramètres"));
        m_gui.screenshot(QStringLiteral("settings-fr-light"));

        QVERIFY(m_gui.click(QStringLiteral("segment_en")));
        QCOMPARE(title(), QStringLiteral("Settings"));
        // The choice is stored in the settings provider, not only shown on screen.
        QCOMPARE(m_gui.settings()->languageCode(), QStringLiteral("en"));
        m_gui.screenshot(QStringLiteral("settings-en-light"));

        // Choosing the selected segment again changes nothing.
        QVERIFY(m_gui.click(QStringLiteral("segment_en")));
        // The language stays "en" after the second click.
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
        // It clicks only when the row's language differs from the current one, so the French row
        // starts from the default.
        if (language != m_gui.settings()->languageCode())
            QVERIFY(m_gui.click(QStringLiteral("segment_") + language));

        QQuickItem* page = m_gui.find(QStringLiteral("settingsScreen"));
        // The lambda reads the colour again on each call, so QTRY_COMPARE can poll it while it
        // changes.
        const auto background = [page] {
            return page->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        };
        // This is the light background before the switch.
        QCOMPARE(background(), QColor(0xF7, 0xF9, 0xF6));

        QVERIFY(m_gui.click(QStringLiteral("segment_dark")));
        QCOMPARE(m_gui.settings()->themeMode(), QStringLiteral("dark"));
        QCOMPARE(m_gui.theme()->property("dark").toBool(), true);
        // The background may change over time, so the test waits up to 1000 ms for the dark
        // colour.
        QTRY_COMPARE_WITH_TIMEOUT(background(), QColor(0x0B, 0x1B, 0x12), 1000);
        // The window's own colour must follow too, so no light edge shows around the page.
        QCOMPARE(m_gui.window()->color(), QColor(0x0B, 0x1B, 0x12));
        // What shows: the page's bottom left corner, below its last row.
        QCOMPARE(m_gui.pixelAt(page, QPointF(2, page->height() - 2)), QColor(0x0B, 0x1B, 0x12));
        // For example, "settings-en-dark".
        m_gui.screenshot(QStringLiteral("settings-%1-dark").arg(language));

        QVERIFY(m_gui.click(QStringLiteral("segment_light")));
        // Switching back restores the light colour within the same timeout.
        QTRY_COMPARE_WITH_TIMEOUT(background(), QColor(0xF7, 0xF9, 0xF6), 1000);
    }

    void aboutOpensAndBackReturns()
    {
        QVERIFY(m_gui.click(QStringLiteral("aboutRow")));
        QVERIFY(m_gui.waitFor(QStringLiteral("aboutScreen")));
        // A depth of 3 means home, settings and about.
        QTRY_COMPARE(m_gui.stackDepth(), 3);
        QCOMPARE(m_gui.find(QStringLiteral("aboutVersion"))->property("text").toString(), QStringLiteral("v1.0.0"));
        m_gui.screenshot(QStringLiteral("about"));
        QQuickItem* website = m_gui.find(QStringLiteral("websiteLink"));
        QVERIFY(website);
        QCOMPARE(website->property("text").toString(), QStringLiteral("Site web"));
        QCOMPARE(m_gui.find(QStringLiteral("communityLink"))->property("text").toString(),
                 QStringLiteral("Rejoindre la communauté WhatsApp"));
        // The website link is scrolled into view so the second screenshot shows the links.
        m_gui.scrollIntoView(website);
        m_gui.screenshot(QStringLiteral("about-links"));

        // Escape acts as the back action and closes the about page.
        QTest::keyClick(m_gui.window(), Qt::Key_Escape);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("aboutScreen")));
        // Back on settings, the stack holds two pages again.
        QTRY_COMPARE(m_gui.stackDepth(), 2);
        QVERIFY(m_gui.find(QStringLiteral("settingsScreen")));
    }

private:
    // The search is limited to the settings screen, so a title bar from another page is not read.
    // It returns an empty string when none is found, and the comparison then fails.
    QString title() const
    {
        QQuickItem* label = m_gui.find(QStringLiteral("titleBarTitle"), m_gui.find(QStringLiteral("settingsScreen")));
        return label ? label->property("text").toString() : QString();
    }
};

QTEST_MAIN(SettingsScreensTest)
#include "tst_gui_settings.moc"
