import QtQuick
import QtQuick.Templates as T
import Kolavia

// A secondary action on the glass card: white label on a thin white outline.
T.Button {
    id: button

    implicitWidth: 200
    implicitHeight: 50
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: AppTheme.actionRadius
        color: button.down ? Qt.rgba(1, 1, 1, 0.12) : button.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        border.width: 1.2
        border.color: Qt.rgba(1, 1, 1, 0.45)
    }

    contentItem: Text {
        text: button.text
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: AppTheme.buttonFontSize
        font.weight: Font.Bold
    }
}
