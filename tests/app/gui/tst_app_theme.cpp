// The theme: which palette each theme setting gives, and the blend between palettes.

#include "core/AppTheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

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
        QCOMPARE(theme.dark(), dark);
        QTRY_COMPARE(theme.background(), dark ? QColor(0x0B, 0x1B, 0x12) : QColor(0xF7, 0xF9, 0xF6));
    }

    void followsTheDesktopWhileRunning()
    {
        usePlatformScheme(false);
        AppTheme theme;
        QVERIFY(!theme.dark());
        usePlatformScheme(true);
        QTRY_VERIFY(theme.dark());
        theme.setMode(QStringLiteral("light"));
        QVERIFY(!theme.dark());
    }

    // Colours bound to the theme move from one palette to the other over 200 ms, not in one jump.
    void switchingBlendsTheColours()
    {
        usePlatformScheme(false);
        AppTheme theme;
        QSignalSpy changes(&theme, &AppTheme::changed);
        theme.setMode(QStringLiteral("dark"));
        QVERIFY(theme.dark());

        QTRY_COMPARE(theme.background(), QColor(0x0B, 0x1B, 0x12));
        QVERIFY2(changes.count() > 3, "expected intermediate colours");
        QCOMPARE(theme.card(), QColor(0x12, 0x2A, 0x1B));
        QCOMPARE(theme.titleBar(), QColor(0x0F, 0x24, 0x18));
        QCOMPARE(theme.titleBarForeground(), QColor(Qt::white));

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
        QVERIFY(contrast(p.onPrimary, p.primary) >= 4.5);
        QVERIFY(contrast(p.onSurface, p.background) >= 7.0);
        QVERIFY(contrast(p.onSecondaryContainer, p.secondaryContainer) >= 4.5);
        QVERIFY(contrast(p.onInverseSurface, p.inverseSurface) >= 4.5);
        QCOMPARE(p.secondary, QColor(0xF9, 0x73, 0x16));
        QCOMPARE(p.tertiary, QColor(0xFC, 0xD1, 0x16));
    }

private:
    static double luminance(const QColor& c)
    {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }

    static double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
};

QTEST_MAIN(AppThemeTest)
#include "tst_app_theme.moc"
