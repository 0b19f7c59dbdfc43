import QtQuick
import QtQuick.Controls
import Kolavia

// A small capsule with an optional icon and a short text (a category over a picture, a tag).
Rectangle {
    id: chip

    property string iconName
    property string text
    property color foreground: AppTheme.onSecondaryContainer

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 24
    radius: height / 2
    color: AppTheme.secondaryContainer

    Row {
        id: row
        anchors.centerIn: parent
        spacing: AppTheme.spacingXs

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.iconName !== ""
            name: chip.iconName
            size: AppTheme.tinyIconSize
            color: chip.foreground
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            color: chip.foreground
            font.pixelSize: AppTheme.smallLabelFontSize
            font.weight: Font.Medium
        }
    }
}
