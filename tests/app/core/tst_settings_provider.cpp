#include "CoreTest.h"

#include "core/AppStrings.h"
#include "providers/SettingsProvider.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QSignalSpy>
#include <QTest>

namespace {

void storePreference(const char* key, const QString& value)
{
    QSettings settings;
    settings.setValue(QLatin1String(key), value);
    settings.sync();
}

QString storedPreference(const char* key)
{
    return QSettings().value(QLatin1String(key)).toString();
}

}   // namespace

class TestSettingsProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { CoreTest::startClean(); }

    void firstStartDefaults()
    {
        SettingsProvider settings;
        QSignalSpy changes(&settings, &SettingsProvider::changed);
        CoreTest::await(settings.load());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(settings.themeMode(), QStringLiteral("system"));
        QCOMPARE(settings.languageCode(), QStringLiteral("fr"));
        QCOMPARE(settings.currency(), QStringLiteral("FCFA"));
        QVERIFY(settings.isFr());
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expectedTheme");
        QTest::newRow("dark, English, dollars") << "dark" << "en" << "USD" << "dark";
        QTest::newRow("light") << "light" << "fr" << "EUR" << "light";
        QTest::newRow("system") << "system" << "fr" << "FCFA" << "system";
        QTest::newRow("other case") << "Dark" << "fr" << "FCFA" << "system";
        QTest::newRow("unknown language and currency kept") << "x" << "de" << "GBP" << "system";
    }

    void storedValues()
    {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QString, currency);
        QFETCH(QString, expectedTheme);
        storePreference("theme_mode", theme);
        storePreference("language_code", language);
        storePreference("currency", currency);
        SettingsProvider settings;
        CoreTest::await(settings.load());
        QCOMPARE(settings.themeMode(), expectedTheme);
        QCOMPARE(settings.languageCode(), language);
        QCOMPARE(settings.currency(), currency);
        QCOMPARE(settings.isFr(), language == QLatin1String("fr"));
        QCOMPARE(settings.s().isFr(), settings.isFr());
    }

    void settersNotifyBeforeWriting()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        QStringList storedWhenNotified;
        connect(&settings, &SettingsProvider::changed, this,
                [&] { storedWhenNotified.append(storedPreference("language_code")); });
        settings.setLanguage(QStringLiteral("en"));
        QCOMPARE(storedWhenNotified, QStringList{QString()});
        QCOMPARE(settings.languageCode(), QStringLiteral("en"));
        QCOMPARE(storedPreference("language_code"), QStringLiteral("en"));
    }

    void choicesPersistAcrossInstances()
    {
        {
            SettingsProvider settings;
            CoreTest::await(settings.load());
            settings.setThemeMode(QStringLiteral("dark"));
            settings.setLanguage(QStringLiteral("en"));
            settings.setCurrency(QStringLiteral("EUR"));
        }
        SettingsProvider next;
        CoreTest::await(next.load());
        QCOMPARE(next.themeMode(), QStringLiteral("dark"));
        QCOMPARE(next.languageCode(), QStringLiteral("en"));
        QCOMPARE(next.currency(), QStringLiteral("EUR"));
    }

    void toggleLanguage()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        settings.toggleLanguage();
        QCOMPARE(settings.languageCode(), QStringLiteral("en"));
        settings.toggleLanguage();
        QCOMPARE(settings.languageCode(), QStringLiteral("fr"));
        settings.setLanguage(QStringLiteral("de"));
        settings.toggleLanguage();
        QCOMPARE(settings.languageCode(), QStringLiteral("fr"));
    }

    void stringMapFollowsTheLanguageInPlace()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        auto* map = qobject_cast<QQmlPropertyMap*>(settings.stringsObject());
        QVERIFY(map);
        QCOMPARE(map->keys().size(), AppStrings::getterNames().size());
        QCOMPARE(map->value(QStringLiteral("loadingMessage")).toString(), QStringLiteral("En route vers Yaoundé…"));
        settings.setLanguage(QStringLiteral("en"));
        QCOMPARE(settings.stringsObject(), map);
        QCOMPARE(map->value(QStringLiteral("loadingMessage")).toString(), QStringLiteral("On the way to Yaoundé…"));
        QCOMPARE(map->value(QStringLiteral("delete")).toString(), QStringLiteral("Delete"));
    }

    void qmlBindingsFollowLanguageAndCurrency()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("settings"), &settings);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            QtObject {
                property string message: settings.s.loadingMessage
                property string remove: settings.s["delete"]
                property string likes: settings.s.likesCount(0)
                property string price: settings.s.formatPrice(5000)
                property string fcfa: settings.s.formatFcfa(15000)
                property string day: settings.s.dayLabel(2)
                property string share: settings.s.shareItineraryText("Sortie", 3, "L")
            })", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("message").toString(), QStringLiteral("En route vers Yaoundé…"));
        QCOMPARE(object->property("remove").toString(), QStringLiteral("Supprimer"));
        QCOMPARE(object->property("likes").toString(), QStringLiteral("Aucun like"));
        QCOMPARE(object->property("price").toString(), QStringLiteral("5 000 FCFA"));
        QCOMPARE(object->property("fcfa").toString(), QStringLiteral("15 000 FCFA"));
        QCOMPARE(object->property("day").toString(), QStringLiteral("Jour 2"));
        QCOMPARE(object->property("share").toString(),
                 QStringLiteral("Découvre mon itinéraire \"Sortie\" sur Kolavia Yaoundé (3 étape(s)) ! L"));

        settings.setLanguage(QStringLiteral("en"));
        settings.setCurrency(QStringLiteral("USD"));
        QCOMPARE(object->property("message").toString(), QStringLiteral("On the way to Yaoundé…"));
        QCOMPARE(object->property("remove").toString(), QStringLiteral("Delete"));
        QCOMPARE(object->property("likes").toString(), QStringLiteral("No likes"));
        QCOMPARE(object->property("price").toString(), QStringLiteral("≈ $8.20"));
        QCOMPARE(object->property("fcfa").toString(), QStringLiteral("15 000 FCFA"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsProvider)
#include "tst_settings_provider.moc"
