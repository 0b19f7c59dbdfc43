import QtQuick
import QtQuick.Controls
import Kolavia

// A picture downloaded with retries and kept in the shared cache; the placeholder shows under the
// spinner while it loads and, with a retry badge, when it failed.
Item {
    id: picture

    property string url
    property Component placeholder
    readonly property string status: loader.status

    NetworkImageLoader {
        id: loader
        url: picture.url
    }

    Loader {
        anchors.fill: parent
        sourceComponent: picture.placeholder
        visible: loader.status !== "success"
    }

    Image {
        anchors.fill: parent
        source: loader.source
        visible: loader.status === "success"
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 22
        height: 22
        padding: 0
        running: loader.status === "loading"
        visible: running
    }

    Rectangle {
        objectName: "imageRetryBadge"
        visible: loader.status === "failed"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.spacingM
        width: 28
        height: 28
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.55)

        MaterialIcon {
            anchors.centerIn: parent
            name: "refresh"
            size: AppTheme.inlineIconSize
            color: "white"
        }

        // Only the badge retries: a tap elsewhere on a failed picture reaches what holds it (a card opens).
        MouseArea {
            anchors.fill: parent
            anchors.margins: -AppTheme.spacingM
            onClicked: loader.retry()
        }
    }
}
