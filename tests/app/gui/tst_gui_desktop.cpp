// Desktop habits and the small faults a person meets at once: the window's minimum size, Ctrl+Q, the
// wheel on the category chips, Enter on the registration form, interest chips that keep their size,
// field errors that clear once the field is valid, the dot a new address needs, and the filters sheet
// (the open-now switch, the position message, grouped prices). Each test starts signed in to a new
// account; the registration tests sign out first.

#include "SignedInTestCase.h"
#include "providers/AuthProvider.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

namespace {

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// One notch of a desktop mouse's vertical wheel at `item`'s centre: toward the user, unless `up`.
void wheelNotch(QQuickWindow* window, const QQuickItem* item, bool up = false)
{
    const QPointF at = sceneRect(item).center();
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}

QString sizeName(QSize size)
{
    return QString::number(size.width());
}

}   // namespace

class DesktopTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The window manager keeps the window from shrinking below its minimum size (the test display has
    // none, so the hint is read back); at that size the phone layout still holds its controls.
    void minimumSizeStillShowsThePhoneLayout()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickWindow* window = m_gui.window();
        QCOMPARE(window->minimumSize(), QSize(360, 560));
        m_gui.resize(window->minimumSize());
        m_gui.waitForFrame();
        for (const char* name : {"filtersButton", "categoryChip_all", "nav_profile"}) {
            QQuickItem* item = m_gui.waitFor(QLatin1String(name));
            QVERIFY2(item, name);
            QTRY_VERIFY2(QRectF(0, 0, 360, 560).contains(sceneRect(item)), name);
        }
        m_gui.screenshot(QStringLiteral("desktop-minimum-360-fr-light"));
    }

    void ctrlQCloses()
    {
        QVERIFY(m_gui.openHome({1280, 860}));
        QQuickWindow* window = m_gui.window();
        QVERIFY(window->isVisible());
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window->isVisible());
    }

    void wheelScrollsTheChipRowSideways_data() { addSizes(); }
    void wheelScrollsTheChipRowSideways()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        QQuickItem* row = m_gui.find(QStringLiteral("categoryChips"));
        QVERIFY(row);
        const double start = row->property("contentX").toDouble();
        wheelNotch(m_gui.window(), row);
        QTRY_VERIFY(row->property("contentX").toDouble() > start);
        const double moved = row->property("contentX").toDouble();
        m_gui.screenshot(QStringLiteral("desktop-chips-wheel-%1-fr-light").arg(sizeName(size)));

        wheelNotch(m_gui.window(), row, true);
        QTRY_VERIFY(row->property("contentX").toDouble() < moved);
        // A row at its start stays there: the wheel never pulls it past its edge.
        for (int i = 0; i < 5; ++i)
            wheelNotch(m_gui.window(), row, true);
        QTRY_COMPARE(row->property("contentX").toDouble(), start);
    }

    void enterRegistersFromThePasswordField()
    {
        QVERIFY(openRegistration({400, 800}));
        QQuickItem* form = m_gui.find(QStringLiteral("registerScreen"));
        QVERIFY(m_gui.type(QStringLiteral("nameField"), QStringLiteral("Amelie Ngo"), form));
        // Enter moves on to the next field, as on the sign-in form.
        QTest::keyClick(m_gui.window(), Qt::Key_Return);
        QTRY_VERIFY(fieldInput(QStringLiteral("emailField"))->hasActiveFocus());
        for (const QChar character : QStringLiteral("amelie.enter@exemple.cm"))
            QTest::keyClick(m_gui.window(), character.toLatin1());
        QTest::keyClick(m_gui.window(), Qt::Key_Enter);
        QTRY_VERIFY(fieldInput(QStringLiteral("passwordField"))->hasActiveFocus());
        for (const QChar character : QStringLiteral("secret1"))
            QTest::keyClick(m_gui.window(), character.toLatin1());
        QTest::keyClick(m_gui.window(), Qt::Key_Return);

        QVERIFY(m_gui.waitFor(QStringLiteral("homeScreen")));
        QTRY_COMPARE(m_gui.stackDepth(), 1);
        QCOMPARE(m_gui.auth()->email(), QStringLiteral("amelie.enter@exemple.cm"));
    }

    void interestChipsKeepTheirSize_data() { addSizes(); }
    void interestChipsKeepTheirSize()
    {
        QFETCH(QSize, size);
        QVERIFY(openRegistration(size));
        const QList<QQuickItem*> chips = interestChips();
        QCOMPARE(chips.size(), 16);
        // Places within the row: clicking may scroll the form, never move a chip in its row.
        const auto placeOf = [](const QQuickItem* chip) { return QRectF(chip->position(), chip->size()); };
        QList<QRectF> before;
        for (const QQuickItem* chip : chips)
            before.append(placeOf(chip));

        for (const char* key : {"food", "nightlife", "wildlife", "events"})
            QVERIFY(m_gui.click(QStringLiteral("interest_") + QLatin1String(key)));
        QTRY_VERIFY(m_gui.find(QStringLiteral("interest_events"))->property("selected").toBool());
        m_gui.waitForFrame();
        for (int i = 0; i < chips.size(); ++i)
            QVERIFY2(placeOf(chips.at(i)) == before.at(i), qPrintable(chips.at(i)->objectName()));
        m_gui.screenshot(QStringLiteral("desktop-interests-%1-fr").arg(sizeName(size)));
    }

    void errorClearsOnceTheFieldIsValid_data() { addSizes(); }
    void errorClearsOnceTheFieldIsValid()
    {
        QFETCH(QSize, size);
        QVERIFY(openRegistration(size));
        QQuickItem* form = m_gui.find(QStringLiteral("registerScreen"));
        QVERIFY(m_gui.type(QStringLiteral("nameField"), QStringLiteral("Amelie"), form));
        QVERIFY(m_gui.type(QStringLiteral("emailField"), QStringLiteral("amelie@exemple"), form));
        QVERIFY(m_gui.type(QStringLiteral("passwordField"), QStringLiteral("123"), form));
        QVERIFY(m_gui.click(QStringLiteral("registerButton"), form));

        // The address without a dot in its domain is refused before anything is sent.
        QTRY_COMPARE(errorOf(QStringLiteral("emailField")), QStringLiteral("Entrez un email valide"));
        QCOMPARE(errorOf(QStringLiteral("passwordField")), QStringLiteral("6 caractères minimum"));
        QVERIFY(!m_gui.auth()->loading());
        QCOMPARE(m_gui.stackDepth(), 2);
        m_gui.screenshot(QStringLiteral("desktop-address-refused-%1-fr").arg(sizeName(size)));

        QVERIFY(m_gui.type(QStringLiteral("emailField"), QStringLiteral(".cm"), form));
        QTRY_VERIFY(errorOf(QStringLiteral("emailField")).isEmpty());
        QVERIFY(m_gui.type(QStringLiteral("passwordField"), QStringLiteral("4"), form));
        QCOMPARE(errorOf(QStringLiteral("passwordField")), QStringLiteral("6 caractères minimum"));
        QVERIFY(m_gui.type(QStringLiteral("passwordField"), QStringLiteral("56"), form));
        QTRY_VERIFY(errorOf(QStringLiteral("passwordField")).isEmpty());
        m_gui.screenshot(QStringLiteral("desktop-errors-cleared-%1-fr").arg(sizeName(size)));
    }

    void openNowSwitchShowsTheFilterWhenReopened_data() { addSizes(); }
    void openNowSwitchShowsTheFilterWhenReopened()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        QVERIFY(openFilters());
        QVERIFY(!m_gui.find(QStringLiteral("openNowSwitch"))->property("checked").toBool());
        QVERIFY(m_gui.click(QStringLiteral("openNowSwitch")));
        QVERIFY(m_gui.click(QStringLiteral("filtersApply")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("filtersTitle")));

        QVERIFY(openFilters());
        QVERIFY(m_gui.find(QStringLiteral("openNowSwitch"))->property("checked").toBool());
        QVERIFY(m_gui.find(QStringLiteral("openNowNote")));
        m_gui.screenshot(QStringLiteral("desktop-filters-reopened-%1-fr-light").arg(sizeName(size)));
    }

    void positionMessageShowsAboveTheButtons_data() { addSizes(); }
    void positionMessageShowsAboveTheButtons()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        QVERIFY(openFilters());
        // This machine has no position source: the request answers none.
        QVERIFY(m_gui.click(QStringLiteral("distanceButton")));
        QQuickItem* message = m_gui.waitFor(QStringLiteral("positionUnavailableMessage"), 20000);
        QVERIFY(message);
        QQuickItem* sheetTitle = m_gui.find(QStringLiteral("filtersTitle"));
        QVERIFY(m_gui.waitForRest(sheetTitle));
        QCOMPARE(m_gui.textOf(QStringLiteral("positionUnavailableText")),
                 QStringLiteral("Position indisponible - vérifiez que la localisation est activée."));
        const QRectF box = sceneRect(message);
        for (const char* name : {"filtersApply", "filtersReset"}) {
            QQuickItem* button = m_gui.find(QLatin1String(name));
            QVERIFY(button);
            QVERIFY2(!box.intersects(sceneRect(button)), name);
            QVERIFY(box.bottom() <= sceneRect(button).top());
            QVERIFY(sceneRect(button).bottom() <= m_gui.window()->height());
        }
        QVERIFY(box.top() >= 0);
        // The window's own message at its foot would cover the buttons: it stays away.
        QVERIFY(!m_gui.find(QStringLiteral("snackBar")));
        m_gui.screenshot(QStringLiteral("desktop-position-message-%1-fr-light").arg(sizeName(size)));
    }

    void filterPricesGroupTheirDigits_data() { addSizes(); }
    void filterPricesGroupTheirDigits()
    {
        QFETCH(QSize, size);
        QVERIFY(m_gui.openHome(size));
        QVERIFY(openFilters());
        QCOMPARE(m_gui.textOf(QStringLiteral("priceStartText")), QStringLiteral("0 FCFA"));
        QCOMPARE(m_gui.textOf(QStringLiteral("priceEndText")), QStringLiteral("50 000+ FCFA"));

        // Drags the top of the range down to about a quarter of the track.
        QQuickItem* slider = m_gui.find(QStringLiteral("priceSlider"));
        QVERIFY(slider);
        auto* handle = slider->property("second").value<QObject*>()->property("handle").value<QQuickItem*>();
        QVERIFY(handle);
        const QPointF from = sceneRect(handle).center();
        const QRectF track = sceneRect(slider);
        m_gui.drag(from, QPointF(track.left() + track.width() * 0.25, from.y()));
        const QRegularExpression grouped(QStringLiteral("^\\d{1,2} \\d{3} FCFA$"));
        QTRY_VERIFY2(grouped.match(m_gui.textOf(QStringLiteral("priceEndText"))).hasMatch(),
                     qPrintable(m_gui.textOf(QStringLiteral("priceEndText"))));
        m_gui.screenshot(QStringLiteral("desktop-filter-prices-%1-fr-light").arg(sizeName(size)));
    }

    // The colours moved for contrast (tab header, welcome banner, side bar), for people to look at in
    // both themes; the ratios themselves are measured by tst_app_theme.
    void changedColoursInBothThemes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("theme");
        for (const QString theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            QTest::addRow("400 %s", qPrintable(theme)) << QSize(400, 800) << theme;
            QTest::addRow("1280 %s", qPrintable(theme)) << QSize(1280, 860) << theme;
        }
    }

    void changedColoursInBothThemes()
    {
        QFETCH(QSize, size);
        QFETCH(QString, theme);
        GuiHarness::setPreference(QStringLiteral("theme_mode"), theme);
        QVERIFY(m_gui.openHome(size, false));
        QVERIFY(m_gui.find(QStringLiteral("tabHeaderTitle")));
        m_gui.screenshot(QStringLiteral("desktop-colours-%1-fr-%2").arg(sizeName(size), theme));
    }

private:
    static void addSizes()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(400, 800);
        QTest::newRow("desktop") << QSize(1280, 860);
    }

    bool openRegistration(QSize size)
    {
        GuiHarness::resetDevice();
        GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("light"));
        return m_gui.launchOnLogin(size) && m_gui.click(QStringLiteral("createAccountButton"))
               && m_gui.waitFor(QStringLiteral("registerScreen")) && m_gui.waitUntilGone(QStringLiteral("loginScreen"));
    }

    bool openFilters()
    {
        if (!m_gui.click(QStringLiteral("filtersButton")))
            return false;
        QQuickItem* title = m_gui.waitFor(QStringLiteral("filtersTitle"));
        return title && m_gui.waitForRest(title);
    }

    QQuickItem* fieldInput(const QString& field) const
    {
        QQuickItem* item = m_gui.find(field);
        return item ? item->property("input").value<QQuickItem*>() : nullptr;
    }

    QString errorOf(const QString& field) const
    {
        QQuickItem* item = m_gui.find(field);
        return item ? item->property("error").toString() : QStringLiteral("(no field)");
    }

    QList<QQuickItem*> interestChips() const
    {
        QList<QQuickItem*> chips;
        for (const char* key : {"food", "culture", "nature", "history", "art", "shopping", "nightlife", "family",
                                "relax", "romance", "photo", "sport", "wildlife", "hiking", "luxury", "events"}) {
            if (QQuickItem* chip = m_gui.find(QStringLiteral("interest_") + QLatin1String(key)))
                chips.append(chip);
        }
        return chips;
    }
};

QTEST_MAIN(DesktopTest)
#include "tst_gui_desktop.moc"
