// The real kolavia started again and again with a stored session while the backend cannot be reached:
// every start must show the home screen (offline), none may end or stay silent. 10 starts by default;
// KOLAVIA_START_LOOPS asks for more (tests/README.md: the long run of 50). A backend that takes the
// connection and never answers (a poor line) is tried too, each start kept alive past the request
// time-outs, so that the way a hung request ends cannot end the app either.

#include "AppHome.h"
#include "AppProcess.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

namespace {

constexpr int defaultStarts = 10;
// A sanitized build on a busy machine takes a few seconds; a start that is this late is a failure.
constexpr int homeTimeoutMs = 60000;

// A loopback port nobody listens on: the backend out of reach, refused at once.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// What a signed-in run leaves on the device: the user's record beside the token.
const QByteArray sessionRecord = R"({"user": {"id": "u-offline", "full_name": "Awa Mbarga",
  "email": "awa@example.cm", "preferences": ["food", "culture"], "avatar": null},
  "favorite_ids": ["musee-national"], "pending_favorites": []})";

// Past the connect and receive time-outs of a request (10 s and 15 s), with room to spare.
constexpr int silentKeepAliveMs = 18000;
constexpr int silentStarts = 3;

}   // namespace

class TestOfflineStartLoop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyOfflineStartShowsHome_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("keepAliveMs");
        bool counted = false;
        const int asked = qEnvironmentVariableIntValue("KOLAVIA_START_LOOPS", &counted);
        QTest::newRow("connection refused") << false << (counted && asked > 0 ? asked : defaultStarts) << 0;
        QTest::newRow("backend never answers") << true << silentStarts << silentKeepAliveMs;
    }

    void everyOfflineStartShowsHome()
    {
        QFETCH(bool, silent);
        QFETCH(int, starts);
        QFETCH(int, keepAliveMs);
        const QString program = qEnvironmentVariable("KOLAVIA_APP_BIN");
        QVERIFY2(!program.isEmpty(), "KOLAVIA_APP_BIN must name the kolavia executable");
        // Listening without ever accepting: the kernel completes each connection, nobody reads or answers.
        QTcpServer silentBackend;
        if (silent)
            QVERIFY(silentBackend.listen(QHostAddress::LocalHost, 0));
        const QString backend =
            QStringLiteral("http://127.0.0.1:%1").arg(silent ? silentBackend.serverPort() : closedPort());

        for (int start = 1; start <= starts; ++start) {
            AppHome home;
            QVERIFY(home.isValid() && home.storeToken(QStringLiteral("offline-session-token"))
                    && home.storeSessionRecord(sessionRecord));
            QMap<QString, QString> environment = home.environment();
            environment.insert(QStringLiteral("KOLAVIA_API_URL"), backend);
            AppProcess app(program, environment);
            QVERIFY2(app.start(), qPrintable(app.errorText()));

            QStringList shown;
            while (const std::optional<QString> screen = app.waitForScreen(homeTimeoutMs)) {
                shown.append(*screen);
                if (*screen == QLatin1String("homeScreen"))
                    break;
            }
            const auto failure = [&](const QString& what) {
                app.stop();
                return QStringLiteral("start %1 of %2 %3 after %4 ms (screens: %5; %6)\n%7")
                    .arg(start)
                    .arg(starts)
                    .arg(what)
                    .arg(app.elapsedMs())
                    .arg(shown.join(QStringLiteral(", ")), app.endDescription(),
                         QString::fromLocal8Bit(app.standardError().right(4000)));
            };
            if (shown.isEmpty() || shown.constLast() != QLatin1String("homeScreen"))
                QFAIL(qPrintable(failure(QStringLiteral("showed no home screen"))));
            if (keepAliveMs > 0) {
                // Any other screen shown meanwhile, or the process ending, is a failure.
                if (const std::optional<QString> screen = app.waitForScreen(keepAliveMs)) {
                    shown.append(*screen);
                    QFAIL(qPrintable(failure(QStringLiteral("left the home screen"))));
                }
                if (app.endDescription() != QLatin1String("still running"))
                    QFAIL(qPrintable(failure(QStringLiteral("ended"))));
            }
            app.stop();
        }
    }
};

QTEST_GUILESS_MAIN(TestOfflineStartLoop)
#include "tst_offline_start_loop.moc"
