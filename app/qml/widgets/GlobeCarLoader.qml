import QtQuick
import QtQuick.Controls
import Kolavia

// The globe with a car driving around it, one lap every 2.2 s while shown, above a message.
Column {
    id: loader

    property string message
    property real size: 120

    spacing: AppTheme.spacing2xl

    GlobeCarPainter {
        objectName: "globeCarPainter"
        width: loader.size
        height: loader.size
        anchors.horizontalCenter: parent.horizontalCenter
        globeColor: AppTheme.primary
        carColor: AppTheme.secondary

        NumberAnimation on t {
            from: 0
            to: 1
            duration: AppTheme.loaderLapMs
            loops: Animation.Infinite
            running: loader.visible
        }
    }

    Label {
        objectName: "loaderMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: loader.message
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.bodyFontSize
    }
}
