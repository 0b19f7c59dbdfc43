// The real kolavia started again and again with a stored session while the backend cannot be reached:
// every start must show the home screen (offline), none may end or stay silent. 10 starts by default;
// KOLAVIA_START_LOOPS asks for more (tests/README.md: the long run of 50).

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

}   // namespace

class TestOfflineStartLoop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyOfflineStartShowsHome()
    {
        const QString program = qEnvironmentVariable("KOLAVIA_APP_BIN");
        QVERIFY2(!program.isEmpty(), "KOLAVIA_APP_BIN must name the kolavia executable");
        bool counted = false;
        const int asked = qEnvironmentVariableIntValue("KOLAVIA_START_LOOPS", &counted);
        const int starts = counted && asked > 0 ? asked : defaultStarts;
        const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());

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
            if (shown.isEmpty() || shown.constLast() != QLatin1String("homeScreen")) {
                app.stop();
                QFAIL(qPrintable(QStringLiteral("start %1 of %2 showed no home screen after %3 ms (screens: %4; %5)\n%6")
                                     .arg(start)
                                     .arg(starts)
                                     .arg(app.elapsedMs())
                                     .arg(shown.join(QStringLiteral(", ")), app.endDescription(),
                                          QString::fromLocal8Bit(app.standardError().right(4000)))));
            }
            app.stop();
        }
    }
};

QTEST_GUILESS_MAIN(TestOfflineStartLoop)
#include "tst_offline_start_loop.moc"
