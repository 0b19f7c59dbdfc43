// The client's own figures, on the real programs of this build: time from launch to the first screen a
// person can use, resident memory there and at the home screen with the seed catalogue, and the offline
// search over 10 000 cached places. Run by the run-client-benchmarks target (tests/bench/README.md).

#include "AppHome.h"
#include "AppProcess.h"
#include "BenchSettings.h"
#include "OfflineSearchBench.h"
#include "TestServer.h"
#include "VirtualDisplay.h"

#include "core/AppConstants.h"
#include "core/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// One report line: the label is padded with dots to the widest label at print time, then the
// figure follows.
struct Row
{
    QString label;
    QString figure;
};

// One stdout stream shared by every call, so all rows go through a single buffer that main flushes
// once at the end.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Returns 1 so that main can write `return fail(...)` and use it directly as the exit status.
int fail(const QString& why)
{
    QTextStream(stderr) << "kolavia_client_bench: " << why << '\n';
    return 1;
}

// Converts KiB to MiB with one decimal, e.g. 153600 KiB gives "150.0 MiB".
QString mebibytes(qint64 kib)
{
    return QString::number(double(kib) / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

// Two decimals below 10 ms and none from 10 ms on: 3.456 gives "3.46 ms", 1234.4 gives "1234 ms".
QString milliseconds(double ms)
{
    return QString::number(ms, 'f', ms < 10 ? 2 : 0) + QStringLiteral(" ms");
}

// Either screen counts as the first usable one, so the wait ends on whichever one the app shows.
bool isFirstScreen(const QString& name)
{
    return name == QLatin1String("onboardingScreen") || name == QLatin1String("loginScreen");
}

// Waits until the app shows a screen that satisfies `wanted`; none when it never does.
template<typename Wanted>
std::optional<QString> waitForScreen(AppProcess& app, Wanted wanted)
{
    // Screens that do not match are skipped and the wait starts again, so the timeout applies to
    // each screen, not to the whole wait; the loop ends when app.waitForScreen gives no screen.
    while (const auto screen = app.waitForScreen(bench::screenTimeoutMs)) {
        if (wanted(*screen))
            return screen;
    }
    return std::nullopt;
}

// A session for a new account, as the app would get it by registering.
std::optional<QString> registerUser(const QString& baseUrl)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/register")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("full_name"), QStringLiteral("Banc d'essai")},
                           {QStringLiteral("email"), QStringLiteral("bench@example.cm")},
                           {QStringLiteral("password"), QStringLiteral("secret1")},
                           {QStringLiteral("preferences"), QJsonArray()}};
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Blocks in a local event loop until the reply finishes; this function sets no timeout of its
    // own.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // deleteLater only deletes once control returns to an event loop, so reading the reply below
    // is still valid.
    reply->deleteLater();
    const QString token =
        QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("access_token")).toString();
    // An HTTP or network error and a body without access_token are both reported as no session.
    if (reply->error() != QNetworkReply::NoError || token.isEmpty())
        return std::nullopt;
    return token;
}

// A loopback port nobody listens on: the backend out of reach, refused at once.
quint16 closedPort()
{
    // Port 0 lets the system pick a free loopback port; the probe stops listening when it is
    // destroyed on return, which leaves the port with no listener and makes connections to it fail
    // at once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Starts from the variables AppHome provides, then sets the API URL, the display and the xcb
// platform, so the launched app draws on the X display, unlike this process, which runs offscreen.
QMap<QString, QString> appEnvironment(const AppHome& home, const QString& baseUrl, const QString& display)
{
    QMap<QString, QString> environment = home.environment();
    environment.insert(QStringLiteral("KOLAVIA_API_URL"), baseUrl);
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

} // namespace

// Order matters: the display and test server are set up first, then the startup runs, then the
// signed-in home screen, and last the offline search, which changes this process's own API URL.
int main(int argc, char* argv[])
{
    // This process's own preferences (the offline copy) stay in a folder of their own.
    QTemporaryDir preferences;
    // Set before QCoreApplication is created and before the offline copy is written, so the copy
    // lands in the temporary folder, which is removed when `preferences` is destroyed at the end
    // of main.
    qputenv("XDG_CONFIG_HOME", preferences.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    configureApplicationIdentity();

    const QString appProgram = qEnvironmentVariable("KOLAVIA_APP_BIN");
    const QString serverProgram = qEnvironmentVariable("KOLAVIA_SERVER_BIN");
    if (appProgram.isEmpty() || serverProgram.isEmpty())
        return fail(QStringLiteral("KOLAVIA_APP_BIN and KOLAVIA_SERVER_BIN must name kolavia and kolavia-server "
                                   "(the run-client-benchmarks target sets them)"));
    VirtualDisplay display;
    // An empty name means that no display could be obtained; errorText tells why.
    if (display.name().isEmpty())
        return fail(display.errorText());
    TestServer server;
    if (!server.start())
        return fail(server.errorText());

    std::vector<Row> rows;

    std::vector<double> startTimes;
    std::vector<qint64> firstScreenMemory;
    std::vector<qint64> firstScreenSettledMemory;
    QString firstScreen;
    // Each run builds its own AppHome and AppProcess, and both are destroyed at the end of the
    // iteration, so every launch is measured from scratch.
    for (int run = 0; run < bench::startupRuns; ++run) {
        AppHome home;
        AppProcess app(appProgram, appEnvironment(home, server.baseUrl(), display.name()));
        if (!home.isValid() || !app.start())
            return fail(app.errorText());
        const auto screen = waitForScreen(app, isFirstScreen);
        if (!screen)
            return fail(QStringLiteral("the app showed no first screen"));
        // The elapsed time is read as soon as the first screen is seen, before the memory readings
        // and the settle pause.
        startTimes.push_back(double(app.elapsedMs()));
        firstScreen = *screen;
        // A missing reading is stored as 0 KiB and sorts to the front.
        firstScreenMemory.push_back(app.residentKiB().value_or(0));
        QThread::msleep(bench::settleMs);
        firstScreenSettledMemory.push_back(app.residentKiB().value_or(0));
    }
    // Each vector is sorted on its own, so the three medians can come from different runs.
    std::sort(startTimes.begin(), startTimes.end());
    std::sort(firstScreenMemory.begin(), firstScreenMemory.end());
    std::sort(firstScreenSettledMemory.begin(), firstScreenSettledMemory.end());
    // Index size/2 of the sorted times: with the 5 startup runs this is index 2, the third
    // smallest.
    const double startMedian = startTimes[startTimes.size() / 2];
    const double floorMs = double(AppConstants::minimumStartupDuration.count());
    rows.push_back({QStringLiteral("launch to first screen (%1), median of %2").arg(firstScreen).arg(startTimes.size()),
                    milliseconds(startMedian)});
    // The part of the median above the app's minimum startup duration; e.g. a 2350 ms median with
    // a 2000 ms floor shows 350 ms.
    rows.push_back({QStringLiteral("  of which beyond the %1 ms start-up floor").arg(floorMs), milliseconds(startMedian - floorMs)});
    rows.push_back({QStringLiteral("resident memory when the first screen is shown"),
                    mebibytes(firstScreenMemory[firstScreenMemory.size() / 2])});
    rows.push_back({QStringLiteral("resident memory at the first screen, %1 s later").arg(bench::settleMs / 1000),
                    mebibytes(firstScreenSettledMemory[firstScreenSettledMemory.size() / 2])});

    {
        // This block limits the lifetime of this home and app, ending them before the offline
        // search begins.
        const auto token = registerUser(server.baseUrl());
        AppHome home;
        // The token from a real registration is stored in the home beforehand, so the app starts
        // signed in and should go straight to homeScreen.
        if (!token || !home.storeToken(*token))
            return fail(QStringLiteral("no signed-in session could be prepared"));
        AppProcess app(appProgram, appEnvironment(home, server.baseUrl(), display.name()));
        if (!app.start())
            return fail(app.errorText());
        if (!waitForScreen(app, [](const QString& name) { return name == QLatin1String("homeScreen"); }))
            return fail(QStringLiteral("the app did not reach the home screen with a stored session"));
        // Read as soon as the home screen appears; the second reading, after settleMs, is taken
        // when its row is added.
        const qint64 shown = app.residentKiB().value_or(0);
        QThread::msleep(bench::settleMs);
        rows.push_back({QStringLiteral("resident memory when the home screen is shown"), mebibytes(shown)});
        rows.push_back({QStringLiteral("resident memory at the home screen (seed catalogue), %1 s later")
                            .arg(bench::settleMs / 1000),
                        mebibytes(app.residentKiB().value_or(0))});
    }

    // The seed catalogue is looked up in a data folder next to the server program.
    const QString seedFile = QFileInfo(serverProgram).dir().filePath(QStringLiteral("data/destinations.json"));
    // Only this process's API URL is changed, to a port nobody listens on, so the provider's
    // request is refused at once and the search is answered from the offline copy.
    qputenv("KOLAVIA_API_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedPort()));
    if (const auto error = OfflineSearchBench::writeCopy(seedFile, bench::cachedPlaces))
        return fail(*error);
    QList<OfflineSearchBench::Figure> figures;
    if (const auto error = OfflineSearchBench::run(figures))
        return fail(*error);
    for (const auto& figure : figures)
        rows.push_back({QStringLiteral("offline search, %1 cached places, %2 (%3 found), median of %4")
                            .arg(bench::cachedPlaces)
                            .arg(figure.query)
                            .arg(figure.matches)
                            .arg(bench::searchRuns),
                        milliseconds(figure.medianMs)});

    // The longest label sets the width; padding each label to width + 2 leaves at least two dots
    // before every figure.
    qsizetype width = 0;
    for (const Row& row : rows)
        width = std::max(width, row.label.size());
    for (const Row& row : rows)
        out() << row.label.leftJustified(width + 2, QLatin1Char('.')) << ' ' << row.figure << '\n';
    out().flush();
    return 0;
}
