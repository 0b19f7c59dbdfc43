// How long the map takes to show, in this process on this machine: from creating a window that holds a
// Map3DView to the first frame the page draws with its markers (Map3DScene::drawingShown), for one
// marker (the place page's map) and for every place of the seed catalogue (the city map). The style is a
// background-only document from a loopback server, so the figure is the browser's, MapLibre's and the
// app's share, not a style server's. Run by the run-map-benchmark target (tests/bench/README.md).

#include "RawHttpServer.h"
#include "VirtualDisplay.h"

#include "core/WebEngineSetup.h"
#include "widgets/Map3DScene.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int runs = 5;
constexpr int frameTimeoutMs = 60000;
constexpr int labelLength = 12;   // a short name on each marker, as the city map draws them

const QByteArray windowQml = R"(
import QtQuick
import Kolavia

Window {
    id: root
    property var stops: []
    width: 400
    height: 800
    visible: true

    Map3DView {
        anchors.fill: parent
        stops: root.stops
    }
}
)";

QByteArray backgroundStyle()
{
    return R"({"version": 8, "sources": {}, "layers": [{"id": "background", "type": "background",
               "paint": {"background-color": "#dfe7d8"}}]})";
}

// The seed catalogue's places as markers; empty when the file cannot be read.
QVariantList catalogueStops()
{
    QFile file(QStringLiteral(KOLAVIA_SEED_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVariantList stops;
    for (const QJsonValue& place : QJsonDocument::fromJson(file.readAll()).array()) {
        QString label = place[QStringLiteral("name")].toString();
        if (label.size() > labelLength)
            label = label.left(labelLength - 1) + QStringLiteral("…");
        stops << QVariantMap{{QStringLiteral("latitude"), place[QStringLiteral("lat")].toDouble()},
                             {QStringLiteral("longitude"), place[QStringLiteral("lng")].toDouble()},
                             {QStringLiteral("label"), label},
                             {QStringLiteral("color"), QStringLiteral("#e11d48")}};
    }
    return stops;
}

// Milliseconds from creating the window to the first frame with the markers; -1 on a time-out.
qint64 timeToFirstFrame(QQmlComponent& component, const QVariantList& stops)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QObject> window(component.createWithInitialProperties({{QStringLiteral("stops"), stops}}));
    auto* scene = window ? window->findChild<Map3DScene*>() : nullptr;
    if (!scene)
        return -1;
    QEventLoop loop;
    bool drawn = false;
    QObject::connect(scene, &Map3DScene::drawingShownChanged, &loop, [&] {
        drawn = scene->drawingShown();
        if (drawn)
            loop.quit();
    });
    QTimer::singleShot(frameTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return drawn ? clock.elapsed() : -1;
}

void measure(QQmlComponent& component, const QString& what, const QVariantList& stops)
{
    std::vector<qint64> times;
    for (int run = 0; run < runs; ++run) {
        const qint64 ms = timeToFirstFrame(component, stops);
        if (ms < 0) {
            std::printf("%s: no frame within %d ms\n", qPrintable(what), frameTimeoutMs);
            return;
        }
        times.push_back(ms);
    }
    const qint64 first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("%s, %d runs (first %lld ms): min %lld ms, median %lld ms, max %lld ms\n", qPrintable(what), runs,
                static_cast<long long>(first), static_cast<long long>(times.front()),
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()));
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char* argv[])
{
    const VirtualDisplay display;
    if (display.name().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(display.errorText()));
        return 1;
    }
    qputenv("DISPLAY", display.name().toUtf8());
    WebEngineSetup::initialize();
    QGuiApplication app(argc, argv);

    RawHttpServer styleServer;
    styleServer.setAnswer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: *\r\n"
                          "Content-Length: " + QByteArray::number(backgroundStyle().size())
                          + "\r\nConnection: close\r\n\r\n" + backgroundStyle());
    if (!styleServer.listen()) {
        std::fprintf(stderr, "no loopback port for the style server\n");
        return 1;
    }
    qputenv("KOLAVIA_MAP_STYLE_URL", (styleServer.baseUrl() + QStringLiteral("/styles/liberty")).toUtf8());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(windowQml, QUrl());
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    const QVariantList places = catalogueStops();
    measure(component, QStringLiteral("map first frame, one marker (place page map)"), places.mid(0, 1));
    measure(component, QStringLiteral("map first frame, %1 markers (every seed place, city map)").arg(places.size()),
            places);
    return 0;
}
