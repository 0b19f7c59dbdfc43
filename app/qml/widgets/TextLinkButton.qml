import QtQuick
import QtQuick.Templates as T
import Kolavia

// A flat button whose label is in the primary colour.
T.Button {
    id: button

    implicitWidth: implicitContentWidth + 24
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: height / 2
        color: AppTheme.primary
        opacity: button.down ? 0.16 : button.hovered ? 0.08 : 0
    }

    contentItem: Text {
        text: button.text
        color: AppTheme.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: AppTheme.bodyFontSize
        font.weight: Font.DemiBold
    }
}
