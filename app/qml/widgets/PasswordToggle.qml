import QtQuick
import QtQuick.Templates as T
import Kolavia

// The eye button at the end of a password field: an open eye while the password is hidden.
T.ToolButton {
    id: toggle

    property bool obscured: true

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: width / 2
        color: toggle.down ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
    }

    contentItem: MaterialIcon {
        name: toggle.obscured ? "visibility" : "visibility_off"
        size: AppTheme.toolIconSize
        color: Qt.rgba(1, 1, 1, 0.85)
    }
}
