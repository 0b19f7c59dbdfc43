import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kolavia

// One choice of the category row: outlined when idle, filled with a tint of the primary colour when chosen.
T.AbstractButton {
    id: chip

    property string iconName
    property bool selected: false
    // Selected, a check mark takes the icon's place; off, the icon stays and the fill alone tells.
    property bool tickWhenSelected: true

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 34

    background: Rectangle {
        radius: AppTheme.filterChipRadius
        color: chip.selected ? AppTheme.primaryContainer : "transparent"
        border.width: 1
        border.color: chip.selected ? AppTheme.primaryContainer : AppTheme.outlineVariant
    }

    // A Templates control has no style content to defer, so naming the row costs nothing.
    contentItem: Item { // qmllint disable deferred-property-id
        Row {
            id: row
            anchors.centerIn: parent
            spacing: AppTheme.spacingS

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool ticked: chip.selected && chip.tickWhenSelected
                visible: ticked || chip.iconName !== ""
                name: ticked ? "check" : chip.iconName
                size: AppTheme.inlineIconSize
                color: chip.selected ? AppTheme.onPrimaryContainer : AppTheme.onSurfaceVariant
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: chip.selected ? AppTheme.onPrimaryContainer : AppTheme.onSurface
                font.pixelSize: AppTheme.bodyFontSize
                font.weight: Font.Medium
            }
        }
    }
}
