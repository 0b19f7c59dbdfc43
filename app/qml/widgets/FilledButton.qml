import QtQuick
import QtQuick.Templates as T
import Kolavia

// The app's filled button: primary colour, at least 64 × 50, corners of 14, a 15 px bold label.
T.Button {
    id: button

    property string iconName

    implicitWidth: Math.max(AppTheme.buttonMinWidth, content.implicitWidth + 48)
    implicitHeight: AppTheme.buttonHeight
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: AppTheme.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.onPrimary
            opacity: button.down ? 0.16 : button.hovered ? 0.08 : 0
        }
    }

    // A Templates control has no style content to defer, so naming the row costs nothing.
    contentItem: Item { // qmllint disable deferred-property-id
        Row {
            id: content
            anchors.centerIn: parent
            spacing: AppTheme.spacingM

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== ""
                name: button.iconName
                size: AppTheme.inlineIconSize
                color: AppTheme.onPrimary
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: AppTheme.onPrimary
                font.pixelSize: AppTheme.buttonFontSize
                font.weight: Font.Bold
            }
        }
    }
}
