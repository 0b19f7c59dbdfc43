import QtQuick
import Kolavia

// A highlight of the large brand panel: yellow icon and white text on a translucent capsule.
Rectangle {
    id: pill

    property string iconName
    property string text

    objectName: "featurePill"
    implicitWidth: row.implicitWidth + 28
    implicitHeight: 38
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.1)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.16)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: AppTheme.spacingM

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.iconName
            size: AppTheme.inlineIconSize
            color: AppTheme.yellow
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: "white"
            font.pixelSize: AppTheme.bodyFontSize
            font.weight: Font.DemiBold
        }
    }
}
