import QtQuick
import QtQuick.Templates as T
import Kolavia

// A small round button laid over a picture (favourite, share).
T.AbstractButton {
    id: button

    property string iconName
    property color iconColor: AppTheme.onSurface
    property color fill: Qt.rgba(1, 1, 1, 0.9)

    implicitWidth: 36
    implicitHeight: 36

    background: Rectangle {
        radius: width / 2
        color: button.fill
        opacity: button.down ? 0.8 : 1
    }

    contentItem: MaterialIcon {
        name: button.iconName
        size: AppTheme.compactIconSize
        color: button.iconColor
    }
}
