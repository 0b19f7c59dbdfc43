pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolavia

// The side bar of the wide home screen: the brand, one row per tab, then the global chat and place
// submission.
Rectangle {
    id: sidebar

    property var items: []
    property int selectedIndex: 0

    signal chosen(int index)
    signal globalChatChosen()
    signal submitPlaceChosen()

    readonly property color green: "#1B7A3D"

    objectName: "desktopSidebar"
    implicitWidth: 220
    color: AppTheme.sideBar

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: AppTheme.cardBorder
    }

    component SideRow: T.ItemDelegate {
        id: row
        property string iconName
        property color tint: "transparent"
        property color iconColor: AppTheme.onSurface
        property color labelColor: AppTheme.onSurface
        property bool bold: false

        Layout.fillWidth: true
        Layout.leftMargin: AppTheme.spacingXl
        Layout.rightMargin: AppTheme.spacingXl
        implicitHeight: 46
        leftPadding: AppTheme.spacingXl
        rightPadding: AppTheme.spacingXl

        background: Rectangle {
            radius: AppTheme.entryRadius
            color: row.tint
        }

        contentItem: RowLayout {
            spacing: AppTheme.spacingXl
            MaterialIcon { name: row.iconName; size: AppTheme.toolIconSize; color: row.iconColor }
            Label {
                Layout.fillWidth: true
                text: row.text
                elide: Text.ElideRight
                color: row.labelColor
                font.pixelSize: AppTheme.bodyFontSize
                font.weight: row.bold ? Font.Bold : Font.Medium
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: AppTheme.spacing4xl
        anchors.bottomMargin: AppTheme.spacing4xl
        spacing: AppTheme.spacingXs

        RowLayout {
            Layout.leftMargin: AppTheme.spacing4xl
            Layout.bottomMargin: AppTheme.spacing4xl
            spacing: AppTheme.spacingL

            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: AppTheme.thumbnailRadius
                color: sidebar.green
                MaterialIcon { anchors.centerIn: parent; name: "explore"; size: AppTheme.toolIconSize; color: "white" }
            }

            Column {
                Label {
                    text: App.settings.s.brand
                    color: AppTheme.onSurface
                    font.pixelSize: AppTheme.smallBodyFontSize
                    font.weight: Font.ExtraBold
                }
                Label {
                    text: App.settings.s.brandCity
                    color: AppTheme.sideBarAccent
                    font.pixelSize: AppTheme.smallLabelFontSize
                    font.weight: Font.DemiBold
                }
            }
        }

        Repeater {
            model: sidebar.items

            SideRow {
                required property var modelData
                required property int index
                readonly property bool current: index === sidebar.selectedIndex

                objectName: "sidebar_" + modelData.key
                text: modelData.label
                iconName: current ? modelData.selectedIcon : modelData.icon
                tint: current ? Qt.rgba(0x1B / 255, 0x7A / 255, 0x3D / 255, AppTheme.dark ? 0.18 : 0.08) : "transparent"
                iconColor: current ? AppTheme.sideBarAccent : AppTheme.sideBarText
                labelColor: current ? AppTheme.sideBarAccent : AppTheme.sideBarText
                bold: current
                onClicked: sidebar.chosen(index)
            }
        }

        Item { Layout.fillHeight: true }

        SideRow {
            objectName: "sidebarGlobalChat"
            text: App.settings.s.globalChat
            iconName: "forum"
            tint: Qt.rgba(0x1B / 255, 0x7A / 255, 0x3D / 255, 0.12)
            iconColor: sidebar.green
            onClicked: sidebar.globalChatChosen()
        }

        SideRow {
            objectName: "sidebarSubmitPlace"
            text: App.settings.s.submitPlaceTitle
            iconName: "add_location_alt"
            tint: Qt.rgba(0x1B / 255, 0x7A / 255, 0x3D / 255, 0.10)
            iconColor: sidebar.green
            onClicked: sidebar.submitPlaceChosen()
        }
    }
}
