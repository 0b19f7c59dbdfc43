import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kolavia

// A square tool button beside the search box; tinted with the primary colour when `active`.
T.AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property bool active: false

    implicitWidth: 50
    implicitHeight: 50
    // A page pushed over this one hides it while the pointer still rests where it was.
    ToolTip.visible: hovered && visible
    ToolTip.delay: AppTheme.toolTipDelay
    ToolTip.text: tooltip

    background: Rectangle {
        radius: AppTheme.inputRadius
        color: button.active ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15)
                             : AppTheme.card
        border.width: button.active ? 0 : 1
        border.color: AppTheme.cardBorder
    }

    contentItem: MaterialIcon {
        name: button.iconName
        size: AppTheme.toolIconSize
        color: button.active ? AppTheme.primary : AppTheme.onSurface
    }
}
