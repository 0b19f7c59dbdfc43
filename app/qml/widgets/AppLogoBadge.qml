import QtQuick
import Qt5Compat.GraphicalEffects
import Kolavia

// The round app logo on the primary colour; a white globe when the picture cannot be loaded.
Rectangle {
    id: badge

    property real size: 42
    readonly property bool pictureLoaded: logo.status === Image.Ready

    width: size
    height: size
    radius: size / 2
    color: AppTheme.primary

    Image {
        id: logo
        anchors.fill: parent
        source: "qrc:/qt/qml/Kolavia/assets/icon/app_icon.png"
        sourceSize.width: badge.size * 2
        sourceSize.height: badge.size * 2
        fillMode: Image.PreserveAspectCrop
        smooth: true
        visible: false
    }

    Rectangle {
        id: roundMask
        anchors.fill: parent
        radius: badge.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: logo
        maskSource: roundMask
        visible: badge.pictureLoaded
    }

    MaterialIcon {
        anchors.centerIn: parent
        visible: !badge.pictureLoaded
        name: "public"
        size: badge.size * 0.55
        color: "white"
    }
}
