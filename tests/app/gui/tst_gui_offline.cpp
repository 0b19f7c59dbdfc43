// Offline first, on the real server taken away and brought back on the same port: a start with a
// stored session lands on Home with the places the device kept and the offline banner on every tab
// that shows kept data; the banner goes by itself once the server answers, and a favourite tapped
// meanwhile reaches the server. Each test starts signed in to a new account.

#include "SignedInTestCase.h"
#include "core/TokenStore.h"
#include "providers/AuthProvider.h"
#include "services/ImageByteCache.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

class OfflineFirstTest : public SignedInTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void startWithoutServerShowsKeptPlacesUntilItAnswers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        QTest::newRow("400 fr light") << 400 << QStringLiteral("fr") << QStringLiteral("light");
        QTest::newRow("1280 en dark") << 1280 << QStringLiteral("en") << QStringLiteral("dark");
    }

    void startWithoutServerShowsKeptPlacesUntilItAnswers()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(QString, theme);
        const QString look = QStringLiteral("%1-%2-%3").arg(width).arg(language, theme);
        keepFromAnOnlineRun({width, 900});
        GuiHarness::setPreference(QStringLiteral("language_code"), language);
        GuiHarness::setPreference(QStringLiteral("theme_mode"), theme);

        m_server.stop();
        QVERIFY(m_gui.openHome({width, 900}, false));
        QVERIFY(m_gui.auth()->offline());
        QVERIFY(m_gui.waitFor(QStringLiteral("offlineBanner")));
        QVERIFY(!m_gui.find(QStringLiteral("errorView")));
        m_gui.screenshot(QStringLiteral("offline-start-explore-") + look);

        QVERIFY(m_gui.openTab(QStringLiteral("forYou")));
        QQuickItem* banner = m_gui.waitFor(QStringLiteral("offlineBanner"));
        QVERIFY(banner);
        QCOMPARE(m_gui.textOf(QStringLiteral("offlineBannerText")),
                 language == QLatin1String("fr") ? QStringLiteral("Hors-ligne — données de l'appareil")
                                                 : QStringLiteral("Offline — data from this device"));
        m_gui.screenshot(QStringLiteral("offline-start-foryou-") + look);

        // No pull, no tap: the light retry finds the server on its own.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("offlineBanner"), 20000));
        QTRY_VERIFY(!m_gui.auth()->offline());
        QTRY_VERIFY(m_gui.find(QStringLiteral("destinationCard")) || m_gui.find(QStringLiteral("desktopDestCard")));
        QVERIFY(!m_gui.find(QStringLiteral("noRecommendations")));
        m_gui.screenshot(QStringLiteral("offline-back-foryou-") + look);
        QVERIFY(m_gui.openTab(QStringLiteral("explore")));
        QVERIFY(m_gui.waitFor(QStringLiteral("homeScreen")));
        QVERIFY(!m_gui.find(QStringLiteral("offlineBanner")));
    }

    void favoriteTappedOfflineReachesTheServer()
    {
        keepFromAnOnlineRun({400, 800});
        const std::optional<QString> token = QCoro::waitFor(TokenStore::read());
        QVERIFY(token);

        m_server.stop();
        // A new run of the app: the pictures of the online run are not in memory any more.
        ImageByteCache::instance().clear();
        QVERIFY(m_gui.openHome({400, 800}));
        QQuickItem* heart = m_gui.find(QStringLiteral("favoriteButton"), m_gui.find(QStringLiteral("destinationCard")));
        QVERIFY(heart);
        const QString place = heart->property("destinationId").toString();
        QVERIFY(m_gui.click(heart));
        QTRY_VERIFY(heart->property("favorite").toBool());
        m_gui.screenshot(QStringLiteral("offline-favorite-tapped-400-fr-light"));

        QVERIFY(QMetaObject::invokeMethod(m_gui.window(), "openFavorites"));
        QVERIFY(m_gui.waitFor(QStringLiteral("favoritesScreen")));
        QVERIFY(m_gui.waitFor(QStringLiteral("offlineBanner")));
        QTRY_VERIFY(m_gui.find(QStringLiteral("destinationCard")));
        m_gui.screenshot(QStringLiteral("offline-favorites-400-fr-light"));

        // Offline the card's picture failed; a tap on the picture still opens the place (its badge alone
        // asks again).
        QQuickItem* card = m_gui.find(QStringLiteral("destinationCard"));
        QTRY_VERIFY_WITH_TIMEOUT(m_gui.find(QStringLiteral("imageRetryBadge"), card), 15000);
        const QPointF picture = card->mapToScene(QPointF(card->width() / 2, card->width() / 4));
        m_gui.press(picture);
        m_gui.release(picture);
        QVERIFY(m_gui.waitFor(QStringLiteral("destinationDetailScreen")));
        m_gui.waitForPagesToSettle();
        QVERIFY(m_gui.click(QStringLiteral("detailBack")));
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("destinationDetailScreen")));

        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(favoritesOnServer(*token).contains(place), 20000);
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("offlineBanner"), 10000));
        // The pictures that failed while the server was away are asked again, with no tap.
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("imageRetryBadge"), 15000));
        QCOMPARE(favoritesOnServer(*token), QStringList{place});
        m_gui.screenshot(QStringLiteral("offline-favorites-back-400-fr-light"));
    }

private:
    // A first run with the server: the device keeps the catalogue, the user's record and favourites.
    void keepFromAnOnlineRun(QSize size)
    {
        QVERIFY(m_gui.openHome(size));
        QVERIFY(!m_gui.find(QStringLiteral("offlineBanner")));
        m_gui.close();
    }

    // The favourites the server holds for the account of `token`, asked as another device would.
    QStringList favoritesOnServer(const QString& token) const
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server.baseUrl() + QStringLiteral("/favorites")));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        QStringList ids;
        if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            const QJsonArray array = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("destination_ids")).toArray();
            for (const QJsonValue id : array)
                ids.append(id.toString());
        }
        reply->deleteLater();
        return ids;
    }
};

QTEST_MAIN(OfflineFirstTest)
#include "tst_gui_offline.moc"
