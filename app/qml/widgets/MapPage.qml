import QtQuick
import QtWebEngine
import Kolavia

// The browser page of Map3DView, on its own so that only this file imports QtWebEngine (see the
// qmllint test for why).
WebEngineView {
    id: page

    required property Map3DScene scene

    objectName: "mapPage"
    backgroundColor: AppTheme.surfaceContainer
    url: "qrc:/qt/qml/Kolavia/web/map/index.html"
    // The page from the app's resources loads the style, tiles and imagery from their servers.
    settings.localContentCanAccessRemoteUrls: true
    webChannel: page.scene.webChannel

    onJavaScriptConsoleMessage: (level, message) => page.scene.noteConsoleMessage(level, message)
    // The view shows the app's own map page and nothing else; links of the map's credits open in the
    // browser.
    onNavigationRequested: request => {
        if (request.isMainFrame && !request.url.toString().startsWith("qrc:"))
            request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onNewWindowRequested: request => {
        const link = request.requestedUrl.toString()
        if (link.startsWith("https://") || link.startsWith("http://"))
            Qt.openUrlExternally(request.requestedUrl)
    }
}
