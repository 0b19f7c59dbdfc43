import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The second home tab: the places the backend recommends to this user, each with why.
Item {
    id: tab

    property bool wide: false
    readonly property var store: App.destinations
    readonly property var strings: App.settings.s
    // Read once per change of the store, which converts the list on each read.
    readonly property var places: store.recommendations
    readonly property string firstName: App.auth.signedIn ? App.auth.fullName.split(" ")[0] : ""

    signal menuRequested()
    signal userScrolled(bool towardEnd)
    signal openPlace(var destination)

    objectName: "recommendationsTab"

    BusyIndicator {
        anchors.centerIn: parent
        running: tab.store.loadingRecommendations
        visible: running
    }

    Component {
        id: pageHeader

        ColumnLayout {
            width: tab.width
            spacing: 6

            TabHeader {
                Layout.fillWidth: true
                title: tab.strings.navForYou
                onMenuClicked: tab.menuRequested()
            }

            Label {
                objectName: "recommendationsTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 14
                text: tab.strings.madeFor(tab.firstName)
                wrapMode: Text.Wrap
                color: AppTheme.onSurface
                font.pixelSize: 24
                font.weight: Font.ExtraBold
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 8
                text: tab.strings.recoSubtitle
                wrapMode: Text.Wrap
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 14
            }

            Label {
                objectName: "noRecommendations"
                Layout.fillWidth: true
                Layout.topMargin: 60
                visible: tab.places.length === 0
                horizontalAlignment: Text.AlignHCenter
                text: tab.strings.noRecos
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 15
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: !tab.store.loadingRecommendations
        sourceComponent: tab.wide ? recoGrid : recoList
    }

    Component {
        id: recoList

        ListView {
            id: list
            objectName: "recommendationList"
            clip: true
            spacing: 14
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            header: pageHeader
            model: tab.places
            ScrollBar.vertical: ScrollBar { }

            delegate: DestinationCard {
                required property var modelData
                x: 16
                width: list.width - 32
                destination: modelData
                showReasons: true
                onClicked: tab.openPlace(modelData)
            }

            PullToRefresh {
                flickable: list
                onRefresh: tab.store.loadRecommendations()
            }

            ScrollWatcher {
                flickable: list
                onScrolled: (towardEnd) => tab.userScrolled(towardEnd)
            }
        }
    }

    Component {
        id: recoGrid

        GridView {
            id: grid
            objectName: "recommendationGrid"
            clip: true
            leftMargin: 17
            rightMargin: 17
            bottomMargin: 96
            cellWidth: Math.floor((width - 48 + 14) / 3)
            cellHeight: (cellWidth - 14) / 0.68 + 14
            boundsBehavior: Flickable.DragOverBounds
            header: Item {
                width: grid.width - 34
                height: headerContent.implicitHeight + 8
                Loader {
                    id: headerContent
                    x: -17
                    width: grid.width
                    sourceComponent: pageHeader
                }
            }
            model: tab.places
            ScrollBar.vertical: ScrollBar { }

            delegate: Item {
                required property var modelData
                width: grid.cellWidth
                height: grid.cellHeight

                DesktopDestCard {
                    anchors.fill: parent
                    anchors.margins: 7
                    destination: parent.modelData
                    onClicked: tab.openPlace(parent.modelData)
                }
            }

            PullToRefresh {
                flickable: grid
                onRefresh: tab.store.loadRecommendations()
            }

            ScrollWatcher {
                flickable: grid
                onScrolled: (towardEnd) => tab.userScrolled(towardEnd)
            }
        }
    }
}
