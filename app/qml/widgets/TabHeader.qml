import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The green header of the home tabs: the drawer's menu button, the tab's title and the notifications bell.
Item {
    id: header

    property string title
    property int unreadNotifications: 0

    signal menuClicked()
    signal notificationsClicked()

    objectName: "tabHeader"
    implicitHeight: 76

    DiagonalGradient {
        anchors.fill: parent
        from: AppTheme.headerStart
        to: AppTheme.headerEnd
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: AppTheme.spacingM
        anchors.rightMargin: AppTheme.spacingM
        spacing: AppTheme.spacingXs

        ToolButton {
            objectName: "tabHeaderMenu"
            ToolTip.visible: hovered && visible
            ToolTip.delay: AppTheme.toolTipDelay
            ToolTip.text: App.settings.s.menu
            onClicked: header.menuClicked()
            contentItem: MaterialIcon { name: "menu"; color: "white" }
        }

        Label {
            objectName: "tabHeaderTitle"
            Layout.fillWidth: true
            text: header.title
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: AppTheme.tabTitleFontSize
            font.weight: Font.Bold
        }

        ToolButton {
            objectName: "tabHeaderBell"
            ToolTip.visible: hovered && visible
            ToolTip.delay: AppTheme.toolTipDelay
            ToolTip.text: App.settings.s.notifications
            onClicked: header.notificationsClicked()
            contentItem: MaterialIcon { name: "notifications"; color: "white" }

            CountBadge {
                x: parent.width - width - 4
                y: 4
                count: header.unreadNotifications
            }
        }
    }
}
