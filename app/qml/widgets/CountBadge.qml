import QtQuick
import QtQuick.Controls
import Kolavia

// A small red round badge with a count: nothing below 1, the count up to 9, "9+" from 10 on.
Rectangle {
    id: badge

    property int count: 0
    readonly property string label: count < 1 ? "" : count > 9 ? "9+" : String(count)

    visible: label !== ""
    width: Math.max(16, text.implicitWidth + 8)
    height: 16
    radius: height / 2
    color: AppTheme.badge

    Label {
        id: text
        objectName: "countBadgeText"
        anchors.centerIn: parent
        text: badge.label
        color: "white"
        font.pixelSize: AppTheme.badgeFontSize
        font.weight: Font.Bold
    }
}
