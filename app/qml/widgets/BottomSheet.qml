import QtQuick
import QtQuick.Controls
import Kolavia

// A modal sheet rising from the bottom of the window, with rounded top corners and a drag handle.
Drawer {
    id: sheet

    default property alias content: body.data
    property real maxWidth: 640

    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    height: Math.min(body.implicitHeight + 48, parent ? parent.height : body.implicitHeight + 48)
    interactive: opened
    padding: 0
    Overlay.modal: Rectangle { color: AppTheme.scrim }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -AppTheme.cardRadius
            radius: AppTheme.cardRadius
            color: AppTheme.surface
        }
    }

    // The `content` alias needs the column's id, so the sheet's content is built at once, not deferred.
    contentItem: Flickable { // qmllint disable deferred-property-id
        contentHeight: body.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            x: (sheet.availableWidth - width) / 2
            y: 12
            width: 40
            height: 4
            radius: height / 2
            color: AppTheme.outline
        }

        Column {
            id: body
            x: Math.max(20, (sheet.availableWidth - sheet.maxWidth) / 2)
            y: 28
            width: Math.min(sheet.availableWidth - 40, sheet.maxWidth)
            spacing: AppTheme.spacingXs
        }
    }
}
