// The current weather: the code table, reading the forecast answer, the rain rule and the rain warning,
// and forecast requests against a loopback peer that answers as the Open-Meteo service.
#include "CoreTest.h"
#include "ManualClock.h"
#include "RawHttpServer.h"

#include "screens/RainWarningBannerState.h"
#include "services/WeatherService.h"

#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The current block holds temperature 27.4, code 61 and is_day 1, which realAnswer and the "full
// answer" row expect. The other fields are present only to make the answer look complete.
const QByteArray forecastAnswer = R"({
  "latitude": 3.875, "longitude": 11.5, "generationtime_ms": 0.03, "utc_offset_seconds": 3600,
  "timezone": "Africa/Douala", "timezone_abbreviation": "WAT", "elevation": 726.0,
  "current_units": {"time": "iso8601", "interval": "seconds", "temperature_2m": "°C", "weather_code": "wmo code", "is_day": ""},
  "current": {"time": "2026-12-17T14:00", "interval": 900, "temperature_2m": 27.4, "weather_code": 61, "is_day": 1}
})";

std::optional<WeatherInfo> readForecast(const QByteArray& json)
{
    // Text that does not parse gives a null document, whose object() is empty, so the reader sees
    // no current block.
    return WeatherInfo::fromForecastJson(QJsonDocument::fromJson(json).object());
}

// Keeps the outcome where silentService can watch it while the request is still pending. finished
// is set only once fetchCurrent has returned, whatever it returned.
struct ForecastRequest
{
    bool finished = false;
    std::optional<WeatherInfo> weather;

    QCoro::Task<> run(WaitClock& clock)
    {
        weather = co_await WeatherService::fetchCurrent(3.848, 11.5021, clock);
        finished = true;
    }
};

// Builds a stop as a map with name and weather keys, the shape RainWarningBannerState reads.
QVariantMap stop(const QString& name, const QVariant& weather)
{
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("weather"), weather}};
}

QVariant weatherOf(int code)
{
    // Only the code varies between stops; temperature and day are fixed.
    return QVariant::fromValue(WeatherInfo{25, code, true});
}

}   // namespace

class TestWeather : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The loopback server starts once, and its address is put in KOLAVIA_WEATHER_URL before
        // any fetch, so every request in the run goes to it.
        QVERIFY(m_forecast.listen());
        qputenv("KOLAVIA_WEATHER_URL", m_forecast.baseUrl().toUtf8());
    }

    void init()
    {
        // Each case starts with the full answer and an empty request log, so requestCount counts
        // only that case's requests.
        m_forecast.setAnswer(RawHttpServer::json(200, forecastAnswer));
        m_forecast.clearRequests();
    }

    void codeTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        // The rows probe the ends of each band of codes. Only code 0 differs between day and
        // night, and negatives count as partly cloudy. Gaps such as 4, 50, 71 and 94 read
        // Variable, while 58 and 60 read Variable but keep the rain emoji.
        QTest::newRow("0 by day") << 0 << true << "☀️" << "Ciel dégagé" << "Clear sky";
        QTest::newRow("0 by night") << 0 << false << "🌙" << "Ciel dégagé" << "Clear sky";
        QTest::newRow("1") << 1 << true << "⛅" << "Partiellement nuageux" << "Partly cloudy";
        QTest::newRow("2 by night") << 2 << false << "⛅" << "Partiellement nuageux" << "Partly cloudy";
        QTest::newRow("below 0") << -1 << true << "⛅" << "Partiellement nuageux" << "Partly cloudy";
        QTest::newRow("3") << 3 << true << "☁️" << "Couvert" << "Overcast";
        QTest::newRow("4") << 4 << true << "🌡️" << "Variable" << "Variable";
        QTest::newRow("45") << 45 << true << "🌫️" << "Brume" << "Mist";
        QTest::newRow("48") << 48 << true << "🌫️" << "Brume" << "Mist";
        QTest::newRow("50") << 50 << true << "🌡️" << "Variable" << "Variable";
        QTest::newRow("51") << 51 << true << "🌧️" << "Bruine" << "Drizzle";
        QTest::newRow("57") << 57 << true << "🌧️" << "Bruine" << "Drizzle";
        QTest::newRow("58") << 58 << true << "🌧️" << "Variable" << "Variable";
        QTest::newRow("60") << 60 << true << "🌧️" << "Variable" << "Variable";
        QTest::newRow("61") << 61 << true << "🌧️" << "Pluie" << "Rain";
        QTest::newRow("67") << 67 << true << "🌧️" << "Pluie" << "Rain";
        QTest::newRow("71 (snow)") << 71 << true << "🌡️" << "Variable" << "Variable";
        QTest::newRow("80") << 80 << true << "🌦️" << "Averses" << "Showers";
        QTest::newRow("82") << 82 << true << "🌦️" << "Averses" << "Showers";
        QTest::newRow("94") << 94 << true << "🌡️" << "Variable" << "Variable";
        QTest::newRow("95") << 95 << true << "⛈️" << "Orage" << "Thunderstorm";
        QTest::newRow("99 by night") << 99 << false << "⛈️" << "Orage" << "Thunderstorm";
    }

    void codeTable()
    {
        QFETCH(int, code);
        QFETCH(bool, isDay);
        QFETCH(QString, emoji);
        QFETCH(QString, french);
        QFETCH(QString, english);
        const WeatherInfo info{26.5, code, isDay};
        QCOMPARE(info.emoji(), emoji);
        QCOMPARE(info.label(true), french);
        QCOMPARE(info.label(false), english);
    }

    void emojiPresentationSelectors()
    {
        // The sun and storm emoji end with the variation selector U+FE0F, which asks for emoji
        // presentation; the moon and the sun behind a cloud carry none.
        QVERIFY(WeatherInfo({20, 0, true}).emoji().endsWith(QChar(0xFE0F)));
        QVERIFY(WeatherInfo({20, 95, true}).emoji().endsWith(QChar(0xFE0F)));
        QVERIFY(!WeatherInfo({20, 0, false}).emoji().contains(QChar(0xFE0F)));
        QVERIFY(!WeatherInfo({20, 2, true}).emoji().contains(QChar(0xFE0F)));
    }

    void rainRule_data()
    {
        // Across these rows, 50 and below mean no rain, and 51 and above, snow and storms
        // included, mean rain.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("rain");
        QTest::newRow("clear") << 0 << false;
        QTest::newRow("50") << 50 << false;
        QTest::newRow("51") << 51 << true;
        QTest::newRow("71 (snow)") << 71 << true;
        QTest::newRow("storm") << 95 << true;
    }

    void rainRule()
    {
        QFETCH(int, code);
        QFETCH(bool, rain);
        QCOMPARE(WeatherInfo({22, code, true}).rainExpected(), rain);
    }

    void readAnswer_data()
    {
        // The code and is_day are cut to their integer part, and only an is_day of exactly 1 means
        // day, so 0.0 and 2 are night. A text, boolean, null, missing field or non-object current
        // rejects the whole answer.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("isDay");
        QTest::newRow("full answer") << forecastAnswer << true << 27.4 << 61 << true;
        QTest::newRow("integer part of numbers") << QByteArray(R"({"current": {"temperature_2m": 19, "weather_code": 3.9, "is_day": 0.0}})") << true << 19.0 << 3 << false;
        QTest::newRow("is_day 2 is night") << QByteArray(R"({"current": {"temperature_2m": 19, "weather_code": 0, "is_day": 2}})") << true << 19.0 << 0 << false;
        QTest::newRow("no current") << QByteArray(R"({"latitude": 3.8})") << false << 0.0 << 0 << false;
        QTest::newRow("current an array") << QByteArray(R"({"current": []})") << false << 0.0 << 0 << false;
        QTest::newRow("temperature a text") << QByteArray(R"({"current": {"temperature_2m": "27", "weather_code": 0, "is_day": 1}})") << false << 0.0 << 0 << false;
        QTest::newRow("code missing") << QByteArray(R"({"current": {"temperature_2m": 27, "is_day": 1}})") << false << 0.0 << 0 << false;
        QTest::newRow("is_day a boolean") << QByteArray(R"({"current": {"temperature_2m": 27, "weather_code": 0, "is_day": true}})") << false << 0.0 << 0 << false;
        QTest::newRow("code null") << QByteArray(R"({"current": {"temperature_2m": 27, "weather_code": null, "is_day": 1}})") << false << 0.0 << 0 << false;
    }

    void readAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, read);
        const std::optional<WeatherInfo> info = readForecast(json);
        QCOMPARE(info.has_value(), read);
        // A rejected answer has no values to compare, so the remaining columns are not fetched.
        if (!info)
            return;
        QFETCH(double, temperature);
        QFETCH(int, code);
        QFETCH(bool, isDay);
        QCOMPARE(info->temperature, temperature);
        QCOMPARE(info->weatherCode, code);
        QCOMPARE(info->isDay, isDay);
    }

    void rainWarning()
    {
        RainWarningBannerState banner;
        QVERIFY(!banner.shown());
        // Of the four stops, only codes 51 and 71 count as rain. The stop at 50 and the one with a
        // null weather are skipped, and the named stops keep their order.
        banner.setStops({stop(QStringLiteral("Marché Mokolo"), weatherOf(51)), stop(QStringLiteral("Mont Fébé"), weatherOf(50)),
                         stop(QStringLiteral("Musée national"), QVariant::fromValue(nullptr)),
                         stop(QStringLiteral("Lac municipal"), weatherOf(71))});
        QVERIFY(banner.shown());
        QCOMPARE(banner.text(), QStringLiteral("Pluie prévue pour : Marché Mokolo, Lac municipal. Pensez à prévoir une "
                                               "activité intérieure de secours."));
        // Changing the language alone rebuilds the text from the same stops.
        banner.setLanguageCode(QStringLiteral("en"));
        QCOMPARE(banner.text(), QStringLiteral("Rain expected for: Marché Mokolo, Lac municipal. Consider planning an "
                                               "indoor backup activity."));
        // With no rainy stop the banner hides and its text is empty, including for a stop whose
        // weather is an invalid QVariant.
        banner.setStops({stop(QStringLiteral("Mont Fébé"), weatherOf(3)), stop(QStringLiteral("Musée national"), QVariant())});
        QVERIFY(!banner.shown());
        QVERIFY(banner.text().isEmpty());
    }

    // The request as described, with no token, and the current weather read from a real-looking answer.
    void realAnswer()
    {
        const std::optional<WeatherInfo> weather = CoreTest::await(WeatherService::fetchCurrent(3.848, 11.5021));
        QVERIFY(weather);
        QCOMPARE(weather->temperature, 27.4);
        QCOMPARE(weather->weatherCode, 61);
        QVERIFY(weather->isDay);
        QCOMPARE(m_forecast.requestCount(), 1);
        // Coordinates are sent as given, together with the three current fields and a fixed time
        // zone.
        QCOMPARE(m_forecast.requests().first().target(),
                 QByteArray("/v1/forecast?latitude=3.848&longitude=11.5021&current=temperature_2m,weather_code,is_day"
                            "&timezone=Africa/Douala"));
        // No Authorization header is sent.
        QVERIFY(m_forecast.lastHeader("Authorization").isEmpty());
    }

    void brokenAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Each broken answer yields no weather at all, never partial values, after exactly one
        // request.
        QTest::newRow("HTTP 500") << RawHttpServer::json(500, forecastAnswer);
        QTest::newRow("not JSON") << RawHttpServer::answer(200, "text/plain", "rate limited");
        QTest::newRow("no current") << RawHttpServer::json(200, R"({"latitude": 3.875, "longitude": 11.5})");
        QTest::newRow("wrong types") << RawHttpServer::json(200, R"({"current": {"temperature_2m": "hot", "weather_code": 0, "is_day": 1}})");
        QTest::newRow("JSON array") << RawHttpServer::json(200, "[1, 2]");
        // The first 80 bytes stop inside the JSON object, so parsing fails.
        QTest::newRow("cut short") << RawHttpServer::json(200, forecastAnswer.left(80));
    }

    void brokenAnswer()
    {
        QFETCH(QByteArray, answer);
        m_forecast.setAnswer(answer);
        QVERIFY(!CoreTest::await(WeatherService::fetchCurrent(3.848, 11.5021)));
        QCOMPARE(m_forecast.requestCount(), 1);
    }

    // A service that takes the request and never answers: none once 8 s passed without a byte.
    void silentService()
    {
        // An empty answer makes the server take the request and send nothing back.
        m_forecast.setAnswer({});
        ManualClock clock;
        ForecastRequest request;
        // The task starts as soon as it is created and is kept in running. The short waits let the
        // event loop deliver the request and each clock advance.
        QCoro::Task<> running = request.run(clock);
        QTRY_COMPARE(m_forecast.requestCount(), 1);
        QTest::qWait(50);
        // After 7999 ms the request is still pending; one more millisecond reaches 8 s and ends it
        // with no weather.
        clock.advance(7999ms);
        QTest::qWait(50);
        QVERIFY(!request.finished);
        clock.advance(1ms);
        QTRY_VERIFY(request.finished);
        QVERIFY(!request.weather);
    }

    void unreachableService()
    {
        // With the listener closed the connection cannot be made, and fetchCurrent gives no
        // weather. listen() afterwards reopens the server for later cases.
        m_forecast.close();
        QVERIFY(!CoreTest::await(WeatherService::fetchCurrent(3.848, 11.5021)));
        QVERIFY(m_forecast.listen());
    }

private:
    // Shared by every case; init resets its answer and request log.
    RawHttpServer m_forecast;
};

QTEST_GUILESS_MAIN(TestWeather)
#include "tst_weather.moc"
