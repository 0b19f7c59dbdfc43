pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolavia

// The bottom navigation of the narrow home screen: one item per tab, the current one on a pill.
Rectangle {
    id: bar

    // Items: { key, label, icon, selectedIcon, badge }
    property var items: []
    property int currentIndex: 0

    signal chosen(int index)

    objectName: "bottomNavBar"
    implicitHeight: AppTheme.navBarHeight
    color: AppTheme.navigationBar

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: bar.items

            T.AbstractButton {
                id: entry
                required property var modelData
                required property int index
                readonly property bool current: index === bar.currentIndex

                objectName: "nav_" + modelData.key
                Layout.fillWidth: true
                Layout.fillHeight: true
                onClicked: bar.chosen(index)

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: AppTheme.spacingXs

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 64
                            height: 32
                            radius: height / 2
                            color: entry.current ? AppTheme.navigationIndicator : "transparent"

                            MaterialIcon {
                                anchors.centerIn: parent
                                name: entry.current ? entry.modelData.selectedIcon : entry.modelData.icon
                                color: entry.current ? AppTheme.onSecondaryContainer : AppTheme.onSurfaceVariant
                            }

                            CountBadge {
                                objectName: "navBadge_" + entry.modelData.key
                                x: parent.width / 2 + 4
                                y: 0
                                count: entry.modelData.badge
                            }
                        }

                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: entry.modelData.label
                            color: entry.current ? AppTheme.onSurface : AppTheme.onSurfaceVariant
                            font.pixelSize: AppTheme.captionFontSize
                            font.weight: entry.current ? Font.Bold : Font.Medium
                        }
                    }
                }
            }
        }
    }
}
