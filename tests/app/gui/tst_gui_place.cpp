// The place page on the real backend, with the weather from a loopback server speaking the forecast
// service's format and the position from an NMEA log: its sections in both languages and themes at 400
// and 1280 px, the header folding into its bar, the gallery turning and resting after a touch, a real
// photo upload, the nearby row leading to another place, and the QR dialog read back to the place link.

#include "RawHttpServer.h"
#include "SignedInTestCase.h"
#include "TestPictures.h"

#include "core/ApiConstants.h"
#include "models/Destination.h"
#include "providers/DestinationProvider.h"
#include "providers/FavoritesProvider.h"
#include "root/KolaviaApp.h"
#include "root/Navigator.h"
#include "screens/DestinationDetailState.h"
#include "services/LiveConnection.h"

#include <QColor>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr char kPlaceId[] = "monument-de-la-reunification";
constexpr char kNmeaSource[] = "KOLAVIA_NMEA_SOURCE";

}   // namespace

class PlacePageTest : public SignedInTestCase
{
    Q_OBJECT

public:
    PlacePageTest() : SignedInTestCase(QStringLiteral("Mireille Atangana")) {}

private Q_SLOTS:
    void initTestCase()
    {
        // QtTest marks its processes so that Qt Positioning hides the plugins that reach real devices;
        // the NMEA reader is wanted here, on a log file.
        qunsetenv("QT_QTESTLIB_RUNNING");
        m_weather.setAnswer(RawHttpServer::json(
            200, R"({"latitude": 3.86, "longitude": 11.5, "timezone": "Africa/Douala",
                     "current": {"time": "2026-03-07T10:00", "interval": 900, "temperature_2m": 24.5,
                                 "weather_code": 2, "is_day": 1}})"));
        QVERIFY(m_weather.listen());
        qputenv("KOLAVIA_WEATHER_URL", m_weather.baseUrl().toUtf8());
        QVERIFY(m_files.isValid());
        SignedInTestCase::initTestCase();
    }

    void init()
    {
        SignedInTestCase::init();
        qputenv(kNmeaSource, QFile::encodeName(QFINDTESTDATA("../core/data/yaounde-centre.nmea")));
    }

    void cleanup()
    {
        SignedInTestCase::cleanup();
        qunsetenv(kNmeaSource);
    }

    void sections_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        QTest::newRow("400 fr light") << 400 << "fr" << "light";
        QTest::newRow("400 en dark") << 400 << "en" << "dark";
        QTest::newRow("1280 fr dark") << 1280 << "fr" << "dark";
        QTest::newRow("1280 en light") << 1280 << "en" << "light";
    }

    void sections()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(QString, theme);
        const bool french = language == QLatin1String("fr");
        GuiHarness::setPreference(QStringLiteral("language_code"), language);
        GuiHarness::setPreference(QStringLiteral("theme_mode"), theme);
        QVERIFY(m_gui.openHome({width, 900}, false));
        const Destination place = fetchPlace(QString::fromLatin1(kPlaceId));
        QVERIFY(openPlace(place));

        QCOMPARE(m_gui.textOf(QStringLiteral("detailTitle")), place.name);
        QCOMPARE(m_gui.textOf(QStringLiteral("detailQuartier")), place.quartier);
        QTRY_COMPARE_WITH_TIMEOUT(tileText("weatherTile", "infoTileValue"), QStringLiteral("⛅ 25°C"), 10000);
        QCOMPARE(tileText("weatherTile", "infoTileLabel"),
                 french ? QStringLiteral("Partiellement nuageux") : QStringLiteral("Partly cloudy"));
        QCOMPARE(tileText("budgetTile", "infoTileLabel"), french ? QStringLiteral("Budget moyen") : QStringLiteral("Average budget"));
        QCOMPARE(tileText("bestTimeTile", "infoTileValue"), place.bestTime);
        QTRY_VERIFY_WITH_TIMEOUT(m_gui.find(QStringLiteral("distanceChip")), 10000);
        const QString distance = m_gui.find(QStringLiteral("distanceChip"))->property("text").toString();
        QVERIFY2(distance.endsWith(french ? QStringLiteral(" de vous") : QStringLiteral(" from you")), qPrintable(distance));
        QVERIFY(place.history);
        QCOMPARE(m_gui.textOf(QStringLiteral("historyText")), *place.history);
        QVERIFY(m_gui.find(QStringLiteral("detailMap")));
        QCOMPARE(m_gui.find(QStringLiteral("detailMap"))->property("stops").toList().size(), 1);
        QVERIFY(m_gui.find(QStringLiteral("directionsButton")));
        QVERIFY(!m_gui.find(QStringLiteral("outsideMapButton")));   // the seed place has no outside map page
        // The backend counts no planned activity yet: the section stays away.
        QTRY_VERIFY(!m_gui.find(QStringLiteral("activitySection")));
        QTRY_VERIFY_WITH_TIMEOUT(m_gui.countVisible(QStringLiteral("nearbyTile")) > 0, 10000);

        const QString name = QStringLiteral("place-%1-%2-%3").arg(width).arg(language, theme);
        QVERIFY(m_gui.waitForMapsDrawn());
        m_gui.screenshot(name + QStringLiteral("-top"));
        QQuickItem* trip = m_gui.find(QStringLiteral("addToTripButton"));
        QVERIFY(trip);
        m_gui.scrollIntoView(trip);
        m_gui.waitForFrame();
        m_gui.screenshot(name + QStringLiteral("-bottom"));
        QVERIFY(m_gui.click(trip));
        QVERIFY(m_gui.waitFor(QStringLiteral("snackBarText")));
        QVERIFY(m_gui.textOf(QStringLiteral("snackBarText"))
                    .startsWith(french ? QStringLiteral("Les sorties arrivent") : QStringLiteral("Trips are coming")));

        QVERIFY(m_gui.click(QStringLiteral("directionsButton")));
        QTRY_VERIFY(m_gui.find(QStringLiteral("directionsScreen")));
    }

    void headerFoldsIntoItsBar()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(openPlace(fetchPlace(QString::fromLatin1(kPlaceId))));
        QQuickItem* header = m_gui.find(QStringLiteral("detailHeader"));
        QQuickItem* page = m_gui.find(QStringLiteral("detailPage"));
        QVERIFY(header && page);
        QCOMPARE(header->height(), 260.0);

        // Part way: the header shrinks with the page, pixel for pixel (a finger lifted there would flick
        // on, so the page is placed there directly).
        page->setProperty("contentY", 100);
        QCOMPARE(header->height(), 160.0);
        page->setProperty("contentY", 0);

        const QPointF from(200, 600);
        m_gui.drag(from, from - QPointF(0, 400));
        QTRY_VERIFY(!page->property("moving").toBool());
        QCOMPARE(header->height(), 56.0);
        QVERIFY(m_gui.find(QStringLiteral("detailTitle")));
        // Folded, the title takes the bar's own text colour (it stayed white on the white light bar).
        QCOMPARE(m_gui.find(QStringLiteral("detailTitle"))->property("color").value<QColor>().name(),
                 m_gui.theme()->property("titleBarForeground").value<QColor>().name());
        QVERIFY(!m_gui.find(QStringLiteral("addPhotoButton")));
        // Its long name ends before the heart, share and QR buttons instead of running under them.
        QQuickItem* title = m_gui.find(QStringLiteral("detailTitle"));
        QQuickItem* heart = m_gui.find(QStringLiteral("detailFavorite"));
        QVERIFY(heart);
        QVERIFY(title->mapToScene(QPointF(title->width(), 0)).x() <= heart->mapToScene(QPointF(0, 0)).x());
        m_gui.screenshot(QStringLiteral("place-400-header-collapsed"));

        page->setProperty("contentY", 0);
        QTRY_COMPARE(header->height(), 260.0);
    }

    void photoUploadShowsInTheGallery()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        const Destination place = fetchPlace(QStringLiteral("musee-de-la-blackitude"));
        QVERIFY(openPlace(place));
        QQuickItem* gallery = m_gui.find(QStringLiteral("destinationGallery"));
        QVERIFY(gallery);
        const int before = photoCount();
        QCOMPARE(before, 1 + int(place.images.size()));
        QVERIFY(!m_gui.find(QStringLiteral("galleryDots")) || before > 1);

        const QString file = m_files.filePath(QStringLiteral("green.png"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(TestPictures::png({64, 48}, Qt::darkGreen));
        out.close();
        QVERIFY(m_gui.click(QStringLiteral("addPhotoButton")));
        QVERIFY(m_gui.chooseFile(screenObject("photoPicker"), file));
        QObject* state = screenObject("destinationDetailState");
        QVERIFY(state);
        QVERIFY(state->property("uploading").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!state->property("uploading").toBool(), 15000);
        QCOMPARE(photoCount(), before + 1);
        QVERIFY(m_gui.find(QStringLiteral("galleryDots")));
        // The new photo is shown at once, with a short word.
        QTRY_COMPARE(gallery->property("currentPage").toInt(), before);
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("snackBarText")), QStringLiteral("Photo ajoutée"));
        m_gui.screenshot(QStringLiteral("place-400-after-upload"));

        // The backend kept it: the place read again has it among its photos.
        QCOMPARE(fetchPlace(place.id).images.size(), place.images.size() + 1);

        // Opened again by its id, the page reads the store's one copy, which has the photo too.
        QMetaObject::invokeMethod(m_gui.window(), "goBack");
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("destinationDetailScreen")));
        m_gui.app()->navigator()->openPlace(place.id);
        QVERIFY(m_gui.waitFor(QStringLiteral("destinationDetailScreen")));
        QTRY_COMPARE(photoCount(), before + 1);
    }

    // The picker offers the kinds the backend takes, opens in the Pictures folder and speaks French with
    // the app (Qt's own translations); English with the app in English.
    void photoPickerSpeaksTheAppsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("fr") << "fr" << "Annuler";
        QTest::newRow("en") << "en" << "Cancel";
    }

    void photoPickerSpeaksTheAppsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        GuiHarness::setPreference(QStringLiteral("language_code"), language);
        QVERIFY(m_gui.openHome({1280, 900}, false));
        QVERIFY(openPlace(fetchPlace(QString::fromLatin1(kPlaceId))));
        QObject* picker = screenObject("photoPicker");
        QVERIFY(picker);
        const QStringList filters = picker->property("nameFilters").toStringList();
        QCOMPARE(filters.size(), 1);
        QVERIFY2(filters.first().endsWith(QStringLiteral("(*.jpg *.jpeg *.png *.webp *.gif)")), qPrintable(filters.first()));
        QCOMPARE(picker->property("currentFolder").toUrl(), DestinationDetailState::picturesFolder());
        QVERIFY(m_gui.click(QStringLiteral("addPhotoButton")));
        QVERIFY(QTest::qWaitFor([picker] { return picker->property("visible").toBool(); }));
        QStringList texts;
        QTRY_VERIFY2((texts = m_gui.visibleTexts()).contains(cancel),
                     qPrintable(texts.join(QStringLiteral(" | "))));
        m_gui.waitForFrame();
        m_gui.screenshot(QStringLiteral("place-1280-photo-picker-%1").arg(language));
        QVERIFY(QMetaObject::invokeMethod(picker, "reject"));
    }

    // A heart on the page itself: it shares the favourites store, online and queued offline.
    void heartOnThePage()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QVERIFY(openPlace(fetchPlace(QString::fromLatin1(kPlaceId))));
        QQuickItem* heart = m_gui.find(QStringLiteral("detailFavorite"));
        QVERIFY(heart);
        QCOMPARE(heart->property("favorite").toBool(), false);
        QVERIFY(m_gui.click(heart));
        QTRY_VERIFY(heart->property("favorite").toBool());
        // The backend took it (a refusal would undo it).
        QTest::qWait(500);
        QVERIFY(heart->property("favorite").toBool());
        m_gui.screenshot(QStringLiteral("place-1280-heart-on"));

        // The backend out of reach: the tap shows at once and waits in the queue (the next test's set-up
        // brings the backend back).
        m_server.stop();
        QVERIFY(m_gui.click(heart));
        QTRY_VERIFY(!heart->property("favorite").toBool());
        QTest::qWait(500);
        QVERIFY(!heart->property("favorite").toBool());
    }

    // Two apps of one user on one server (a phone and a laptop): a heart tapped in one shows in the other
    // within a second or so, through the live socket, and back.
    void aHeartTappedInOneAppShowsInTheOther()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        GuiHarness other;
        QVERIFY(other.openHome({1280, 900}));
        const Destination place = fetchPlace(QString::fromLatin1(kPlaceId));
        QVERIFY(openPlace(place));
        other.app()->navigator()->openPlace(place.id);
        QVERIFY(other.waitFor(QStringLiteral("destinationDetailScreen")));
        other.waitForPagesToSettle();
        QTRY_VERIFY_WITH_TIMEOUT(m_gui.app()->live()->connected() && other.app()->live()->connected(), 10000);

        QQuickItem* heart = m_gui.find(QStringLiteral("detailFavorite"));
        QQuickItem* otherHeart = other.find(QStringLiteral("detailFavorite"));
        QVERIFY(heart && otherHeart);
        QCOMPARE(otherHeart->property("favorite").toBool(), false);
        QVERIFY(m_gui.click(heart));
        QTRY_VERIFY_WITH_TIMEOUT(otherHeart->property("favorite").toBool(), 5000);
        other.screenshot(QStringLiteral("place-1280-heart-from-other-app"));

        QVERIFY(other.click(otherHeart));
        QTRY_VERIFY_WITH_TIMEOUT(!heart->property("favorite").toBool(), 5000);
        QCOMPARE(m_gui.app()->favorites()->ids(), QStringList());
        m_gui.screenshot(QStringLiteral("place-1280-heart-off-from-other-app"));
    }

    void galleryTurnsAndRestsAfterATouch()
    {
        const QString id = QStringLiteral("lac-municipal-yaounde");
        QVERIFY(uploadDirectly(id, TestPictures::png({64, 48}, Qt::darkBlue)));
        QVERIFY(m_gui.openHome({400, 800}));
        QVERIFY(openPlace(fetchPlace(id)));
        QQuickItem* gallery = m_gui.find(QStringLiteral("destinationGallery"));
        QVERIFY(gallery);
        QVERIFY(photoCount() >= 2);
        QCOMPARE(gallery->property("currentPage").toInt(), 0);

        // Every 4 s: the first turn comes within a little more than that.
        QTRY_COMPARE_WITH_TIMEOUT(gallery->property("currentPage").toInt(), 1, 6000);

        const QPointF centre = gallery->mapToScene(QPointF(gallery->width() / 2, gallery->height() / 2));
        m_gui.press(centre);
        m_gui.release(centre);
        QVERIFY(gallery->property("paused").toBool());
        QTest::qWait(4500);   // a tick falls in here and is held
        QCOMPARE(gallery->property("currentPage").toInt(), 1);
        QVERIFY(gallery->property("paused").toBool());
        // 5 s after the touch it turns again.
        QTRY_VERIFY_WITH_TIMEOUT(!gallery->property("paused").toBool(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(gallery->property("currentPage").toInt() != 1, 5000);
    }

    void nearbyTileOpensThatPlace()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QVERIFY(openPlace(fetchPlace(QString::fromLatin1(kPlaceId))));
        QTRY_VERIFY_WITH_TIMEOUT(m_gui.countVisible(QStringLiteral("nearbyTile")) > 0, 10000);
        QQuickItem* tile = m_gui.find(QStringLiteral("nearbyTile"));
        QVERIFY(tile);
        m_gui.scrollIntoView(m_gui.find(QStringLiteral("nearbySection")));
        const QString name = m_gui.find(QStringLiteral("nearbyTileName"), tile)->property("text").toString();
        QVERIFY(name != m_gui.textOf(QStringLiteral("detailTitle")));
        const int depth = m_gui.stackDepth();
        QVERIFY(m_gui.click(tile));
        QTRY_COMPARE(m_gui.stackDepth(), depth + 1);
        m_gui.waitForPagesToSettle();
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("detailTitle")), name);
    }

    void qrDialogReadsBackToTheLink_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }

    void qrDialogReadsBackToTheLink()
    {
        QFETCH(int, width);
        QVERIFY(m_gui.openHome({width, 800}));
        const Destination place = fetchPlace(QString::fromLatin1(kPlaceId));
        QVERIFY(openPlace(place));
        QVERIFY(m_gui.click(QStringLiteral("qrButton")));
        QQuickItem* dialog = m_gui.waitFor(QStringLiteral("qrDialogTitle"));
        QVERIFY(dialog);
        QCOMPARE(m_gui.textOf(QStringLiteral("qrDialogTitle")), place.name);
        QQuickItem* code = m_gui.find(QStringLiteral("qrCode"));
        QVERIFY(code);
        QVERIFY(m_gui.waitForRest(code));
        QCOMPARE(code->width(), 220.0);
        m_gui.screenshot(QStringLiteral("place-%1-qr-dialog").arg(width));

        const QImage window = m_gui.window()->grabWindow();
        const QRectF area = code->mapRectToScene(QRectF(0, 0, code->width(), code->height()));
        const QString link = ApiConstants::destinationLink(place.id);
        QCOMPARE(TestPictures::readQrCode(window.copy(area.toAlignedRect())), link);

        QVERIFY(m_gui.click(QStringLiteral("qrShareButton")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("shareText")), place.name + QStringLiteral(" — ") + link);
        QVERIFY(m_gui.find(QStringLiteral("qrCode")));   // the dialog stays open under the sheet
        m_gui.screenshot(QStringLiteral("place-%1-qr-shared").arg(width));
    }

private:
    // The place as the catalogue gives it, read straight from the backend.
    Destination fetchPlace(const QString& id)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server.baseUrl() + QStringLiteral("/destinations/") + id));
        // As the app asks in French (Qt's client would send the system's languages).
        request.setRawHeader("Accept-Language", "fr");
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        try {
            return Destination::fromJson(QJsonDocument::fromJson(reply->readAll()).object());
        } catch (...) {
            return {};
        }
    }

    // Adds a photo to a place as another signed-in device would.
    bool uploadDirectly(const QString& id, const QByteArray& png)
    {
        const std::optional<QString> token = GuiHarness::registerAccount(
            m_server.baseUrl(), QStringLiteral("Other Device"),
            QStringLiteral("uploader%1@kolavia.test").arg(++m_uploaders), QStringLiteral("secret1"));
        if (!token)
            return false;
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server.baseUrl() + QStringLiteral("/destinations/") + id + QStringLiteral("/photos")));
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"photo\"; filename=\"blue.png\"");
        part.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        part.setBody(png);
        form->append(part);
        QNetworkReply* reply = network.post(request, form);
        form->setParent(reply);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->error() == QNetworkReply::NoError;
    }

    bool openPlace(const Destination& place)
    {
        if (place.id.isEmpty())
            return false;
        m_gui.app()->destinations()->keep({place});
        m_gui.app()->navigator()->openPlace(place.id);
        if (!m_gui.waitFor(QStringLiteral("destinationDetailScreen")))
            return false;
        m_gui.waitForPagesToSettle();
        return true;
    }

    // A non-visual part of the place page on top.
    QObject* screenObject(const char* name) const
    {
        QQuickItem* screen = m_gui.find(QStringLiteral("destinationDetailScreen"));
        return screen ? screen->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    }

    int photoCount() const
    {
        QQuickItem* gallery = m_gui.find(QStringLiteral("destinationGallery"));
        return gallery ? int(gallery->property("photos").toList().size()) : -1;
    }

    QString tileText(const char* tile, const char* part) const
    {
        QQuickItem* item = m_gui.find(QString::fromLatin1(tile));
        QQuickItem* text = item ? m_gui.find(QString::fromLatin1(part), item) : nullptr;
        return text ? text->property("text").toString() : QString();
    }

    RawHttpServer m_weather;
    QTemporaryDir m_files;
    int m_uploaders = 0;
};

QTEST_MAIN(PlacePageTest)
#include "tst_gui_place.moc"
