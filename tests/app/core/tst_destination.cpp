// The place record, its open-now estimate, the category table and the texts of the offline copy.
#include "core/DecimalText.h"
#include "models/CategoryTable.h"
#include "models/Destination.h"
#include "models/OpenNowRule.h"
#include "models/ParseError.h"
#include "models/TagTable.h"
#include "providers/DestinationCache.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Malformed JSON, or JSON whose top level is not an object, yields an empty object here instead of
// an error, so such input reaches Destination::fromJson as a record with no id.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Any ParseError thrown by Destination::fromJson passes straight through to the caller, which is
// what wrongTypesFailTheRead relies on.
Destination read(const QByteArray& json)
{
    return Destination::fromJson(object(json));
}

// 7 March 2025 is a Friday.
QDateTime at(int day, int hour, int minute = 0)
{
    // With the month fixed, day 8 is a Saturday and day 10 a Monday, so the open-now rows can pick
    // weekday or weekend by day number alone; the time is built in local time.
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

}   // namespace

// Qt Test runs each private slot as a test function; a slot with the suffix _data fills a table
// whose rows are fed one by one to the slot of the same name, which reads each column with QFETCH.
class TestDestination : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A record holding only id and name must come out with a category of "attraction", empty texts
    // and lists, zero price and popularity, the default position, and all three optional fields
    // disengaged.
    void onlyIdAndNameTakeTheDefaults()
    {
        const Destination place = read(R"({"id": "d1", "name": "Mvog-Betsi"})");
        QCOMPARE(place.id, QStringLiteral("d1"));
        QCOMPARE(place.name, QStringLiteral("Mvog-Betsi"));
        QCOMPARE(place.category, QStringLiteral("attraction"));
        QVERIFY(place.quartier.isEmpty() && place.description.isEmpty() && place.image.isEmpty());
        QVERIFY(place.bestTime.isEmpty());
        QVERIFY(place.tags.isEmpty() && place.images.isEmpty() && place.reasons.isEmpty());
        QCOMPARE(place.avgPriceFcfa, 0);
        QCOMPARE(place.popularity, 0);
        // QCOMPARE on doubles uses a fuzzy compare, so these checks pass on values equal up to
        // rounding, not only on bit-identical ones.
        QCOMPARE(place.lat, 3.848);
        QCOMPARE(place.lng, 11.5021);
        QVERIFY(!place.foundedYear && !place.history && !place.mapsUrl);
    }

    // A JSON null counts the same as a missing key for every optional field, score and distance_km
    // included, so the whole record must equal the one read from id and name alone.
    void nullsTakeTheDefaultsToo()
    {
        const Destination place = read(R"({"id": "d1", "name": "n", "quartier": null, "category": null,
            "tags": null, "avg_price_fcfa": null, "lat": null, "lng": null, "founded_year": null,
            "history": null, "maps_url": null, "score": null, "distance_km": null})");
        // This compares whole records, so it needs Destination's equality operator and covers
        // every field, not just those checked in the first test.
        QCOMPARE(place, read(R"({"id": "d1", "name": "n"})"));
    }

    // The links are written "https:\/\/..." (a JSON escape): moc takes "//" in a raw string for a comment.
    void everyFieldIsRead()
    {
        // score and distance_km are given here but not compared below, so this test only shows
        // that a number is accepted for them.
        const Destination place = read(R"({"id": "musee-national", "name": "Musée national",
            "quartier": "Centre administratif", "category": "museum", "description": "Ancien palais",
            "tags": ["histoire", "art"], "image": "/media/a.jpg", "images": ["/media/b.jpg", "https:\/\/x.test/c.png"],
            "avg_price_fcfa": 2500, "best_time": "Le matin", "popularity": 91, "reasons": ["Correspond à votre intérêt : culture"],
            "lat": 3.8667, "lng": 11.5167, "founded_year": 1988, "history": "Palais présidentiel",
            "maps_url": "https:\/\/maps.example/m", "score": 12.5, "distance_km": 1})");
        QCOMPARE(place.quartier, QStringLiteral("Centre administratif"));
        QCOMPARE(place.category, QStringLiteral("museum"));
        QCOMPARE(place.tags, (QStringList{"histoire", "art"}));
        // The escaped slashes in the input come back as plain "//" once parsed.
        QCOMPARE(place.images, (QStringList{"/media/b.jpg", "https://x.test/c.png"}));
        QCOMPARE(place.avgPriceFcfa, 2500);
        QCOMPARE(place.bestTime, QStringLiteral("Le matin"));
        QCOMPARE(place.popularity, 91);
        QCOMPARE(place.reasons, QStringList{QStringLiteral("Correspond à votre intérêt : culture")});
        QCOMPARE(place.lat, 3.8667);
        QCOMPARE(place.lng, 11.5167);
        QCOMPARE(place.foundedYear, std::optional<int>(1988));
        QCOMPARE(place.history, std::optional<QString>(QStringLiteral("Palais présidentiel")));
        QCOMPARE(place.mapsUrl, std::optional<QString>(QStringLiteral("https://maps.example/m")));
    }

    void numbersAreTruncatedTowardZero_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("popularity");
        QTest::addColumn<int>("foundedYear");
        // The rows trace truncation toward zero: 2500.9 gives 2500, 87.99 gives 87, -2.7 gives -2
        // rather than the floor -3, -0.5 gives 0, and 1952.6 gives 1952.
        QTest::newRow("reals") << QByteArray(R"("avg_price_fcfa": 2500.9, "popularity": 87.99, "founded_year": 1952.0)")
                               << 2500 << 87 << 1952;
        QTest::newRow("negative reals") << QByteArray(R"("avg_price_fcfa": -2.7, "popularity": -0.5, "founded_year": 1952.6)")
                                        << -2 << 0 << 1952;
        QTest::newRow("integers") << QByteArray(R"("avg_price_fcfa": 0, "popularity": 3, "founded_year": 1889)")
                                  << 0 << 3 << 1889;
    }

    void numbersAreTruncatedTowardZero()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, price);
        QFETCH(int, popularity);
        QFETCH(int, foundedYear);
        // The row's fragment is spliced in after id and name and the object is closed, so each row
        // tests only the three numeric fields.
        const Destination place = read(R"({"id": "d", "name": "n", )" + json + "}");
        QCOMPARE(place.avgPriceFcfa, price);
        QCOMPARE(place.popularity, popularity);
        QCOMPARE(place.foundedYear, std::optional<int>(foundedYear));
    }

    // Whole numbers are accepted for the position fields and read as the matching doubles.
    void integerPositionsAreDoubles()
    {
        const Destination place = read(R"({"id": "d", "name": "n", "lat": 4, "lng": -11})");
        QCOMPARE(place.lat, 4.0);
        QCOMPARE(place.lng, -11.0);
    }

    // Every row must make the read throw: a missing or non-text id, a null name (unlike nulls in
    // optional fields), a list holding a non-text element, a scalar where a list is expected, text
    // or bool where a number is expected, and 1e12, which does not fit an int and is not wrapped
    // or clamped.
    void wrongTypesFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"name": "n"})");
        QTest::newRow("numeric id") << QByteArray(R"({"id": 7, "name": "n"})");
        QTest::newRow("null name") << QByteArray(R"({"id": "d", "name": null})");
        QTest::newRow("numeric quartier") << QByteArray(R"({"id": "d", "name": "n", "quartier": 3})");
        QTest::newRow("tag that is a number") << QByteArray(R"({"id": "d", "name": "n", "tags": ["a", 1]})");
        QTest::newRow("tags as text") << QByteArray(R"({"id": "d", "name": "n", "tags": "a,b"})");
        QTest::newRow("image that is an object") << QByteArray(R"({"id": "d", "name": "n", "images": [{}]})");
        QTest::newRow("reason that is null") << QByteArray(R"({"id": "d", "name": "n", "reasons": [null]})");
        QTest::newRow("price as text") << QByteArray(R"({"id": "d", "name": "n", "avg_price_fcfa": "2500"})");
        QTest::newRow("price beyond an int") << QByteArray(R"({"id": "d", "name": "n", "avg_price_fcfa": 1e12})");
        QTest::newRow("popularity as bool") << QByteArray(R"({"id": "d", "name": "n", "popularity": true})");
        QTest::newRow("latitude as text") << QByteArray(R"({"id": "d", "name": "n", "lat": "3.8"})");
        QTest::newRow("founded year as text") << QByteArray(R"({"id": "d", "name": "n", "founded_year": "1952"})");
        QTest::newRow("numeric history") << QByteArray(R"({"id": "d", "name": "n", "history": 1})");
        QTest::newRow("map link as list") << QByteArray(R"({"id": "d", "name": "n", "maps_url": []})");
        QTest::newRow("score as text") << QByteArray(R"({"id": "d", "name": "n", "score": "high"})");
        QTest::newRow("distance as text") << QByteArray(R"({"id": "d", "name": "n", "distance_km": "1 km"})");
    }

    void wrongTypesFailTheRead()
    {
        QFETCH(QByteArray, json);
        // The check passes only when a ParseError, or a type derived from it, is thrown; returning
        // normally or throwing another type fails the row.
        QVERIFY_THROWS_EXCEPTION(ParseError, read(json));
    }

    // For QML the optional fields are exposed as QVariants: a disengaged field gives an invalid
    // QVariant, which QML sees as undefined, and an engaged one gives the plain value.
    void qmlSeesOptionalFieldsAsUndefined()
    {
        const Destination bare = read(R"({"id": "d", "name": "n"})");
        QVERIFY(!bare.foundedYearValue().isValid());
        QVERIFY(!bare.historyValue().isValid());
        QVERIFY(!bare.mapsUrlValue().isValid());
        const Destination full = read(R"({"id": "d", "name": "n", "founded_year": 1952, "history": "h", "maps_url": "m"})");
        QCOMPARE(full.foundedYearValue(), QVariant(1952));
        QCOMPARE(full.historyValue(), QVariant(QStringLiteral("h")));
        QCOMPARE(full.mapsUrlValue(), QVariant(QStringLiteral("m")));
    }

    void isLikelyOpenNow_data()
    {
        QTest::addColumn<QString>("bestTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("open");
        // The texts are converted from UTF-8 because several carry accented letters.
        const auto row = [](const char* name, const char* bestTime, const QDateTime& now, bool open) {
            QTest::newRow(name) << QString::fromUtf8(bestTime) << now << open;
        };
        // Empty text and the all-day texts count as open at any hour, even in the small hours.
        row("empty at 3:00", "", at(7, 3), true);
        row("24h/24 at 3:00", "Ouvert 24h/24", at(7, 3), true);
        row("toute l'année at 23:30", "Toute l'année", at(7, 23, 30), true);
        row("toute la journée at 2:00", "Toute la journée", at(7, 2), true);
        // The morning window runs from 6:00 up to, but not including, 12:00: 5:59 and 12:00 are
        // both closed.
        row("le matin at 6:00", "Le matin", at(7, 6), true);
        row("le matin at 11:59", "Le matin", at(7, 11, 59), true);
        row("le matin at 12:00", "Le matin", at(7, 12), false);
        row("le matin at 5:59", "Le matin", at(7, 5, 59), false);
        // An afternoon text also counts the morning, so 9:00 is open; the window closes at 17:00.
        row("après-midi at 9:00 counts the morning", "Après-midi", at(7, 9), true);
        row("après-midi at 16:59", "Après-midi", at(7, 16, 59), true);
        row("après-midi at 17:00", "Après-midi", at(7, 17), false);
        // The evening window runs from 17:00 to 22:59 and does not carry past midnight, so 23:00
        // and 2:00 are closed.
        row("soir et nuit at 17:00", "Soir et nuit", at(7, 17), true);
        row("soir et nuit at 22:59", "Soir et nuit", at(7, 22, 59), true);
        row("soir et nuit at 23:00", "Soir et nuit", at(7, 23), false);
        row("soir et nuit at 2:00", "Soir et nuit", at(7, 2), false);
        // Office hours need a weekday and a time inside the working day: Saturday 10:00 and Monday
        // 18:00 are both closed.
        row("heures de bureau on Friday 10:00", "Heures de bureau", at(7, 10), true);
        row("heures de bureau on Saturday 10:00", "Heures de bureau", at(8, 10), false);
        row("heures de bureau on Monday 18:00", "Heures de bureau", at(10, 18), false);
        row("jours ouvrés on Monday 14:00", "Jours ouvrés", at(10, 14), true);
        // A text with no known keyword falls back to open, even at 3:00.
        row("week-end at 3:00 (no keyword)", "Week-end", at(8, 3), true);
        // A text naming two windows is open in either of them and closed in the gap between, so
        // 14:00 is closed and 20:00 open.
        row("matin et soir at 14:00", "Matin et soir", at(7, 14), false);
        row("matin et soir at 20:00", "Matin et soir", at(7, 20), true);
        row("dîner at 19:00", "Dîner", at(7, 19), true);
        row("déjeuner at 20:00", "Déjeuner", at(7, 20), false);
        // Case is lowered before matching, accented capitals included, so the upper-case text
        // matches the afternoon rule.
        row("upper case accents are lowered", "APRÈS-MIDI", at(7, 15), true);
    }

    void isLikelyOpenNow()
    {
        QFETCH(QString, bestTime);
        QFETCH(QDateTime, now);
        QFETCH(bool, open);
        // Only bestTime is set on a default record, so the estimate can depend on nothing but that
        // text and the time given.
        Destination place;
        place.bestTime = bestTime;
        QCOMPARE(place.isLikelyOpenNow(now), open);
    }

    // The seed's places in both languages: the open-now estimate gives the same verdict for every place
    // at every hour of a weekday and of a Sunday from its French and from its English best-time text, and
    // every tag has an English label.
    void seedPlacesReadAlikeInBothLanguages()
    {
        // If the variable is unset or names no readable file, the open fails and the test stops
        // with this message.
        QFile file(qEnvironmentVariable("KOLAVIA_SEED_CATALOGUE"));
        QVERIFY2(file.open(QIODevice::ReadOnly), "KOLAVIA_SEED_CATALOGUE must name server/data/destinations.json");
        const QJsonArray places = QJsonDocument::fromJson(file.readAll()).array();
        // The count guards against reading a truncated or different file, which would otherwise
        // check fewer places and still pass.
        QCOMPARE(places.size(), 82);
        for (const QJsonValue value : places) {
            const QJsonObject place = value.toObject();
            const QString id = place.value(QLatin1String("id")).toString();
            const QString french = place.value(QLatin1String("best_time")).toString();
            const QString english = place.value(QLatin1String("best_time_en")).toString();
            // Every place must carry a non-empty English best-time text; the place id is the
            // failure message.
            QVERIFY2(!english.isEmpty(), qPrintable(id));
            // Each place is checked at 48 instants, half past every hour on a weekday and on a
            // Sunday, and the French and English texts must give the same verdict at each one.
            for (const QDate day : {QDate(2026, 12, 16), QDate(2026, 12, 20)}) {
                for (int hour = 0; hour < 24; ++hour) {
                    const QDateTime now(day, QTime(hour, 30));
                    QVERIFY2(OpenNowRule::isLikelyOpen(french, now) == OpenNowRule::isLikelyOpen(english, now),
                             qPrintable(QStringLiteral("%1 at %2:30 on %3: \"%4\" / \"%5\"")
                                            .arg(id).arg(hour).arg(day.toString(Qt::ISODate), french, english)));
                }
            }
            // A tag that is not text becomes an empty string here, so it fails the label check
            // instead of being skipped.
            for (const QJsonValue tag : place.value(QLatin1String("tags")).toArray())
                QVERIFY2(TagTable::hasEnglishLabel(tag.toString()), qPrintable(id + QStringLiteral(": ") + tag.toString()));
        }
        // Asking for French returns the tag unchanged, and a tag with no entry comes back as given
        // in either language.
        QCOMPARE(TagTable::label(QStringLiteral("histoire"), QStringLiteral("en")), QStringLiteral("history"));
        QCOMPARE(TagTable::label(QStringLiteral("histoire"), QStringLiteral("fr")), QStringLiteral("histoire"));
        QCOMPARE(TagTable::label(QStringLiteral("pas une étiquette"), QStringLiteral("en")), QStringLiteral("pas une étiquette"));
    }

    void categoryTable()
    {
        // Key order is fixed: 18 keys, "attraction" first, "education" at index 8 and "gaming"
        // last.
        const QStringList keys = CategoryTable::keys();
        QCOMPARE(CategoryTable::count(), 18);
        QCOMPARE(keys.size(), 18);
        QCOMPARE(keys.first(), QStringLiteral("attraction"));
        QCOMPARE(keys.at(8), QStringLiteral("education"));
        QCOMPARE(keys.last(), QStringLiteral("gaming"));
        QCOMPARE(CategoryTable::icon(QStringLiteral("sports")), QStringLiteral("stadium"));
        QCOMPARE(CategoryTable::label(QStringLiteral("education"), QStringLiteral("fr")),
                 QStringLiteral("Écoles & Universités"));
        QCOMPARE(CategoryTable::label(QStringLiteral("education"), QStringLiteral("en")),
                 QStringLiteral("Schools & Universities"));
        // A language other than French, here "de", gets the English label.
        QCOMPARE(CategoryTable::label(QStringLiteral("entertainment"), QStringLiteral("de")), QStringLiteral("Going out"));
        QCOMPARE(CategoryTable::color(QStringLiteral("bar")), QStringLiteral("#C2185B"));
    }

    void unknownCategoryFallsBack_data()
    {
        QTest::addColumn<QString>("key");
        // Lookups are case-sensitive: "Museum" misses "museum" and takes the same fallback as an
        // unknown or empty key.
        QTest::newRow("unknown") << QStringLiteral("zoo");
        QTest::newRow("empty") << QString();
        QTest::newRow("case differs") << QStringLiteral("Museum");
    }

    void unknownCategoryFallsBack()
    {
        QFETCH(QString, key);
        // The fallback is the "place" icon, the key itself as label in both languages, and an
        // empty colour.
        QCOMPARE(CategoryTable::icon(key), QStringLiteral("place"));
        QCOMPARE(CategoryTable::label(key, QStringLiteral("fr")), key);
        QCOMPARE(CategoryTable::label(key, QStringLiteral("en")), key);
        QCOMPARE(CategoryTable::color(key), QString());
    }

    void decimalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The expected texts always carry at least one digit after the point, never an exponent,
        // and no more digits than needed to get back the same double.
        QTest::newRow("whole") << 5.0 << QStringLiteral("5.0");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("short") << 3.848 << QStringLiteral("3.848");
        QTest::newRow("half") << 2.5 << QStringLiteral("2.5");
        QTest::newRow("negative") << -11.5021 << QStringLiteral("-11.5021");
        QTest::newRow("tiny, no exponent") << 1e-7 << QStringLiteral("0.0000001");
        // 1e21 is held exactly as a double, so all 22 digits are written out, and 1e-7 is written
        // with its leading zeros.
        QTest::newRow("large, no exponent") << 1e21 << QStringLiteral("1000000000000000000000.0");
    }

    void decimalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DecimalText::shortest(value), text);
    }

    void offlineCopyDateText()
    {
        // Four milliseconds must be written as ".004", three digits padded with zeros, with no
        // time-zone suffix, and read back to the same value.
        const QDateTime written(QDate(2025, 3, 5), QTime(14, 7, 9, 4));
        QCOMPARE(DestinationCache::formatDate(written), QStringLiteral("2025-03-05T14:07:09.004"));
        QCOMPARE(DestinationCache::parseDate(QStringLiteral("2025-03-05T14:07:09.004")), std::optional(written));
    }

    void offlineCopyDateParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");   // invalid: none
        const QDate day(2025, 3, 5);
        // A six-digit fraction is cut to milliseconds, so ".042123" gives 42 ms; a time with no
        // fraction is accepted too.
        QTest::newRow("microseconds") << QStringLiteral("2025-03-05T14:07:09.042123") << QDateTime(day, QTime(14, 7, 9, 42));
        QTest::newRow("no fraction") << QStringLiteral("2025-03-05T14:07:09") << QDateTime(day, QTime(14, 7, 9));
        // Text that is not a date, and empty text, give no value rather than an invalid QDateTime.
        QTest::newRow("garbage") << QStringLiteral("hier") << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
    }

    void offlineCopyDateParsing()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed = DestinationCache::parseDate(text);
        // The parse must succeed exactly when the row expects a valid time, and the value is
        // compared only when one was returned.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }
};

// The test runs on a QCoreApplication with no GUI; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestDestination)
#include "tst_destination.moc"
