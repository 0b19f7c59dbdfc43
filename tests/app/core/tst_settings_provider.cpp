/*
 * Checks SettingsProvider against the preferences kept in QSettings. Each case starts from
 * CoreTest::startClean. It then writes raw keys with storePreference or reads them back with
 * storedPreference, and awaits load() before reading properties or calling setters.
 * PropertySignals gathers the names of announced properties with their counts, so the cases can
 * assert which properties a setter announces and how often. The last two cases reach the
 * provider's strings object the way the interface does, through property("s") and through a QML
 * engine.
 */
#include "CoreTest.h"
#include "PropertySignals.h"

#include "core/AppStrings.h"
#include "providers/SettingsProvider.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// Writes the key directly, bypassing the provider's setters, so the value reaches a provider only
// through load(). sync() pushes the value to permanent storage before returning.
void storePreference(const char* key, const QString& value)
{
    QSettings settings;
    settings.setValue(QLatin1String(key), value);
    settings.sync();
}

// Reads the raw stored value. A missing key gives an empty QString, which
// settersNotifyBeforeWriting uses to see that nothing was written yet.
QString storedPreference(const char* key)
{
    return QSettings().value(QLatin1String(key)).toString();
}

}   // namespace

class TestSettingsProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every case, so stored values from one case do not carry into the next.
    void init() { CoreTest::startClean(); }

    // The spy is attached before load(), so any notify signal emitted while loading an empty store
    // would show up in the counts and fail the first comparison.
    void firstStartDefaults()
    {
        SettingsProvider settings;
        PropertySignals changes(&settings);
        CoreTest::await(settings.load());
        // The defaults before loading are the first start's values: nothing changed.
        QCOMPARE(changes.counts(), (QMap<QString, int>{}));
        // With no stored keys, the provider reports the system theme, French and FCFA, and isFr
        // follows the language code.
        QCOMPARE(settings.themeMode(), QStringLiteral("system"));
        QCOMPARE(settings.languageCode(), QStringLiteral("fr"));
        QCOMPARE(settings.currency(), QStringLiteral("FCFA"));
        QVERIFY(settings.isFr());
    }

    // Only the exact lowercase theme names are kept: "Dark" and "x" both come back as "system".
    // Language and currency are reported as stored even when unknown, as the "de"/"GBP" row shows.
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
        // All three keys are written before the provider exists, so load() is the only way they
        // can reach it.
        storePreference("theme_mode", theme);
        storePreference("language_code", language);
        storePreference("currency", currency);
        SettingsProvider settings;
        CoreTest::await(settings.load());
        QCOMPARE(settings.themeMode(), expectedTheme);
        QCOMPARE(settings.languageCode(), language);
        QCOMPARE(settings.currency(), currency);
        QCOMPARE(settings.isFr(), language == QLatin1String("fr"));
        // The strings object must report the same French flag as the provider itself.
        QCOMPARE(settings.s().isFr(), settings.isFr());
    }

    // The lambda reads storage while languageCodeChanged is being emitted. Seeing an empty value
    // there means the signal fires before the key is written, yet the write has landed by the time
    // setLanguage returns.
    void settersNotifyBeforeWriting()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        QStringList storedWhenNotified;
        connect(&settings, &SettingsProvider::languageCodeChanged, this,
                [&] { storedWhenNotified.append(storedPreference("language_code")); });
        settings.setLanguage(QStringLiteral("en"));
        // Exactly one notification, and at that moment the key was still absent, so the read gave
        // a null QString.
        QCOMPARE(storedWhenNotified, QStringList{QString()});
        QCOMPARE(settings.languageCode(), QStringLiteral("en"));
        QCOMPARE(storedPreference("language_code"), QStringLiteral("en"));
    }

    // Each choice announces what it changes and nothing else; choosing the current value announces
    // nothing.
    void settersAnnounceOnlyWhatChanged_data()
    {
        // Each row names the setter to invoke by name, the value to pass, and the property names
        // expected in the spy, starting from the defaults after load().
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("theme") << "setThemeMode" << "dark" << QStringList{"themeMode"};
        QTest::newRow("same theme") << "setThemeMode" << "system" << QStringList{};
        // "sepia" is not a known theme, so it becomes "system". That equals the loaded default,
        // and nothing is announced.
        QTest::newRow("unknown theme is system") << "setThemeMode" << "sepia" << QStringList{};
        // A language change also announces isFr and the strings object s, which both depend on the
        // code. A currency change announces s too, since s formats prices, as the QML case shows
        // with USD.
        QTest::newRow("language") << "setLanguage" << "en" << QStringList{"isFr", "languageCode", "s"};
        QTest::newRow("same language") << "setLanguage" << "fr" << QStringList{};
        QTest::newRow("currency") << "setCurrency" << "EUR" << QStringList{"currency", "s"};
    }

    void settersAnnounceOnlyWhatChanged()
    {
        QFETCH(QString, setter);
        QFETCH(QString, value);
        QFETCH(QStringList, announced);
        SettingsProvider settings;
        CoreTest::await(settings.load());
        // The spy is attached after load(), so only signals emitted by the setter call itself are
        // counted.
        PropertySignals changes(&settings);
        // invokeMethod looks the setter up by name and QString signature. It returns false if no
        // invokable member matches, which fails the row.
        QVERIFY(QMetaObject::invokeMethod(&settings, setter.toLatin1().constData(), Q_ARG(QString, value)));
        QCOMPARE(changes.names(), announced);
        // No property may be announced more than once by a single setter call.
        for (const int count : changes.counts())
            QCOMPARE(count, 1);
    }

    // The first provider is destroyed at the end of the inner block, before the second one loads,
    // so the values can only have come through storage.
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

    // Toggling flips between fr and en. From any other code, such as "de", it goes to fr.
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

    void stringsObjectFollowsTheLanguageInPlace()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        // As QML reads it.
        auto* strings = settings.property("s").value<QObject*>();
        QVERIFY(strings);
        // One typed property per text of the table under its QML name, and no other.
        const QMetaObject* meta = strings->metaObject();
        // Subtracting QObject's own properties leaves only those the strings object adds. Their
        // count must equal the getter names, so there are no extra or missing texts.
        QCOMPARE(qsizetype(meta->propertyCount() - QObject::staticMetaObject.propertyCount()),
                 AppStrings::getterNames().size());
        for (const QString& name : AppStrings::getterNames()) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(qPrintable(name)));
            QVERIFY2(property.isValid(), qPrintable(name));
            QCOMPARE(property.metaType(), QMetaType::fromType<QString>());
            QVERIFY2(property.hasNotifySignal(), qPrintable(name));
        }
        // The default French text, before any language change.
        QCOMPARE(strings->property("loadingMessage").toString(), QStringLiteral("En route vers Yaoundé…"));

        // The old SIGNAL() string form is used because the signal is found by name on a plain
        // QObject pointer.
        QSignalSpy textsChanged(strings, SIGNAL(textsChanged()));
        settings.setLanguage(QStringLiteral("en"));
        // The pointer is unchanged after the change: the texts are swapped in place and announced
        // with a single textsChanged. Bindings on s therefore refresh without s itself being
        // reassigned.
        QCOMPARE(settings.property("s").value<QObject*>(), strings);
        QCOMPARE(textsChanged.count(), 1);
        QCOMPARE(strings->property("loadingMessage").toString(), QStringLiteral("On the way to Yaoundé…"));
        QCOMPARE(strings->property("delete").toString(), QStringLiteral("Delete"));
        // Another code that also reads in English changes no text.
        settings.setLanguage(QStringLiteral("de"));
        QCOMPARE(textsChanged.count(), 1);
    }

    // The provider is exposed to QML as a context property named settings. The test checks both
    // plain text properties and invokable formatters, before and after language and currency
    // change.
    void qmlBindingsFollowLanguageAndCurrency()
    {
        SettingsProvider settings;
        CoreTest::await(settings.load());
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("settings"), &settings);
        QQmlComponent component(&engine);
        // settings.s["delete"] uses bracket access because delete is a reserved word in
        // JavaScript. An empty base URL is enough since the component imports only a module.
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
        // The object is declared after the engine, so it is destroyed first.
        std::unique_ptr<QObject> object(component.create());
        // create() returns null on failure, and errorString then explains which part of the
        // component failed.
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("message").toString(), QStringLiteral("En route vers Yaoundé…"));
        QCOMPARE(object->property("remove").toString(), QStringLiteral("Supprimer"));
        QCOMPARE(object->property("likes").toString(), QStringLiteral("Aucun like"));
        // At FCFA, 5000 is shown unconverted, with a space between thousands.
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
        // With USD, formatPrice converts and marks the figure as approximate, while formatFcfa
        // keeps FCFA whatever the chosen currency.
        QCOMPARE(object->property("price").toString(), QStringLiteral("≈ $8.20"));
        QCOMPARE(object->property("fcfa").toString(), QStringLiteral("15 000 FCFA"));
    }
};

// A QCoreApplication is enough for QSettings and a QQmlEngine; no window is created.
QTEST_GUILESS_MAIN(TestSettingsProvider)
#include "tst_settings_provider.moc"
