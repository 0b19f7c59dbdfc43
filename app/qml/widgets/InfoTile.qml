import QtQuick
import QtQuick.Controls
import Kolavia

// One key figure of a place: an icon, its value and, smaller, what it is.
Rectangle {
    id: tile

    property string iconName
    property string value
    property string label

    implicitHeight: column.implicitHeight + 24
    radius: AppTheme.boxRadius
    color: AppTheme.surfaceContainer

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: AppTheme.spacingXs

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tile.iconName
            color: AppTheme.primary
        }

        Label {
            objectName: "infoTileValue"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.value
            color: AppTheme.onSurface
            font.pixelSize: AppTheme.bodyFontSize
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Label {
            objectName: "infoTileLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.label
            color: AppTheme.onSurfaceVariant
            font.pixelSize: AppTheme.smallLabelFontSize
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
