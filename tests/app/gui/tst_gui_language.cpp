// One language at a time: every screen the app has, swept in English for any text that the string table
// holds only in its French column and for any interest or category key shown as a label; in French, the
// drawer's rows and the labels read French. PNGs of each screen in English at 400 and 1280 px.

#include "SignedInTestCase.h"
#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "models/CategoryTable.h"
#include "providers/SettingsProvider.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

namespace {

// The words that a person reads on screen now: every `text` and `placeholderText` of the visible items,
// but for the ligatures of the icon font (drawn as glyphs) and the places' tags (catalogue data, as
// their names and descriptions are, not texts of the app).
void collectTexts(QQuickItem* item, QStringList& texts)
{
    // An item that is hidden, fully transparent or named destinationTag returns before the
    // recursion, so none of its descendants are read either.
    if (!item->isVisible() || item->opacity() <= 0 || item->objectName() == QLatin1String("destinationTag"))
        return;
    const QVariant font = item->property("font");
    // Items without a font property give an invalid QVariant, so glyph is false and they are read;
    // only a font whose family is exactly "Material Icons" counts as icon glyphs.
    const bool glyph = font.canConvert<QFont>() && font.value<QFont>().family() == QLatin1String("Material Icons");
    for (const char* name : {"text", "placeholderText"}) {
        // Breaking before either property is read means an icon item adds no text, but the walk
        // below still visits its children.
        if (glyph)
            break;
        const QVariant value = item->property(name);
        // Only QString values count: an empty string, a property of another type or a property the
        // item lacks is skipped, and repeated texts are kept.
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            texts.append(value.toString());
    }
    // Children are walked in the order childItems gives, so texts come out depth first.
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collectTexts(child, texts);
}

// French entries whose English entry differs: seen in English mode, they were never translated.
QHash<QString, QString> frenchOnlyEntries()
{
    // Both tables are read whole and compared key by key.
    const QVariantHash french = AppStrings(QStringLiteral("fr")).allTexts();
    const QVariantHash english = AppStrings(QStringLiteral("en")).allTexts();
    QHash<QString, QString> entries;
    for (auto it = french.cbegin(); it != french.cend(); ++it) {
        // A French text equal to its English one, such as "Notifications", is left out so shared
        // words are never flagged. A key missing from the English table compares against an empty
        // string, so its French text is kept.
        if (it.value().toString() != english.value(it.key()).toString())
            entries.insert(it.value().toString(), it.key());
    }
    return entries;
}

// Category keys and interest keys go into one set; a key found in both is held once.
QSet<QString> vocabularyKeys()
{
    QSet<QString> keys;
    for (const QString& key : CategoryTable::keys())
        keys.insert(key);
    for (const char* key : AppConstants::interestKeys)
        keys.insert(QString::fromLatin1(key));
    return keys;
}

}   // namespace

class LanguageTest : public SignedInTestCase
{
    Q_OBJECT

    // The problems of every screen swept so far, named by screen.
    QStringList m_problems;

    // Problems are collected rather than failed at once, so one run reports every screen, and
    // verifyNoProblems fails at the end. With english false, only the key check runs.
    void sweep(const QString& screen, bool english = true)
    {
        // Built once per process on the first sweep and reused by every later row and test.
        static const QHash<QString, QString> frenchOnly = frenchOnlyEntries();
        static const QSet<QString> keys = vocabularyKeys();
        // The tree is read only after the harness reports settled pages and a drawn frame.
        m_gui.waitForPagesToSettle();
        m_gui.waitForFrame();
        QStringList texts;
        collectTexts(m_gui.window()->contentItem(), texts);
        // A failed QVERIFY2 returns only from sweep. The test is marked failed while its caller
        // goes on.
        QVERIFY2(!texts.isEmpty(), qPrintable(screen));
        for (const QString& text : std::as_const(texts)) {
            // Matching is on whole strings: a French word inside a longer text is not caught.
            if (english && frenchOnly.contains(text))
                m_problems.append(QStringLiteral("%1: \"%2\" is French (%3)").arg(screen, text, frenchOnly.value(text)));
            if (keys.contains(text))
                m_problems.append(QStringLiteral("%1: the key \"%2\" shown as a label").arg(screen, text));
        }
    }

    void screenshot(const QString& screen, QSize size)
    {
        // Only the width names the file; the row QSize(400, 800) on screen "login" gives
        // language-en-login-400.
        m_gui.screenshot(QStringLiteral("language-en-%1-%2").arg(screen).arg(size.width()));
    }

    // Opens a sheet with `opener`, sweeps it once `shown` rests, and closes it as a person does.
    void sweepSheet(const QString& opener, const QString& shown, const QString& screen, QSize size)
    {
        // Each step names the screen in its failure message, since the same helper runs for
        // several sheets.
        QVERIFY2(m_gui.click(opener), qPrintable(screen));
        QVERIFY2(m_gui.waitForRest(m_gui.waitFor(shown)), qPrintable(screen));
        sweep(screen);
        screenshot(screen, size);
        QTest::keyClick(m_gui.window(), Qt::Key_Escape);
        // Waiting until the sheet's item is gone keeps the next click from landing on a closing
        // sheet.
        QVERIFY2(m_gui.waitUntilGone(shown), qPrintable(screen));
    }

    void verifyNoProblems()
    {
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(QLatin1Char('\n'))));
    }

    // These are written before launch or openHome, so the app starts light and in English.
    static void preferEnglish()
    {
        GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("light"));
        GuiHarness::setPreference(QStringLiteral("language_code"), QStringLiteral("en"));
    }

private Q_SLOTS:
    void init()
    {
        // Cleared before the base init so problems from an earlier test or row never carry over.
        m_problems.clear();
        SignedInTestCase::init();
    }

    void signedOutScreensReadEnglish_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone 400") << QSize(400, 800);
        QTest::newRow("desktop 1280") << QSize(1280, 900);
    }

    void signedOutScreensReadEnglish()
    {
        QFETCH(QSize, size);
        // The device is reset and the preferences written before launch, and the onboarding screen
        // is then expected within 15 s.
        GuiHarness::resetDevice();
        preferEnglish();
        m_gui.launch(size);
        QVERIFY(m_gui.waitFor(QStringLiteral("onboardingScreen"), 15000));
        sweep(QStringLiteral("onboarding"));
        QCOMPARE(m_gui.textOf(QStringLiteral("skipButton")), QStringLiteral("Skip"));
        screenshot(QStringLiteral("onboarding"), size);

        QVERIFY(m_gui.click(QStringLiteral("skipButton")));
        QVERIFY(m_gui.waitForRest(m_gui.waitFor(QStringLiteral("glassCard"))));
        sweep(QStringLiteral("login"));
        screenshot(QStringLiteral("login"), size);

        QVERIFY(m_gui.click(QStringLiteral("createAccountButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("registerScreen")));
        QVERIFY(m_gui.waitForRest(m_gui.waitFor(QStringLiteral("interest_food"))));
        // Each chip is scrolled into view before its click, because at 400 px it may lie below the
        // fold.
        for (const char* key : {"interest_food", "interest_nightlife"}) {
            QQuickItem* chip = m_gui.find(QLatin1String(key));
            m_gui.scrollIntoView(chip);
            QVERIFY2(m_gui.click(chip), key);
        }
        // Selected chips must still read as English words, not as their interest keys.
        QCOMPARE(m_gui.textOf(QStringLiteral("interest_food")), QStringLiteral("Food"));
        QCOMPARE(m_gui.textOf(QStringLiteral("interest_nightlife")), QStringLiteral("Nightlife"));
        sweep(QStringLiteral("register"));
        screenshot(QStringLiteral("register"), size);
        verifyNoProblems();
    }

    // Reuses the same two window sizes as the signed-out test.
    void signedInScreensReadEnglish_data() { signedOutScreensReadEnglish_data(); }

    void signedInScreensReadEnglish()
    {
        QFETCH(QSize, size);
        preferEnglish();
        QVERIFY(m_gui.openHome(size, false));
        sweep(QStringLiteral("explore"));
        QCOMPARE(m_gui.textOf(QStringLiteral("categoryChip_museum")), QStringLiteral("Museums"));
        screenshot(QStringLiteral("explore"), size);

        sweepSheet(QStringLiteral("filtersButton"), QStringLiteral("filtersApply"), QStringLiteral("filters"), size);
        sweepSheet(QStringLiteral("appMenuButton"), QStringLiteral("menuLanguage"), QStringLiteral("app-menu"), size);
        // A failure inside sweepSheet returns only from that helper, so this check stops the test
        // before it taps through a sheet that may still be open.
        if (QTest::currentTestFailed())
            return;

        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QVERIFY(m_gui.waitForRest(m_gui.waitFor(QStringLiteral("appDrawer"))));
        sweep(QStringLiteral("drawer"));
        screenshot(QStringLiteral("drawer"), size);
        QVERIFY(m_gui.click(QStringLiteral("drawer_favorites")));
        QVERIFY(m_gui.waitFor(QStringLiteral("favoritesScreen")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("appDrawer")));
        // The problem reports name this screen "favourites" while its PNG is named "favorites".
        sweep(QStringLiteral("favourites"));
        screenshot(QStringLiteral("favorites"), size);
        QTest::keyClick(m_gui.window(), Qt::Key_Escape);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("favoritesScreen")));

        // The loop ends on the profile tab, from which settingsButton is clicked below.
        for (const char* tab : {"forYou", "trips", "chat", "profile"}) {
            QVERIFY2(m_gui.openTab(QLatin1String(tab)), tab);
            QTRY_VERIFY(m_gui.find(QStringLiteral("tabHeaderTitle")));
            // For You is swept only once a destination card exists in either its phone or desktop
            // form.
            if (QLatin1String(tab) == QLatin1String("forYou"))
                QTRY_VERIFY(m_gui.find(QStringLiteral("destinationCard")) || m_gui.find(QStringLiteral("desktopDestCard")));
            sweep(QLatin1String(tab));
            screenshot(QLatin1String(tab), size);
        }

        QVERIFY(m_gui.click(QStringLiteral("settingsButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("settingsScreen")));
        sweep(QStringLiteral("settings"));
        screenshot(QStringLiteral("settings"), size);
        QVERIFY(m_gui.click(QStringLiteral("aboutRow")));
        QVERIFY(m_gui.waitFor(QStringLiteral("aboutScreen")));
        sweep(QStringLiteral("about"));
        screenshot(QStringLiteral("about"), size);
        verifyNoProblems();
    }

    void drawerAndLabelsReadFrench()
    {
        // No English preference is set here, and every label below is expected in French.
        QVERIFY(m_gui.openHome({400, 800}));
        QCOMPARE(m_gui.textOf(QStringLiteral("categoryChip_museum")), QStringLiteral("Musées"));
        QVERIFY(m_gui.click(QStringLiteral("tabHeaderMenu")));
        QVERIFY(m_gui.waitForRest(m_gui.waitFor(QStringLiteral("appDrawer"))));
        QCOMPARE(m_gui.textOf(QStringLiteral("drawer_suggest")), QStringLiteral("Suggérer une destination"));
        QCOMPARE(m_gui.textOf(QStringLiteral("drawer_favorites")), QStringLiteral("Favoris"));
        QCOMPARE(m_gui.textOf(QStringLiteral("drawer_notifications")), QStringLiteral("Notifications"));
        QCOMPARE(m_gui.textOf(QStringLiteral("drawer_map")), QStringLiteral("Carte"));
        // With english false, French texts are allowed, but keys shown as labels are still
        // reported.
        sweep(QStringLiteral("drawer in French"), false);
        m_gui.screenshot(QStringLiteral("language-fr-drawer-400"));
        verifyNoProblems();
    }

    // The backend writes the reasons in the language asked for: a change of language asks again.
    void recommendationReasonsFollowTheLanguage()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(m_gui.openTab(QStringLiteral("forYou")));
        // Each call collects the tree afresh, so the retrying checks below see texts that arrive
        // later.
        const auto shows = [this](const QString& text) {
            QStringList texts;
            collectTexts(m_gui.window()->contentItem(), texts);
            return texts.contains(text);
        };
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("Très apprécié des Yaoundéens")), 10000);
        // The language is changed through the settings provider while the tab stays open.
        m_gui.settings()->setLanguage(QStringLiteral("en"));
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("Loved by the people of Yaoundé")), 10000);
        // The English reason must replace the French one, not sit beside it.
        QVERIFY(!shows(QStringLiteral("Très apprécié des Yaoundéens")));
        m_gui.screenshot(QStringLiteral("language-en-reasons-400"));
    }

    // Places in English: the explore cards show the English description, best time and tag labels once
    // the language changes, and French again after it.
    void placesFollowTheLanguage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("400") << QSize(400, 800);
        QTest::newRow("1280") << QSize(1280, 900);
    }

    void placesFollowTheLanguage()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        // Searching by name brings the place's card onto the explore screen before its texts are
        // read.
        QVERIFY(m_gui.type(QStringLiteral("searchField"), QStringLiteral("Reunification")));
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        const auto shows = [this](const QString& text) {
            QStringList texts;
            collectTexts(m_gui.window()->contentItem(), texts);
            return texts.contains(text);
        };
        // The French best-time text proves the card is shown before the language changes.
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("En journée")), 10000);
        m_gui.settings()->setLanguage(QStringLiteral("en"));
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("During the day")), 10000);
        QVERIFY(!shows(QStringLiteral("En journée")));
        // The phone cards show the tags, by their English labels (words a sweep of keys would take
        // for interest keys, so they are read here).
        if (size.width() < 760) {
            // collectTexts skips destinationTag items, so the tags are read through the harness's
            // visibleTexts instead. Only rows narrower than 760 px check them.
            QTRY_VERIFY(m_gui.visibleTexts().contains(QStringLiteral("history")));
            QVERIFY(!m_gui.visibleTexts().contains(QStringLiteral("histoire")));
        }
        m_gui.screenshot(QStringLiteral("language-en-places-%1").arg(size.width()));
        // Switching back must bring the French text back, so the change works both ways.
        m_gui.settings()->setLanguage(QStringLiteral("fr"));
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("En journée")), 10000);
    }
};

// Runs every private slot in order, with init before each test.
QTEST_MAIN(LanguageTest)
#include "tst_gui_language.moc"
