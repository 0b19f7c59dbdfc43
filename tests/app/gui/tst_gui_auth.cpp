// The sign-in frame: login, registration, the language button and the two layouts.

#include "GuiTestCase.h"
#include "core/TokenStore.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"

#include <QColor>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Display name for every account these tests register directly against the server; the profile tab
// is expected to show it back after sign-in.
const QString kName = QStringLiteral("Awa Mballa");
// Seven characters, so it passes the six-character minimum that the login form reports when the
// password field is short.
const QString kPassword = QStringLiteral("secret1");
}   // namespace

// Each slot drives the sign-in and registration screens through the inherited harness m_gui
// against the inherited test server m_server. The private helpers below read validation messages
// straight from the live item tree and mint a fresh email address for each registration.
class AuthScreensTest : public GuiTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void wrongPasswordShowsTheBackendRefusal()
    {
        const QString email = newEmail();
        // The account is created over HTTP first, so the refusal that follows comes from a wrong
        // password for a known email, not from an unknown address.
        QVERIFY(GuiHarness::registerAccount(m_server.baseUrl(), kName, email, kPassword));
        QVERIFY(m_gui.launchOnLogin());

        // Nothing is sent while a field is invalid; the reasons show under the fields.
        QVERIFY(m_gui.click(QStringLiteral("loginButton")));
        // Both fields start empty, so both messages appear, email first, because fieldErrors walks
        // the tree in item order.
        QTRY_COMPARE(fieldErrors(), (QStringList{QStringLiteral("Entrez un email valide"),
                                                 QStringLiteral("6 caractères minimum")}));

        QVERIFY(m_gui.type(QStringLiteral("emailField"), email));
        QVERIFY(m_gui.type(QStringLiteral("passwordField"), QStringLiteral("not-the-password")));
        QVERIFY(m_gui.click(QStringLiteral("loginButton")));

        QQuickItem* bar = m_gui.waitFor(QStringLiteral("snackBar"));
        QVERIFY(bar);
        QTRY_COMPARE(m_gui.find(QStringLiteral("snackBarText"))->property("text").toString(),
                     QStringLiteral("Email ou mot de passe invalide"));
        // The colour property is set at once, but the pixel is only trusted after waitForRest, so
        // an entrance animation cannot change the sampled colour.
        QCOMPARE(bar->property("color").value<QColor>(), QColor(0xB3, 0x26, 0x1E));
        QVERIFY(m_gui.waitForRest(bar));
        // Samples 4 px in from the bar's left edge, halfway down its height.
        QCOMPARE(m_gui.pixelAt(bar, QPointF(4, bar->height() / 2)), QColor(0xB3, 0x26, 0x1E));
        m_gui.screenshot(QStringLiteral("login-failure-400x800"));
        // The failure must leave the user on the login screen and signed out.
        QVERIFY(m_gui.find(QStringLiteral("loginScreen")));
        QVERIFY(!m_gui.auth()->signedIn());
    }

    void loginReachesHomeAndSignOutReturnsToLogin()
    {
        const QString email = newEmail();
        QVERIFY(GuiHarness::registerAccount(m_server.baseUrl(), kName, email, kPassword));
        QVERIFY(m_gui.launchOnLogin());

        // The email is padded with spaces, so a successful sign-in shows the form trims the
        // address before sending it.
        QVERIFY(m_gui.signIn(QStringLiteral("  ") + email + QStringLiteral(" "), kPassword));
        QVERIFY(m_gui.openTab(QStringLiteral("profile")));
        QTRY_COMPARE(m_gui.find(QStringLiteral("userName"))->property("text").toString(), kName);
        // A depth of 1 means home replaced the login page instead of being pushed on top of it.
        QTRY_COMPARE(m_gui.stackDepth(), 1);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("loginScreen")));
        m_gui.screenshot(QStringLiteral("home-400x800"));

        QVERIFY(m_gui.click(QStringLiteral("logoutButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("loginScreen")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("homeScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 1);
        QVERIFY(!m_gui.auth()->signedIn());
        // Signing out must also delete the fallback token file, not just clear the signed-in
        // state.
        QVERIFY(!QFile::exists(TokenStore::fallbackFilePath()));
    }

    void registrationLeavesOnlyTheHomePage()
    {
        const QString email = newEmail();
        QVERIFY(m_gui.launchOnLogin());
        QVERIFY(m_gui.click(QStringLiteral("createAccountButton")));
        // The form is passed to the later find, type and click calls, so lookups are limited to
        // the register page.
        QQuickItem* form = m_gui.waitFor(QStringLiteral("registerScreen"));
        QVERIFY(form);
        // Registration is pushed over login, giving two pages, while the login item itself leaves
        // the scene.
        QTRY_COMPARE(m_gui.stackDepth(), 2);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("loginScreen")));

        QVERIFY(m_gui.type(QStringLiteral("nameField"), QStringLiteral(" Jean Ndzi "), form));
        QVERIFY(m_gui.type(QStringLiteral("emailField"), email, form));
        QVERIFY(m_gui.type(QStringLiteral("passwordField"), kPassword, form));
        // Chips toggle on each tap. Food is tapped three times and ends selected; art and
        // nightlife are tapped once each. The preferences check below expects art, nightlife,
        // food, which is the order in which each chip was last selected.
        for (const char* key : {"food", "art", "food", "nightlife", "food"})
            QVERIFY(m_gui.click(QStringLiteral("interest_") + QLatin1String(key), form));
        QTRY_VERIFY(m_gui.find(QStringLiteral("interest_art"), form)->property("selected").toBool());
        QVERIFY(!m_gui.find(QStringLiteral("interest_sport"), form)->property("selected").toBool());
        QVERIFY(m_gui.click(QStringLiteral("registerButton"), form));

        QVERIFY(m_gui.waitFor(QStringLiteral("homeScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 1);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("registerScreen")));
        QVERIFY(!m_gui.find(QStringLiteral("loginScreen")));
        QVERIFY(m_gui.openTab(QStringLiteral("profile")));
        // The name was typed with surrounding spaces and must come back trimmed.
        QCOMPARE(m_gui.find(QStringLiteral("userName"))->property("text").toString(), QStringLiteral("Jean Ndzi"));
        QCOMPARE(m_gui.auth()->preferences(),
                 (QStringList{QStringLiteral("art"), QStringLiteral("nightlife"), QStringLiteral("food")}));
    }

    void languageButtonTogglesOnTapOnly()
    {
        QVERIFY(m_gui.launchOnLogin());
        QQuickItem* button = m_gui.find(QStringLiteral("languageButton"));
        QQuickItem* tag = m_gui.find(QStringLiteral("languageTagText"));
        QVERIFY(button && tag);
        // It rests on the scrolling form, 1 px from its right edge (the window's right half when wide).
        const qreal formWidth = button->parentItem()->width();
        // The centre used below is (26, 26), so the button is 52 px wide, and x = formWidth − 53
        // leaves the 1 px gap.
        QCOMPARE(button->x(), formWidth - 53.0);
        QCOMPARE(button->y(), 16.0);
        QCOMPARE(tag->property("text").toString(), QStringLiteral("FR"));

        // Captured in scene coordinates before any drag, because the button itself moves later.
        const QPointF centre = button->mapToScene(QPointF(26, 26));
        QVERIFY(m_gui.click(button));
        QTRY_COMPARE(tag->property("text").toString(), QStringLiteral("EN"));
        QCOMPARE(m_gui.settings()->languageCode(), QStringLiteral("en"));

        // A 30 px drag to the left moves the button and keeps the language.
        m_gui.press(centre);
        // Three 10 px moves, then a release 30 px left, shift the button to formWidth − 83.
        for (int step = 1; step <= 3; ++step)
            m_gui.moveTo(centre - QPointF(10.0 * step, 0));
        m_gui.release(centre - QPointF(30, 0));
        QCOMPARE(button->x(), formWidth - 83.0);
        QCOMPARE(tag->property("text").toString(), QStringLiteral("EN"));

        // A press that wanders off and comes back within 18 px of its start is a tap.
        const QPointF moved = centre - QPointF(30, 0);
        // The button now sits 30 px left. This press strays 40 px down, then releases 10 px from
        // its start, inside the 18 px limit, so it counts as a tap and flips the language back to
        // FR.
        m_gui.press(moved);
        m_gui.moveTo(moved + QPointF(0, 40));
        m_gui.moveTo(moved + QPointF(0, 10));
        m_gui.release(moved + QPointF(0, 10));
        QTRY_COMPARE(tag->property("text").toString(), QStringLiteral("FR"));
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The rows sit on either side of the 900 px breakpoint: 899 keeps one column, and 900
        // switches to two.
        QTest::newRow("899: one column") << 899 << false;
        QTest::newRow("900: two columns") << 900 << true;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(m_gui.launchOnLogin(QSize(width, 800)));

        // The three feature pills exist only in the wide layout.
        QCOMPARE(m_gui.countVisible(QStringLiteral("featurePill")), wide ? 3 : 0);
        QCOMPARE(m_gui.find(QStringLiteral("largeBrandPanel")) != nullptr, wide);
        QCOMPARE(m_gui.find(QStringLiteral("compactBrandPanel")) != nullptr, !wide);
        QQuickItem* card = m_gui.find(QStringLiteral("glassCard"));
        QVERIFY(card);
        // The horizontal scene position of the middle of the card's top edge.
        const double cardCentre = card->mapToScene(QPointF(card->width() / 2, 0)).x();
        // When wide, the card is centred in the right half, at three quarters of the width: 675
        // for 900. When narrow, it is centred in the window: 449.5 for 899.
        if (wide)
            QCOMPARE(cardCentre, width * 0.75);
        else
            QCOMPARE(cardCentre, width / 2.0);
        m_gui.screenshot(QStringLiteral("login-%1x800").arg(width));
    }

    void screensAtPhoneAndDesktopSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(400, 800);
        QTest::newRow("desktop") << QSize(1280, 800);
    }

    void screensAtPhoneAndDesktopSizes()
    {
        QFETCH(QSize, size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        QVERIFY(m_gui.launchOnLogin(size));
        m_gui.screenshot(QStringLiteral("login") + suffix);

        QVERIFY(m_gui.click(QStringLiteral("createAccountButton")));
        QVERIFY(m_gui.waitFor(QStringLiteral("registerScreen")));
        // Only interests are chosen and the text fields stay empty, so the next tap should show
        // three errors.
        QVERIFY(m_gui.click(QStringLiteral("interest_culture")));
        QVERIFY(m_gui.click(QStringLiteral("interest_nature")));
        QVERIFY(m_gui.click(QStringLiteral("registerButton")));
        QTRY_COMPARE(fieldErrors().size(), 3);
        m_gui.screenshot(QStringLiteral("registration") + suffix);

        // Escape pops the register page, returning to a single-page stack.
        QTest::keyClick(m_gui.window(), Qt::Key_Escape);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("registerScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 1);
    }

    // The errors clearing one by one never move the form under the pointer: the interest chips stay put.
    void registerFormStaysStillAsErrorsClear()
    {
        QVERIFY(m_gui.launchOnLogin({400, 800}));
        QVERIFY(m_gui.click(QStringLiteral("createAccountButton")));
        QQuickItem* form = m_gui.waitFor(QStringLiteral("registerScreen"));
        QVERIFY(form);
        // Lets the push transition finish, so page movement is not mistaken for layout shift.
        m_gui.waitForPagesToSettle();
        QVERIFY(m_gui.click(QStringLiteral("registerButton"), form));
        QTRY_COMPARE(fieldErrors().size(), 3);
        QQuickItem* chip = m_gui.find(QStringLiteral("interest_sport"), form);
        QQuickItem* scroller = m_gui.find(QStringLiteral("authScroller"), form);
        QVERIFY(chip && scroller);
        QVERIFY(m_gui.waitForRest(chip));
        // In the form's own coordinates: the harness scrolls each field it types into on screen.
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        // Measured against the scroll content rather than the scene, so the scrolling the harness
        // does while typing does not count as movement.
        const QPointF before = chip->mapToItem(content, QPointF());

        QVERIFY(m_gui.type(QStringLiteral("nameField"), QStringLiteral("Jean Ndzi"), form));
        QVERIFY(m_gui.type(QStringLiteral("emailField"), newEmail(), form));
        QVERIFY(m_gui.type(QStringLiteral("passwordField"), kPassword, form));
        QTRY_COMPARE(fieldErrors().size(), 0);
        QVERIFY(m_gui.waitForRest(chip));
        // An unchanged position shows that cleared error lines kept their room.
        QCOMPARE(chip->mapToItem(content, QPointF()), before);
        m_gui.screenshot(QStringLiteral("registration-errors-cleared-400"));
    }

private:
    QString newEmail()
    {
        // Pre-increment yields traveller1, traveller2 and so on, so every registration in one run
        // uses a distinct address.
        return QStringLiteral("traveller%1@kolavia.test").arg(++m_accounts);
    }

    QStringList fieldErrors() const
    {
        QStringList errors;
        // Starts from the window's root content item and so covers every page in the scene.
        collectErrors(m_gui.window()->contentItem(), errors);
        return errors;
    }

    static void collectErrors(QQuickItem* item, QStringList& errors)
    {
        // A hidden item ends the walk for its whole subtree, so errors on invisible pages are
        // never counted.
        if (!item->isVisible())
            return;
        // An error line that cleared keeps its room, empty.
        if (item->objectName() == QLatin1String("fieldError") && !item->property("text").toString().isEmpty())
            errors << item->property("text").toString();
        // Depth-first in childItems order, so messages come out in the order their items sit in
        // the tree.
        const auto children = item->childItems();
        for (QQuickItem* child : children)
            collectErrors(child, errors);
    }

    // Incremented only by newEmail and shared by all slots of this test object.
    int m_accounts = 0;
};

// Builds the application and runs the private slots in order; each *_data slot feeds its rows to
// the slot of the same name.
QTEST_MAIN(AuthScreensTest)
#include "tst_gui_auth.moc"
