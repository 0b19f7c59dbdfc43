/*
 * Checks the bilingual text table AppStrings, and the category, interest and avatar lookups beside
 * it, as a Qt Test run without a GUI. Each slot builds AppStrings objects from a language code and
 * reads texts in one of three ways: through member-function pointers held in the spotChecks table,
 * through getters that take arguments, or through the getterNames/allTexts pair that exposes every
 * text by key. Data-driven slots pair a _data function, which fills named columns row by row, with
 * a test function that reads them back with QFETCH, so each row runs and reports as its own case.
 * initTestCase runs once, before any test slot.
 */
#include "CoreTest.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "core/Avatars.h"
#include "models/CategoryTable.h"
#include "models/InterestTable.h"

#include <QTest>

using Getter = QString (AppStrings::*)() const;

namespace {

// One expected pair for a text. The getter is called on a French and on an English AppStrings, and
// each result is compared with the matching UTF-8 literal; name labels the failure message.
struct Text
{
    const char* name;
    // Pointer to a const member function returning QString, so the table can hold any getter that
    // takes no argument. It is invoked with the .* operator on an AppStrings object.
    Getter getter;
    const char* french;
    const char* english;
};

// At least one text from every group of the table, the tricky characters included.
const Text spotChecks[] = {
    {"loadingMessage", &AppStrings::loadingMessage, "En route vers Yaoundé…", "On the way to Yaoundé…"},
    {"cannotReachServer", &AppStrings::cannotReachServer, "Impossible de contacter le serveur. Vérifiez votre connexion.",
     "Cannot reach the server. Please check your connection."},
    {"delete", &AppStrings::delete_, "Supprimer", "Delete"},
    {"navForYou", &AppStrings::navForYou, "Pour vous", "For you"},
    {"dashSubtitle", &AppStrings::dashSubtitle, "Où sortons-nous aujourd'hui ?", "Where are we going today?"},
    {"welcomeBack", &AppStrings::welcomeBack, "Bon retour ! 👋", "Welcome back! 👋"},
    {"authTagline", &AppStrings::authTagline, "Découvrez Yaoundé plus intelligemment. Voyagez mieux. 🇨🇲",
     "Discover Yaoundé smarter. Travel better. 🇨🇲"},
    {"registerSubtitle", &AppStrings::registerSubtitle, "Créez votre compte et explorez Yaoundé autrement ✨",
     "Create your account and explore Yaoundé differently ✨"},
    {"interestsQuestion", &AppStrings::interestsQuestion, "Qu'est-ce qui vous intéresse à Yaoundé ?",
     "What interests you in Yaoundé?"},
    {"currencyHelper", &AppStrings::currencyHelper,
     "Les prix restent en FCFA côté serveur ; ceci n'est qu'un affichage converti, taux approximatif",
     "Prices stay in FCFA on the server; this is just a converted display, approximate rate"},
    {"themeDark", &AppStrings::themeDark, "Sombre", "Dark"},
    {"aboutMadeWith", &AppStrings::aboutMadeWith, "Fait avec ❤️ à Yaoundé 🇨🇲", "Made with ❤️ in Yaoundé 🇨🇲"},
    {"aboutFeature1", &AppStrings::aboutFeature1, "Plus de 80 lieux référencés à Yaoundé", "More than 80 places listed in Yaoundé"},
    {"searchHint", &AppStrings::searchHint, "Rechercher un lieu, un quartier…", "Search a place, a district…"},
    {"recoSubtitle", &AppStrings::recoSubtitle,
     "Selon vos centres d'intérêt, vos sorties passées et les lieux préférés des Yaoundéens.",
     "Based on your interests, past trips, and Yaoundé's most loved places."},
    {"locationUnavailable", &AppStrings::locationUnavailable, "Position indisponible - autorisez la localisation.",
     "Location unavailable - please allow location access."},
    {"makePublicHelper", &AppStrings::makePublicHelper, "Visible par vos abonnés dans \"Sorties des amis\"",
     "Visible to your followers in \"Friends' trips\""},
    {"tripsEmpty", &AppStrings::tripsEmpty,
     "Aucune sortie planifiée.\nAppuyez sur \"New trip\" pour organiser votre première visite de Yaoundé !",
     "No trips yet.\nTap \"New trip\" to plan your first Yaoundé outing!"},
    {"budgetNearBudget", &AppStrings::budgetNearBudget, "Proche du budget", "Near budget"},
    {"notFollowingAnyone", &AppStrings::notFollowingAnyone,
     "Vous ne suivez personne pour l'instant.\nRecherchez des amis ci-dessus.",
     "You're not following anyone yet.\nSearch for friends above."},
    {"searchFriendsHint", &AppStrings::searchFriendsHint, "Rechercher par nom ou email…", "Search by name or email…"},
    {"canOnlyMessageFriends", &AppStrings::canOnlyMessageFriends,
     "Vous devez suivre cette personne (ou être suivi par elle) pour lui écrire.",
     "You need to follow this person (or be followed by them) to message them."},
    {"typeMessage", &AppStrings::typeMessage, "Écrire un message…", "Type a message…"},
    {"drawerSuggest", &AppStrings::drawerSuggest, "Suggérer une destination", "Suggest a destination"},
    {"drawerMap", &AppStrings::drawerMap, "Carte", "Map"},
    {"onboardingExploreTitle", &AppStrings::onboardingExploreTitle, "Découvrez Yaoundé", "Discover Yaoundé"},
    {"filtersOpenNow", &AppStrings::filtersOpenNow, "Ouvert maintenant", "Open now"},
};

// The literals in this file hold accented letters and emoji as UTF-8 bytes. Decoding them with
// fromUtf8, and not Latin-1, keeps each such character intact, so comparisons with the getters'
// QStrings are exact.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

}   // namespace

class TestAppStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configureApplicationIdentity(); }

    void everyGroupInBothLanguages()
    {
        // The language is fixed when the object is built, so one object per language serves every
        // row of the table.
        const AppStrings french(QStringLiteral("fr"));
        const AppStrings english(QStringLiteral("en"));
        for (const Text& text : spotChecks) {
            // QVERIFY2 is used so the failure message carries text.name. A failed check returns
            // from the slot, so the loop stops at the first mismatch.
            QVERIFY2((french.*text.getter)() == u(text.french), text.name);
            QVERIFY2((english.*text.getter)() == u(text.english), text.name);
        }
    }

    void onlyFrenchGivesFrench_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("french");
        // Only the exact lowercase code "fr" gives French. Upper-case "FR", an unknown code and a
        // null QString all give English.
        QTest::newRow("fr") << QStringLiteral("fr") << true;
        QTest::newRow("en") << QStringLiteral("en") << false;
        QTest::newRow("de") << QStringLiteral("de") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("FR") << QStringLiteral("FR") << false;
    }

    void onlyFrenchGivesFrench()
    {
        QFETCH(QString, code);
        QFETCH(bool, french);
        const AppStrings strings(code);
        QCOMPARE(strings.isFr(), french);
        // logout is a sample text, checked to confirm that the returned texts agree with isFr.
        QCOMPARE(strings.logout(), french ? u("Se déconnecter") : u("Log out"));
    }

    void charactersAreExact()
    {
        const AppStrings french(QStringLiteral("fr"));
        const AppStrings english(QStringLiteral("en"));
        // back() is the last UTF-16 unit, so this passes only if the text ends in the single
        // ellipsis character also seen in the table, not in three periods.
        QCOMPARE(french.loadingMessage().back(), QChar(0x2026));
        // The trailing selector after the plane sign is part of the expected sequence, so a text
        // that drops it fails. fromUcs4 builds the sequence from code points.
        QVERIFY(english.madeFor(QStringLiteral("Awa")).endsWith(QString::fromUcs4(U"Awa \u2708\uFE0F")));
        QVERIFY(french.aboutMadeWith().contains(QString::fromUcs4(U" \u2764\uFE0F ")));
        // This code point lies above U+FFFF, so the QString holds it as two UTF-16 units; fromUcs4
        // produces that pair from the single value.
        QVERIFY(english.welcomeBack().endsWith(QString::fromUcs4(U"! \U0001F44B")));
        // The French put an ordinary space before "?" and "!".
        QVERIFY(french.dashSubtitle().endsWith(QStringLiteral(" ?")));
        // The empty-trips text must hold a real line break, not a backslash followed by n.
        QVERIFY(french.tripsEmpty().contains(QLatin1Char('\n')));
    }

    void aboutProjectTellsOfTheServices()
    {
        // The language codes are ASCII, so fromLatin1 is enough to turn them into QStrings.
        for (const char* code : {"fr", "en"}) {
            const QString text = AppStrings(QString::fromLatin1(code)).aboutProjectText();
            QVERIFY2(text.contains(QStringLiteral("microservices")), code);
            // The about text must stay one paragraph, with no line break, in both languages.
            QVERIFY2(!text.contains(QLatin1Char('\n')), code);
        }
        QVERIFY(AppStrings(QStringLiteral("fr")).aboutProjectText().contains(u("l'assistant IA")));
        QVERIFY(AppStrings(QStringLiteral("en")).aboutProjectText().contains(u("the AI assistant")));
    }

    void parameterisedTexts()
    {
        const AppStrings fr(QStringLiteral("fr"));
        const AppStrings en(QStringLiteral("en"));
        QCOMPARE(fr.dayLabel(3), u("Jour 3"));
        QCOMPARE(en.dayLabel(3), u("Day 3"));
        // Counts go in as given, with a fixed "(s)" suffix: 1 still reads "1 stop(s)". No singular
        // or plural is chosen here, unlike placesFound and likesCount below.
        QCOMPARE(fr.stops(2), u("2 étape(s)"));
        QCOMPARE(en.stops(1), u("1 stop(s)"));
        QCOMPARE(fr.sharedWith(4), u("partagé avec 4"));
        QCOMPARE(en.sharedWith(4), u("shared with 4"));
        QCOMPARE(fr.madeFor(u("Awa")), u("Fait pour vous, Awa ✈️"));
        QCOMPARE(fr.rainWarning(u("Mefou, Mvog-Betsi")),
                 u("Pluie prévue pour : Mefou, Mvog-Betsi. Pensez à prévoir une activité intérieure de secours."));
        QCOMPARE(en.rainWarning(u("Mefou")), u("Rain expected for: Mefou. Consider planning an indoor backup activity."));
        QCOMPARE(fr.budgetPlanned(u("5 000 FCFA")), u("Budget prévu : 5 000 FCFA"));
        QCOMPARE(en.budgetEstimated(u("≈ $8.20")), u("Estimated cost: ≈ $8.20"));
        // The French share text puts a space before "!" and the link after it. The name and
        // district go in unchanged.
        QCOMPARE(fr.shareDestinationText(u("Musée"), u("Centre"), u("https://k.test/app/#/d/7")),
                 u("Va voir Musée (Centre) sur Kolavia Yaoundé ! https://k.test/app/#/d/7"));
        QCOMPARE(en.shareItineraryText(u("Week-end"), 3, u("https://k.test/app/#/i/9")),
                 u("Check out my itinerary \"Week-end\" on Kolavia Yaoundé (3 stop(s))! https://k.test/app/#/i/9"));
        // A placeholder typed by a user stays text.
        QCOMPARE(fr.shareItineraryText(u("100%2 fun %1"), 2, u("L")),
                 u("Découvre mon itinéraire \"100%2 fun %1\" sur Kolavia Yaoundé (2 étape(s)) ! L"));
        QCOMPARE(fr.greeting(u("Awa")), u("Bonjour, Awa 👋"));
        // An empty name falls back to a generic word in each language, so the greeting never ends
        // at the comma.
        QCOMPARE(en.greeting(QString()), u("Hello, Explorer 👋"));
        QCOMPARE(fr.greeting(QString()), u("Bonjour, Explorateur 👋"));
        // The radius arrives already formatted, so "2.5" keeps its point even in French.
        QCOMPARE(fr.filtersRadius(u("2.5 km")), u("Dans un rayon de 2.5 km"));
        QCOMPARE(en.filtersRadius(u("2.5 km")), u("Within 2.5 km"));
    }

    // French agrees noun and participle: 0 and 1 take the singular, 2 and more the plural. English
    // takes the singular only for 1, so 0 gives "0 places found".
    void placesFoundAgreesInNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fr 0") << QStringLiteral("fr") << 0 << u("0 lieu trouvé");
        QTest::newRow("fr 1") << QStringLiteral("fr") << 1 << u("1 lieu trouvé");
        QTest::newRow("fr 2") << QStringLiteral("fr") << 2 << u("2 lieux trouvés");
        QTest::newRow("fr 83") << QStringLiteral("fr") << 83 << u("83 lieux trouvés");
        QTest::newRow("en 0") << QStringLiteral("en") << 0 << u("0 places found");
        QTest::newRow("en 1") << QStringLiteral("en") << 1 << u("1 place found");
        QTest::newRow("en 2") << QStringLiteral("en") << 2 << u("2 places found");
    }

    void placesFoundAgreesInNumber()
    {
        QFETCH(QString, code);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(AppStrings(code).placesFound(n), expected);
    }

    void likesCount_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // Zero gets its own wording in each language instead of a number. From 1 on, both
        // languages give the same text, with "like" for 1 and "likes" for 2.
        QTest::newRow("fr 0") << QStringLiteral("fr") << 0 << u("Aucun like");
        QTest::newRow("en 0") << QStringLiteral("en") << 0 << u("No likes");
        QTest::newRow("fr 1") << QStringLiteral("fr") << 1 << u("1 like");
        QTest::newRow("en 1") << QStringLiteral("en") << 1 << u("1 like");
        QTest::newRow("fr 2") << QStringLiteral("fr") << 2 << u("2 likes");
        QTest::newRow("en 2") << QStringLiteral("en") << 2 << u("2 likes");
    }

    void likesCount()
    {
        QFETCH(QString, code);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(AppStrings(code).likesCount(n), expected);
    }

    void qmlNamesCoverEveryGetter()
    {
        // getterNames gives the key of each text. The getter delete_ appears as "delete", since
        // delete is a C++ keyword and cannot name a member.
        const QStringList names = AppStrings::getterNames();
        // Building a set and comparing its size with the list's fails on any duplicated key.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QVERIFY(names.contains(QStringLiteral("delete")));
        QVERIFY(!names.contains(QStringLiteral("delete_")));
        // Texts that read the same in both languages are keys like the others.
        QVERIFY(names.contains(QStringLiteral("favoritesTitle")));
        QVERIFY(names.contains(QStringLiteral("onboardingSkip")));
        // allTexts maps each key to its text in the object's language, so a caller can look texts
        // up by name.
        const QVariantHash english = AppStrings(QStringLiteral("en")).allTexts();
        QCOMPARE(english.value(QStringLiteral("delete")).toString(), u("Delete"));
        QCOMPARE(english.value(QStringLiteral("featureTrips")).toString(), u("Shared trips"));
        QCOMPARE(AppStrings(QStringLiteral("fr")).allTexts().value(QStringLiteral("delete")).toString(), u("Supprimer"));
    }

    // French is the default language, so a blank French text is as visible as a blank English one.
    void everyTextIsWrittenInBothLanguages()
    {
        const QStringList names = AppStrings::getterNames();
        for (const char* code : {"fr", "en"}) {
            const QVariantHash texts = AppStrings(QString::fromLatin1(code)).allTexts();
            // Keys are unique by the previous slot, so equal sizes together with a non-empty value
            // for every name mean allTexts holds exactly the getterNames keys.
            QCOMPARE(texts.size(), names.size());
            for (const QString& name : names)
                QVERIFY2(!texts.value(name).toString().trimmed().isEmpty(), qPrintable(QLatin1String(code) + QLatin1Char(' ') + name));
        }
    }

    // Chips and badges show labels: every key of both vocabularies has one in each language, never the
    // key itself.
    void everyCategoryAndInterestHasALabelInBothLanguages()
    {
        QStringList interests;
        // interestKeys is a C array of ASCII keys. It is copied into QStrings once, so both
        // languages loop over the same list.
        for (const char* key : AppConstants::interestKeys)
            interests.append(QString::fromLatin1(key));
        for (const char* code : {"fr", "en"}) {
            const QString language = QString::fromLatin1(code);
            for (const QString& key : CategoryTable::keys()) {
                const QString label = CategoryTable::label(key, language);
                // A label equal to its key would show that the table fell back to the raw key for
                // that language.
                QVERIFY2(!label.trimmed().isEmpty() && label != key, qPrintable(language + QLatin1Char(' ') + key));
            }
            // std::as_const stops the range-for from detaching the implicitly shared list.
            for (const QString& key : std::as_const(interests)) {
                const QString label = InterestTable::label(key, language);
                QVERIFY2(!label.trimmed().isEmpty() && label != key, qPrintable(language + QLatin1Char(' ') + key));
            }
        }
        QCOMPARE(InterestTable::label(QStringLiteral("food"), QStringLiteral("fr")), u("Gastronomie"));
        QCOMPARE(InterestTable::label(QStringLiteral("nightlife"), QStringLiteral("en")), u("Nightlife"));
        // An unknown language code reads as English for labels, as it does for AppStrings.
        QCOMPARE(InterestTable::label(QStringLiteral("relax"), QStringLiteral("de")), u("Relaxation"));
        // Keys are case-sensitive: "Food" is not a known key and comes back unchanged as its own
        // label.
        QCOMPARE(InterestTable::label(QStringLiteral("Food"), QStringLiteral("fr")), u("Food"));
        QCOMPARE(CategoryTable::label(QStringLiteral("museum"), QStringLiteral("en")), u("Museums"));
    }

    void avatars()
    {
        QStringList keys;
        for (const AvatarOption& option : avatarOptions())
            keys.append(QString::fromLatin1(option.key));
        // The order of avatarOptions is checked as well as the set of keys.
        QCOMPARE(keys, (QStringList{"boy", "girl", "lion", "car", "bike", "controller"}));
        QCOMPARE(emojiForAvatar(QStringLiteral("lion")), std::optional<QString>(u("🦁")));
        QCOMPARE(emojiForAvatar(QStringLiteral("controller")), std::optional<QString>(u("🎮")));
        // Lookup is case-sensitive; an unknown key, an empty string and no value at all each give
        // nullopt rather than an emoji.
        QVERIFY(!emojiForAvatar(QStringLiteral("Lion")));
        QVERIFY(!emojiForAvatar(QString()));
        QVERIFY(!emojiForAvatar(std::nullopt));
    }
};

// Builds a main() that runs the slots without a GUI application object. The moc include supplies
// the meta-object for the Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestAppStrings)
#include "tst_app_strings.moc"
