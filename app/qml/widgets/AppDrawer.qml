pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// What the narrow home screen's drawer holds: the logo, the tabs, then four more screens.
Item {
    id: drawer

    property var items: []
    property int selectedIndex: 0

    signal tabChosen(int index)
    signal suggestChosen()
    signal favoritesChosen()
    signal notificationsChosen()
    signal mapChosen()

    objectName: "appDrawer"

    DiagonalGradient {
        anchors.fill: parent
        from: AppTheme.dark ? "#202B34" : "#F5F7F8"
        to: AppTheme.dark ? "#111820" : "#D8DEE2"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: AppTheme.spacing5xl
        spacing: 0

        RowLayout {
            Layout.leftMargin: AppTheme.spacing4xl
            Layout.bottomMargin: AppTheme.spacing3xl
            spacing: AppTheme.spacingXl

            AppLogoBadge { size: 42 }

            Label {
                text: App.settings.s.brand
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.largeTitleFontSize
                font.weight: Font.ExtraBold
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.outlineVariant
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: AppTheme.spacingM
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: drawer.items.length + 4
            spacing: AppTheme.spacing2xs

            delegate: DrawerEntry {
                required property int index
                readonly property bool isTab: index < drawer.items.length
                readonly property int fixedIndex: index - drawer.items.length
                readonly property var fixedRows: [
                    { key: "suggest", icon: "add_location_alt", label: App.settings.s.drawerSuggest },
                    { key: "favorites", icon: "favorite_border", label: App.settings.s.drawerFavorites },
                    { key: "notifications", icon: "notifications", label: App.settings.s.drawerNotifications },
                    { key: "map", icon: "map", label: App.settings.s.drawerMap }
                ]

                objectName: "drawer_" + (isTab ? drawer.items[index].key : fixedRows[fixedIndex].key)
                x: 8
                width: ListView.view.width - 16
                current: isTab && index === drawer.selectedIndex
                iconName: isTab ? (current ? drawer.items[index].selectedIcon : drawer.items[index].icon)
                                : fixedRows[fixedIndex].icon
                text: isTab ? drawer.items[index].label : fixedRows[fixedIndex].label
                onClicked: {
                    if (isTab)
                        drawer.tabChosen(index)
                    else if (fixedIndex === 0)
                        drawer.suggestChosen()
                    else if (fixedIndex === 1)
                        drawer.favoritesChosen()
                    else if (fixedIndex === 2)
                        drawer.notificationsChosen()
                    else
                        drawer.mapChosen()
                }
            }
        }
    }
}
