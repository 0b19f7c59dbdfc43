// The theme: which palette each theme setting gives, and the blend between palettes.

#include "core/AppTheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

// Sets only the Window role of a new application palette, to a dark or a light grey.
void usePlatformScheme(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    QGuiApplication::setPalette(palette);
}

}   // namespace

class AppThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a theme mode text and the desktop's scheme, and expects the resulting
    // darkness. "Dark" with a capital and the empty text both follow the desktop.
    void modeChoosesThePalette_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");

        QTest::newRow("system on a light desktop") << "system" << false << false;
        QTest::newRow("system on a dark desktop") << "system" << true << true;
        QTest::newRow("light on a dark desktop") << "light" << true << false;
        QTest::newRow("dark on a light desktop") << "dark" << false << true;
        QTest::newRow("unknown text follows the desktop") << "Dark" << true << true;
        QTest::newRow("empty follows the desktop") << "" << false << false;
    }

    void modeChoosesThePalette()
    {
        QFETCH(QString, mode);
        QFETCH(bool, platformDark);
        QFETCH(bool, dark);

        usePlatformScheme(platformDark);
        AppTheme theme;
        theme.setMode(mode);
        // dark is checked at once, but the background only through QTRY_COMPARE, because colours
        // reach the new palette through a blend over time.
        QCOMPARE(theme.dark(), dark);
        QTRY_COMPARE(theme.background(), dark ? QColor(0x0B, 0x1B, 0x12) : QColor(0xF7, 0xF9, 0xF6));
    }

    void followsTheDesktopWhileRunning()
    {
        usePlatformScheme(false);
        AppTheme theme;
        QVERIFY(!theme.dark());
        usePlatformScheme(true);
        // The desktop change reaches the theme through events, hence QTRY_VERIFY. An explicit
        // light mode then overrides the dark desktop at once.
        QTRY_VERIFY(theme.dark());
        theme.setMode(QStringLiteral("light"));
        QVERIFY(!theme.dark());
    }

    // Colours bound to the theme move from one palette to the other over 200 ms, not in one jump.
    void switchingBlendsTheColours()
    {
        usePlatformScheme(false);
        AppTheme theme;
        // The spy is started before setMode so that every emission of changed during the blend is
        // counted.
        QSignalSpy changes(&theme, &AppTheme::changed);
        theme.setMode(QStringLiteral("dark"));
        QVERIFY(theme.dark());

        QTRY_COMPARE(theme.background(), QColor(0x0B, 0x1B, 0x12));
        QVERIFY2(changes.count() > 3, "expected intermediate colours");
        // The other roles are compared only after background has arrived, when the blend has
        // ended.
        QCOMPARE(theme.card(), QColor(0x12, 0x2A, 0x1B));
        QCOMPARE(theme.titleBar(), QColor(0x0F, 0x24, 0x18));
        QCOMPARE(theme.titleBarForeground(), QColor(Qt::white));

        // A blend at 0.5 must give a background unlike both end palettes.
        const AppTheme::Palette halfway = AppTheme::blend(AppTheme::lightPalette(), AppTheme::darkPalette(), 0.5);
        QVERIFY(halfway.background != AppTheme::lightPalette().background);
        QVERIFY(halfway.background != AppTheme::darkPalette().background);
    }

    // Text on the generated colours stays readable in both palettes.
    void generatedRolesContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void generatedRolesContrast()
    {
        QFETCH(bool, dark);
        const AppTheme::Palette p = dark ? AppTheme::darkPalette() : AppTheme::lightPalette();
        // Thresholds are 4.5 for the coloured roles and 7.0 for body text on the background.
        // secondary and tertiary must stay at fixed colours in both palettes.
        QVERIFY(contrast(p.onPrimary, p.primary) >= 4.5);
        QVERIFY(contrast(p.onSurface, p.background) >= 7.0);
        QVERIFY(contrast(p.onSecondaryContainer, p.secondaryContainer) >= 4.5);
        QVERIFY(contrast(p.onInverseSurface, p.inverseSurface) >= 4.5);
        QCOMPARE(p.secondary, QColor(0xF9, 0x73, 0x16));
        QCOMPARE(p.tertiary, QColor(0xFC, 0xD1, 0x16));
    }

    // Every pair of colours the views draw text with, as the QML puts them together: 4.5:1, or 3:1 for
    // large text (24 px, or 18.7 px bold). A translucent colour is measured as it shows, over what lies
    // beneath it.
    void textContrast_data()
    {
        using P = AppTheme::Palette;
        // Each pair names where it is drawn and picks its text and ground from a palette through
        // plain function pointers. Captureless lambdas and the static sideBarTint convert to those
        // pointers.
        struct TextPair
        {
            const char* where;
            QColor (*text)(const P&);
            QColor (*ground)(const P&);
            bool large;
        };
        // Ignores the palette; it is shared by every pair whose text is plain white.
        const auto white = [](const P&) { return QColor(Qt::white); };
        const TextPair pairs[] = {
            {"tab header title at its start", white, [](const P& p) { return p.headerStart; }, true},
            {"tab header title at its end", white, [](const P& p) { return p.headerEnd; }, true},
            {"title bar", [](const P& p) { return p.titleBarForeground; },
             [](const P& p) { return p.titleBar; }, false},
            // The place page's title, once its header has folded into the bar (white on the white light
            // bar before, 1:1); 20 px bold is not large text.
            {"place page title folded into its bar", [](const P& p) { return p.titleBarForeground; },
             [](const P& p) { return p.titleBar; }, false},
            {"body on the background", [](const P& p) { return p.onSurface; },
             [](const P& p) { return p.background; }, false},
            {"body on a sheet", [](const P& p) { return p.onSurface; }, [](const P& p) { return p.surface; }, false},
            {"body on a card", [](const P& p) { return p.onSurface; }, [](const P& p) { return p.card; }, false},
            {"body on a container", [](const P& p) { return p.onSurface; },
             [](const P& p) { return p.surfaceContainer; }, false},
            {"secondary text on the background", [](const P& p) { return p.onSurfaceVariant; },
             [](const P& p) { return p.background; }, false},
            {"secondary text on a sheet", [](const P& p) { return p.onSurfaceVariant; },
             [](const P& p) { return p.surface; }, false},
            {"secondary text on a card", [](const P& p) { return p.onSurfaceVariant; },
             [](const P& p) { return p.card; }, false},
            {"error text on a sheet", [](const P& p) { return p.error; },
             [](const P& p) { return p.surface; }, false},
            {"chosen filter chip", [](const P& p) { return p.onPrimaryContainer; },
             [](const P& p) { return p.primaryContainer; }, false},
            {"tonal chip and chosen segment", [](const P& p) { return p.onSecondaryContainer; },
             [](const P& p) { return p.secondaryContainer; }, false},
            {"interest chip", white, [](const P&) { return AppTheme::chipIdle(); }, false},
            {"chosen interest chip", [](const P&) { return AppTheme::darkestGreen(); },
             [](const P&) { return AppTheme::yellow(); }, false},
            {"side bar row", [](const P& p) { return over(p.sideBarText, p.sideBar); },
             [](const P& p) { return p.sideBar; }, false},
            {"chosen side bar row", [](const P& p) { return p.sideBarAccent; },
             sideBarTint, false},
            {"side bar shortcut row", [](const P& p) { return p.onSurface; },
             [](const P& p) { return over(withAlpha(AppTheme::green(), 0.12), p.sideBar); }, false},
            {"bottom bar label", [](const P& p) { return p.onSurfaceVariant; },
             [](const P& p) { return p.navigationBar; }, false},
            {"chosen bottom bar label", [](const P& p) { return p.onSurface; },
             [](const P& p) { return p.navigationBar; }, false},
            {"filled button", [](const P& p) { return p.onPrimary; }, [](const P& p) { return p.primary; }, false},
            {"outlined and link button on the background", [](const P& p) { return p.primary; },
             [](const P& p) { return p.background; }, false},
            {"outlined and link button on a card", [](const P& p) { return p.primary; },
             [](const P& p) { return p.card; }, false},
            {"round action button", [](const P& p) { return p.onPrimaryContainer; },
             [](const P& p) { return p.primaryContainer; }, false},
            {"sign-in button at its start", [](const P&) { return AppTheme::darkestGreen(); },
             [](const P&) { return AppTheme::yellow(); }, false},
            {"sign-in button at its end", [](const P&) { return AppTheme::darkestGreen(); },
             [](const P&) { return AppTheme::amber(); }, false},
            {"sign-in field error", [](const P&) { return AppTheme::fieldErrorText(); },
             [](const P&) { return AppTheme::backdropTop(); }, false},
            {"welcome banner greeting", white, [](const P& p) { return p.heroStart; }, true},
            {"welcome banner subtitle", [](const P& p) { return over(withAlpha(Qt::white, 0.85), p.heroStart); },
             [](const P& p) { return p.heroStart; }, false},
            {"welcome banner figures' labels", [](const P& p) { return over(withAlpha(Qt::white, 0.8), p.heroStart); },
             [](const P& p) { return p.heroStart; }, false},
            {"welcome banner pill", white,
             [](const P& p) { return over(withAlpha(Qt::white, 0.18), p.heroStart); }, false},
            {"offline banner", [](const P& p) { return p.onSurface; },
             [](const P& p) { return over(withAlpha(AppTheme::amber(), 0.18), p.background); }, false},
            {"message", [](const P& p) { return p.onInverseSurface; },
             [](const P& p) { return p.inverseSurface; }, false},
            {"failure message", white, [](const P&) { return AppTheme::failure(); }, false},
            {"unread count", white, [](const P&) { return AppTheme::badge(); }, false},
        };
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("needed");
        // Every pair is added once per palette under a name like "title bar, dark". Large text
        // needs 3.0 and the rest 4.5, and the 36 pairs give 72 rows.
        for (const bool dark : {false, true}) {
            const P palette = dark ? AppTheme::darkPalette() : AppTheme::lightPalette();
            for (const TextPair& pair : pairs) {
                QTest::addRow("%s, %s", pair.where, dark ? "dark" : "light")
                    << pair.text(palette) << pair.ground(palette) << (pair.large ? 3.0 : 4.5);
            }
        }
    }

    void textContrast()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, ground);
        QFETCH(double, needed);
        const double ratio = contrast(text, ground);
        // The failure message names both colours in hex and the ratio with two decimals.
        QVERIFY2(ratio >= needed, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                 .arg(text.name(), ground.name())
                                                 .arg(ratio, 0, 'f', 2)));
    }

private:
    // The chosen row's tint: the flag green at 18 % over the dark side bar, at 8 % over the light one.
    static QColor sideBarTint(const AppTheme::Palette& p)
    {
        // A lightness under 128 counts as a dark side bar and gets the stronger 0.18 tint; 128 and
        // above gets 0.08.
        return over(withAlpha(AppTheme::green(), p.sideBar.lightness() < 128 ? 0.18 : 0.08), p.sideBar);
    }

    // The colour is taken by value, so the caller's colour keeps its alpha.
    static QColor withAlpha(QColor color, double alpha)
    {
        color.setAlphaF(float(alpha));
        return color;
    }

    // `top` as it shows over the opaque `under`.
    static QColor over(const QColor& top, const QColor& under)
    {
        // Mixes each sRGB channel linearly, top·a + under·(1 − a), and returns an opaque colour.
        // White at 0.8 over black gives 0.8 per channel, 204 of 255; under's own alpha is not
        // used.
        const double a = top.alphaF();
        const auto mix = [a](double t, double u) { return t * a + u * (1.0 - a); };
        return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                                float(mix(top.blueF(), under.blueF())));
    }

    static double luminance(const QColor& c)
    {
        // Each channel is made linear, v/12.92 at or below 0.03928 and ((v + 0.055)/1.055)^2.4
        // above, then weighted with weights that sum to 1. White gives 1 and black 0.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }

    static double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        // Puts the lighter colour over the darker, with 0.05 added to both, so the order of
        // arguments does not matter. White on black gives 1.05/0.05 = 21, and equal colours give
        // 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. Each _data
// slot's rows feed the slot of the same name without the suffix.
QTEST_MAIN(AppThemeTest)
#include "tst_app_theme.moc"
