import QtQuick
import QtQuick.Templates as T
import Kolavia

// The app's outlined button: primary label and icon on a thin outline, corners of 14.
T.Button {
    id: button

    property string iconName

    implicitWidth: Math.max(AppTheme.buttonMinWidth, content.implicitWidth + 48)
    implicitHeight: AppTheme.buttonHeight
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: "transparent"
        border.width: 1
        border.color: AppTheme.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.primary
            opacity: button.down ? 0.12 : button.hovered ? 0.06 : 0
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
                color: AppTheme.primary
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: AppTheme.primary
                font.pixelSize: AppTheme.buttonFontSize
                font.weight: Font.Bold
            }
        }
    }
}
