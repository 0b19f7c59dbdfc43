import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Kolavia

// An extended floating action button: an icon and a label on the primary container, with a shadow.
T.Button {
    id: button

    property string iconName

    implicitWidth: row.implicitWidth + 40
    implicitHeight: 56

    background: Rectangle {
        radius: AppTheme.actionRadius
        color: AppTheme.primaryContainer
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 3
            radius: AppTheme.shadowBlurM
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.25)
        }
    }

    // A Templates control has no style content to defer, so naming the row costs nothing.
    contentItem: Item { // qmllint disable deferred-property-id
        Row {
            id: row
            anchors.centerIn: parent
            spacing: AppTheme.spacingL

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                color: AppTheme.onPrimaryContainer
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: AppTheme.onPrimaryContainer
                font.pixelSize: AppTheme.buttonFontSize
                font.weight: Font.Bold
            }
        }
    }
}
