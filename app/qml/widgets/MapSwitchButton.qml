import QtQuick
import QtQuick.Controls
import Kolavia

// A small floating switch over the map, with its hint as tooltip and accessible name.
RoundIconButton {
    id: button

    property string hint

    fill: AppTheme.surface
    iconColor: AppTheme.primary
    hoverEnabled: true
    ToolTip.visible: hovered && visible && hint.length > 0
    ToolTip.delay: AppTheme.toolTipDelay
    ToolTip.text: hint
    Accessible.name: hint

    // A thin ring keeps the button visible on a pale map.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.color: AppTheme.outlineVariant
        border.width: 1
    }
}
