// The place page's rules: the gallery's photo list and its turning on a clock the tests move, the weather
// tile's texts, the photo upload (content type, the maximum checked before any request, what the page
// shows for the backend's answers) against a loopback peer, the activity chips, the nearby answer, and
// the QR code read back to the place link.
#include "CoreTest.h"
#include "ManualClock.h"
#include "RawHttpServer.h"
#include "TestPictures.h"

#include "core/ApiConstants.h"
#include "core/AppStrings.h"
#include "models/Destination.h"
#include "screens/DestinationActivityState.h"
#include "screens/DestinationDetailState.h"
#include "screens/DestinationGalleryState.h"
#include "screens/GalleryPhotos.h"
#include "screens/NearbyPlacesState.h"
#include "screens/WeatherTile.h"
#include "services/PhotoUploadForm.h"
#include "widgets/QrCodeItem.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Builds a record with a fixed id and name, so each test only chooses the main image and the extra
// images; the id reappears in the upload path checked in uploadSendsThePhotoAndShowsTheNewList.
Destination place(QString image, QStringList images)
{
    Destination destination;
    destination.id = QStringLiteral("lac-municipal-yaounde");
    destination.name = QStringLiteral("Lac Municipal");
    destination.image = std::move(image);
    destination.images = std::move(images);
    return destination;
}

}   // namespace

// One loopback peer serves every test in this class, so init() must reset it before each test;
// otherwise requestCount() and lastRequest() would carry over from the test before.
class DestinationDetailTest : public QObject
{
    Q_OBJECT

    RawHttpServer m_peer;
    // Holds the files that writeFile() creates as upload sources; missing.png is never written
    // here, which is what makes it unreadable.
    QTemporaryDir m_files;

private Q_SLOTS:
    // The whole run stops here if the peer cannot be started or the temporary folder cannot be
    // made, since the upload, activity and nearby tests all depend on both.
    void initTestCase()
    {
        QVERIFY(CoreTest::startCleanOn(m_peer));
        QVERIFY(m_files.isValid());
    }

    // Clears the scripted behaviour (responder, fixed answer) and the recorded requests, so a test
    // that expects zero requests sees only its own traffic.
    void init()
    {
        m_peer.setResponder({});
        m_peer.setAnswer({});
        m_peer.clearRequests();
    }

    // The rows pin down the merge rule: the main image comes first, the extra images follow in
    // their order, a repeat keeps only its first place, and empty texts are dropped; for example
    // "a.jpg" with {"b.jpg", "a.jpg", "c.jpg"} gives a, b, c.
    void galleryPhotos_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("image also in images") << QStringLiteral("a.jpg") << QStringList{"b.jpg", "a.jpg", "c.jpg"}
                                              << QStringList{"a.jpg", "b.jpg", "c.jpg"};
        QTest::newRow("duplicates among images") << QStringLiteral("a.jpg") << QStringList{"b.jpg", "b.jpg"}
                                                 << QStringList{"a.jpg", "b.jpg"};
        QTest::newRow("empty texts") << QString() << QStringList{"", "b.jpg", ""} << QStringList{"b.jpg"};
        QTest::newRow("none") << QString() << QStringList() << QStringList();
    }

    void galleryPhotos()
    {
        QFETCH(QString, image);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, expected);
        QCOMPARE(::galleryPhotos(image, extra), expected);
    }

    // A relative path is expected in the form ApiConstants::resolveImageUrl gives it, while a full
    // https address is expected exactly as written, in gallery order.
    void galleryUrlsAreResolvedAgainstTheBackend()
    {
        DestinationDetailState state;
        state.setDestination(place(QStringLiteral("media/a.jpg"), {QStringLiteral("https://img.test/b.jpg")}));
        QCOMPARE(state.galleryUrls(), (QStringList{ApiConstants::resolveImageUrl(QStringLiteral("media/a.jpg")),
                                                   QStringLiteral("https://img.test/b.jpg")}));
    }

    // The value rounds halves away from zero: 24.5 gives 25 and -0.5 gives -1, not 0 or -0.
    // Without weather the value is a dash and the label comes from the chosen language.
    void weatherTile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("known");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("code 2") << "fr" << true << 21.2 << 2 << QStringLiteral("⛅ 21°C")
                                << QStringLiteral("Partiellement nuageux");
        QTest::newRow("code 96") << "fr" << true << 19.0 << 96 << QStringLiteral("⛈️ 19°C") << QStringLiteral("Orage");
        QTest::newRow("24.5 rounds up") << "fr" << true << 24.5 << 2 << QStringLiteral("⛅ 25°C")
                                        << QStringLiteral("Partiellement nuageux");
        QTest::newRow("-0.5 rounds away from zero") << "fr" << true << -0.5 << 2 << QStringLiteral("⛅ -1°C")
                                                    << QStringLiteral("Partiellement nuageux");
        QTest::newRow("none") << "fr" << false << 0.0 << 0 << QStringLiteral("—") << QStringLiteral("Indisponible");
        QTest::newRow("none, English") << "en" << false << 0.0 << 0 << QStringLiteral("—")
                                       << QStringLiteral("Unavailable");
    }

    void weatherTile()
    {
        QFETCH(QString, language);
        QFETCH(bool, known);
        QFETCH(double, temperature);
        QFETCH(int, code);
        QFETCH(QString, value);
        QFETCH(QString, label);
        // The optional stays empty for the "none" rows, which is how the tile learns that no
        // weather is known.
        std::optional<WeatherInfo> weather;
        if (known)
            weather = WeatherInfo{temperature, code, true};
        const WeatherTile tile = WeatherTile::of(weather, AppStrings(language));
        // Every row here expects the same icon, while the loading tile below uses a different one,
        // so the icon tells the two states apart.
        QCOMPARE(tile.iconName, QStringLiteral("thermostat"));
        QCOMPARE(tile.value, value);
        QCOMPARE(tile.label, label);
    }

    // The loading tile is built from the language alone, with no weather at all; only its label
    // changes with the language.
    void weatherTileWhileLoading()
    {
        QCOMPARE(WeatherTile::loading(AppStrings(QStringLiteral("fr"))),
                 (WeatherTile{QStringLiteral("cloud"), QStringLiteral("…"), QStringLiteral("Météo")}));
        QCOMPARE(WeatherTile::loading(AppStrings(QStringLiteral("en"))).label, QStringLiteral("Weather"));
    }

    // The type follows only the extension of the last path segment, in any letter case:
    // "IMG_0001.JPEG" gives image/jpeg, but "/tmp/x.png/photo" has no extension of its own and
    // falls back to application/octet-stream.
    void contentTypeByExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("jpg") << "photo.jpg" << QByteArray("image/jpeg");
        QTest::newRow("JPEG upper case") << "IMG_0001.JPEG" << QByteArray("image/jpeg");
        QTest::newRow("png") << "lac.png" << QByteArray("image/png");
        QTest::newRow("webp") << "lac.webp" << QByteArray("image/webp");
        QTest::newRow("gif") << "lac.gif" << QByteArray("image/gif");
        QTest::newRow("heic") << "lac.heic" << QByteArray("image/heic");
        QTest::newRow("unknown") << "notes.txt" << QByteArray("application/octet-stream");
        QTest::newRow("no extension") << "photo" << QByteArray("application/octet-stream");
        QTest::newRow("extension only in a folder") << "/tmp/x.png/photo" << QByteArray("application/octet-stream");
    }

    void contentTypeByExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, type);
        QCOMPARE(PhotoUploadForm::contentTypeFor(fileName), type);
    }

    // Four extra photos is the maximum. The refusal must happen on the page before any network
    // traffic, and both asking and trying to upload report it.
    void fifthPhotoRefusedBeforeAnyRequest()
    {
        DestinationDetailState state;
        state.setDestination(place(QStringLiteral("a.jpg"), {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}));
        QSignalSpy failures(&state, &DestinationDetailState::failed);

        // Just asking mayAddPhoto() emits failed once, with the limit message, even though nothing
        // is uploaded.
        QVERIFY(!state.mayAddPhoto());
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().first().toString(),
                 QStringLiteral("Cette destination a déjà 4 photos supplémentaires (maximum)."));

        // The file really exists, so the second failure and the zero request count come from the
        // limit and not from an unreadable file.
        CoreTest::await(state.uploadPhotoAsync(QUrl::fromLocalFile(writeFile("fifth.png", "png bytes"))));
        QCOMPARE(failures.size(), 2);
        QCOMPARE(m_peer.requestCount(), 0);
        QVERIFY(!state.uploading());
        QCOMPARE(state.extraPhotos().size(), 4);
    }

    // The backend answers with the place's full list of extra images. The gallery then shows the
    // main image followed by that list.
    void uploadSendsThePhotoAndShowsTheNewList()
    {
        // The answer lists p1.jpg, which is already shown, and the expected gallery still has it
        // only once.
        m_peer.setAnswer(RawHttpServer::json(200, R"({"images": ["media/p1.jpg", "media/p2.png"]})"));
        DestinationDetailState state;
        state.setDestination(place(QStringLiteral("media/main.jpg"), {QStringLiteral("media/p1.jpg")}));
        QSignalSpy uploading(&state, &DestinationDetailState::uploadingChanged);
        QSignalSpy failures(&state, &DestinationDetailState::failed);

        CoreTest::await(state.uploadPhotoAsync(QUrl::fromLocalFile(writeFile("lac.png", "PNGDATA"))));

        // The uploading flag goes on before the request and off after the answer, so exactly two
        // change signals are expected.
        QCOMPARE(uploading.size(), 2);   // on, then off
        QVERIFY(!state.uploading());
        QCOMPARE(failures.size(), 0);
        QCOMPARE(state.galleryPhotos(), (QStringList{"media/main.jpg", "media/p1.jpg", "media/p2.png"}));
        const QByteArray request = m_peer.lastRequest();
        // The request must be a POST to the photos path built from the place id, with a multipart
        // part named photo that carries the file's base name, the type from contentTypeFor() and
        // the raw file bytes.
        QVERIFY(request.startsWith("POST /destinations/lac-municipal-yaounde/photos "));
        QVERIFY(request.contains("name=\"photo\"; filename=\"lac.png\""));
        QVERIFY(request.contains("Content-Type: image/png"));
        QVERIFY(request.contains("PNGDATA"));
    }

    // A detail text in an error answer is shown word for word. Every other failure shows the
    // generic message: an error without a detail, an error in plain text, or a 200 whose images
    // field is not an array of texts. In all of these the gallery stays as it was.
    void uploadFailureMessages_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        const QString generic = QStringLiteral("Échec de l'envoi de la photo.");
        QTest::newRow("detail shown as written")
            << RawHttpServer::json(409, R"({"detail": "Quatre photos au plus."})") << QStringLiteral("Quatre photos au plus.");
        QTest::newRow("error without detail") << RawHttpServer::json(500, R"({"error": "x"})") << generic;
        QTest::newRow("error as text") << RawHttpServer::answer(502, "text/plain", "Bad gateway") << generic;
        QTest::newRow("success that does not read") << RawHttpServer::json(200, R"({"images": "p.jpg"})") << generic;
        QTest::newRow("images not all texts") << RawHttpServer::json(200, R"({"images": ["p.jpg", 3]})") << generic;
    }

    void uploadFailureMessages()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        m_peer.setAnswer(answer);
        DestinationDetailState state;
        state.setDestination(place(QStringLiteral("main.jpg"), {}));
        QSignalSpy failures(&state, &DestinationDetailState::failed);

        CoreTest::await(state.uploadPhotoAsync(QUrl::fromLocalFile(writeFile("x.jpg", "JPEG"))));

        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().first().toString(), message);
        // The gallery is unchanged after each failure, including a 200 answer that could not be
        // read.
        QCOMPARE(state.galleryPhotos(), QStringList{"main.jpg"});
        QVERIFY(!state.uploading());
    }

    // A file that cannot be read ends the upload quietly: no message, no request, and the flag is
    // left off.
    void unreadableFileEndsWithoutMessageOrRequest()
    {
        DestinationDetailState state;
        state.setDestination(place(QStringLiteral("main.jpg"), {}));
        QSignalSpy failures(&state, &DestinationDetailState::failed);
        CoreTest::await(state.uploadPhotoAsync(QUrl::fromLocalFile(m_files.filePath("missing.png"))));
        QCOMPARE(failures.size(), 0);
        QCOMPARE(m_peer.requestCount(), 0);
        QVERIFY(!state.uploading());
    }

    // The responder holds its answer for 300 ms, which leaves time to delete the page while the
    // request is still in flight.
    void answerAfterThePageClosedIsDropped()
    {
        m_peer.setResponder([](const RawHttpServer::Request&) {
            return RawHttpServer::Reply{RawHttpServer::json(200, R"({"images": ["p.jpg"]})"), 300ms};
        });
        auto* state = new DestinationDetailState;
        state->setDestination(place(QStringLiteral("main.jpg"), {}));
        // The task is kept and not awaited here, so that the page can be destroyed while the
        // upload is still running.
        QCoro::Task<> upload = state->uploadPhotoAsync(QUrl::fromLocalFile(writeFile("y.jpg", "JPEG")));
        // Waiting until the peer has the request makes sure the deletion happens mid-request and
        // not before the upload starts.
        QTRY_COMPARE(m_peer.requestCount(), 1);
        delete state;
        CoreTest::await(std::move(upload));   // ends without touching the deleted page
    }

    // The manual clock fires delays only when the test moves it, so tick times are exact. With two
    // photos the page moves 0 to 1, then wraps to 0. A touch holds the turning until 5 s after the
    // last touch.
    void galleryTurnsEvery4sAndRestsAfterATouch()
    {
        ManualClock clock;
        DestinationGalleryState gallery;
        gallery.setClock(clock);
        gallery.setCount(2);
        QSignalSpy advances(&gallery, &DestinationGalleryState::advance);
        // The pager reports each page it reaches.
        connect(&gallery, &DestinationGalleryState::advance, &gallery, &DestinationGalleryState::setCurrentPage);
        gallery.start();

        clock.advance(3999ms);
        QCOMPARE(advances.size(), 0);
        clock.advance(1ms);
        QCOMPARE(advances.size(), 1);
        QCOMPARE(advances.last().first().toInt(), 1);
        clock.advance(4s);
        QCOMPARE(advances.last().first().toInt(), 0);   // wraps to the first photo

        gallery.userInteraction();   // at 8 s
        QVERIFY(gallery.paused());
        clock.advance(3s);           // 11 s
        gallery.userInteraction();   // the pause starts again from here
        clock.advance(4s);           // 15 s: the 12 s tick was held
        QCOMPARE(advances.size(), 2);
        QVERIFY(gallery.paused());
        clock.advance(1s);           // 16 s: 5 s after the last touch, and a tick on the same moment
        QVERIFY(!gallery.paused());
        // Four turns by 20 s means ticks at 4, 8, 16 and 20 s: only the 12 s tick was lost to the
        // pause, and the 16 s tick, landing as the pause ends, still counted.
        clock.advance(4s);
        QCOMPARE(advances.size(), 4);
    }

    // Whether the gallery turns is decided at the first start() from the count then known. A
    // single photo leaves no pending delay on the clock, and neither a later count nor a second
    // start() changes that.
    void galleryWithOnePhotoNeverTurns()
    {
        ManualClock clock;
        DestinationGalleryState gallery;
        gallery.setClock(clock);
        gallery.setCount(1);
        QSignalSpy advances(&gallery, &DestinationGalleryState::advance);
        gallery.start();
        gallery.setCount(3);   // photos added later
        gallery.start();       // decided once already: a page shown again does not restart it
        clock.advance(20s);
        QCOMPARE(advances.size(), 0);
        QVERIFY(!gallery.autoplaying());
        QVERIFY(clock.pendingDelays().isEmpty());
    }

    // A chip appears only for a count above zero, always in the order today, tomorrow, week, each
    // with its own tone. With all counts at zero the list is empty, and the default AppStrings()
    // gives the French texts.
    void activityChips_data()
    {
        QTest::addColumn<int>("today");
        QTest::addColumn<int>("tomorrow");
        QTest::addColumn<int>("thisWeek");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("tones");
        QTest::newRow("0 0 3") << 0 << 0 << 3 << QStringList{"3 cette semaine"} << QStringList{"week"};
        QTest::newRow("all") << 2 << 1 << 7 << QStringList{"2 aujourd'hui", "1 demain", "7 cette semaine"}
                             << QStringList{"today", "tomorrow", "week"};
        QTest::newRow("none") << 0 << 0 << 0 << QStringList() << QStringList();
    }

    void activityChips()
    {
        QFETCH(int, today);
        QFETCH(int, tomorrow);
        QFETCH(int, thisWeek);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, tones);
        QStringList gotTexts;
        QStringList gotTones;
        for (const auto& chip : DestinationActivityState::chipsFor({today, tomorrow, thisWeek}, AppStrings())) {
            gotTexts.append(chip.text);
            gotTones.append(chip.tone);
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotTones, tones);
    }

    // A null count reads as 0, so the 0, 0, 3 answer gives one chip. A 404 or a count given as
    // text marks the load as failed and leaves no chips.
    void activityAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("chips");
        QTest::newRow("null counts as 0") << RawHttpServer::json(200, R"({"today": null, "tomorrow": 0, "this_week": 3})")
                                          << false << 1;
        QTest::newRow("not found") << RawHttpServer::json(404, R"({"detail": "Not found"})") << true << 0;
        QTest::newRow("count as text") << RawHttpServer::json(200, R"({"today": "2"})") << true << 0;
    }

    void activityAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, failed);
        QFETCH(int, chips);
        m_peer.setAnswer(answer);
        DestinationActivityState activity;
        activity.setDestinationId(QStringLiteral("lac"));
        // Setting the id already puts the state in loading, before loadAsync() is called; after
        // the load, loading is off whatever the answer was.
        QVERIFY(activity.loading());
        CoreTest::await(activity.loadAsync());
        QVERIFY(!activity.loading());
        QCOMPARE(activity.failed(), failed);
        QCOMPARE(activity.chips().size(), chips);
        QVERIFY(m_peer.lastRequest().startsWith("GET /itineraries/destination-activity/lac "));
    }

    // The subtitle shows the distance, then the quartier, joined by " · ". Under 1 km the distance
    // is in metres (0.4 gives "400 m"); otherwise it is in kilometres with one decimal (2.25 gives
    // "2.3 km"). One record without a distance or an id empties the whole list, not just that
    // tile.
    void nearbyAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("subtitles");
        QTest::newRow("two places") << QByteArray(R"({"results": [
                {"id": "a", "name": "A", "quartier": "Bastos", "distance_km": 0.4},
                {"id": "b", "name": "B", "quartier": "Mvog-Mbi", "distance_km": 2.25}]})")
                                    << QStringList{"400 m · Bastos", "2.3 km · Mvog-Mbi"};
        QTest::newRow("no results") << QByteArray(R"({"results": []})") << QStringList();
        QTest::newRow("one without distance") << QByteArray(R"({"results": [
                {"id": "a", "name": "A", "distance_km": 0.4}, {"id": "b", "name": "B"}]})") << QStringList();
        QTest::newRow("a record that does not read") << QByteArray(R"({"results": [{"name": "A", "distance_km": 1}]})")
                                                     << QStringList();
    }

    void nearbyAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, subtitles);
        m_peer.setAnswer(RawHttpServer::json(200, body));
        NearbyPlacesState nearby;
        nearby.setDestinationId(QStringLiteral("lac"));
        CoreTest::await(nearby.loadAsync());
        QVERIFY(!nearby.loading());
        QStringList got;
        for (const QVariant& tile : nearby.tiles())
            got.append(tile.toMap().value(QStringLiteral("subtitle")).toString());
        QCOMPARE(got, subtitles);
        // The request must ask for at most six places within 3.0 km.
        QVERIFY(m_peer.lastRequest().startsWith("GET /destinations/lac/nearby?limit=6&max_km=3.0 "));
    }

    // Only http and https addresses give an outside map link. A local file, any other scheme or
    // plain text leaves outsideMapUrl() empty, and the test treats an empty link as not shown.
    void outsideMapOnlyForWebAddresses_data()
    {
        QTest::addColumn<QString>("mapsUrl");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://maps.google.com/?q=3.86,11.50" << true;
        QTest::newRow("http") << "http://maps.example.test/lac" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("other scheme") << "javascript:alert(1)" << false;
        QTest::newRow("not an address") << "lac municipal" << false;
    }

    void outsideMapOnlyForWebAddresses()
    {
        QFETCH(QString, mapsUrl);
        QFETCH(bool, shown);
        DestinationDetailState state;
        Destination destination = place({}, {});
        destination.mapsUrl = mapsUrl;
        state.setDestination(destination);
        QCOMPARE(!state.outsideMapUrl().isEmpty(), shown);
    }

    // The rendered code must be exactly 220 by 220 pixels. Its corner at (5, 5) must be fully
    // transparent, and decoding the picture must give back the place link character for character.
    void qrCodeReadsBackToThePlaceLink()
    {
        const QString link = ApiConstants::destinationLink(QStringLiteral("monument-de-la-reunification"));
        const QImage code = QrCodeItem::render(link, 220, 10);
        QCOMPARE(code.size(), QSize(220, 220));
        QCOMPARE(code.pixelColor(5, 5).alpha(), 0);   // the quiet zone is see-through
        QCOMPARE(TestPictures::readQrCode(code), link);
    }

private:
    // Writes the bytes into the temporary folder and returns the full path there, or an empty
    // string when the file cannot be opened for writing.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_files.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return file.fileName();
    }
};

QTEST_MAIN(DestinationDetailTest)
#include "tst_destination_detail.moc"
