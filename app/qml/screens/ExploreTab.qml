import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The first home tab: the search box and tools, the category chips, the offline banner and the places
// of the catalogue as a list or, with room, a grid.
Item {
    id: tab

    property bool wide: false
    readonly property var store: App.destinations
    readonly property var strings: App.settings.s
    readonly property string language: App.settings.languageCode
    readonly property int columns: width >= 1100 ? 4 : width >= 800 ? 3 : width >= 560 ? 2 : 1
    // Read once per change of the store: the store filters and converts the list on each read.
    readonly property var places: store.visibleDestinations
    readonly property bool showingPlaces: !store.loading && !store.hasError && places.length > 0

    signal menuRequested()
    signal userScrolled(bool towardEnd)
    signal openPlace(var destination)
    signal openFilters()

    function runSearch(args) { store.search(args) }

    objectName: "exploreTab"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabHeader {
            Layout.fillWidth: true
            title: tab.strings.navExplore
            onMenuClicked: tab.menuRequested()
        }

        HeroBanner {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            visible: tab.wide
            firstName: App.auth.fullName.split(" ")[0]
            placeCount: tab.store.destinations.length
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: tab.wide ? 24 : 12
            Layout.rightMargin: tab.wide ? 24 : 12
            Layout.topMargin: 12
            spacing: 8

            TextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                implicitHeight: 50
                placeholderText: tab.strings.searchHint
                leftPadding: 44
                rightPadding: text !== "" ? 44 : 12
                color: AppTheme.onSurface
                placeholderTextColor: AppTheme.onSurfaceVariant
                background: Rectangle {
                    radius: 14
                    color: AppTheme.card
                    border.width: searchField.activeFocus ? 2 : 1
                    border.color: searchField.activeFocus ? AppTheme.primary : AppTheme.cardBorder
                }
                onAccepted: tab.runSearch({ q: text })

                MaterialIcon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: AppTheme.onSurfaceVariant
                }

                ToolButton {
                    objectName: "searchClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: searchField.text !== ""
                    contentItem: MaterialIcon { name: "close"; size: 20; color: AppTheme.onSurfaceVariant }
                    onClicked: {
                        searchField.clear()
                        tab.runSearch({ q: "" })
                    }
                }
            }

            TileToolButton {
                objectName: "mapButton"
                iconName: "map"
                tooltip: tab.strings.exploreMapTitle
            }

            TileToolButton {
                objectName: "filtersButton"
                iconName: "tune"
                tooltip: tab.strings.priceFilter
                active: tab.store.filtersActive
                onClicked: tab.openFilters()
            }

            TileToolButton {
                objectName: "qrButton"
                iconName: "qr_code_scanner"
                tooltip: App.settings.s.scanPlace
            }
        }

        ListView {
            objectName: "categoryChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: tab.wide ? 24 : 12
            rightMargin: tab.wide ? 24 : 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: [""].concat(Categories.keys)

            delegate: Item {
                required property string modelData
                width: chip.implicitWidth
                height: 52

                FilterChip {
                    id: chip
                    objectName: "categoryChip_" + (parent.modelData === "" ? "all" : parent.modelData)
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: parent.modelData === "" ? "" : Categories.icon(parent.modelData)
                    text: parent.modelData === "" ? tab.strings.all : Categories.label(parent.modelData)
                    selected: tab.store.category === parent.modelData
                    onClicked: {
                        if (parent.modelData === "" || selected)
                            tab.runSearch({ q: searchField.text })
                        else
                            tab.runSearch({ q: searchField.text, category: parent.modelData })
                    }
                }
            }
        }

        Rectangle {
            objectName: "offlineBanner"
            Layout.fillWidth: true
            Layout.leftMargin: tab.wide ? 24 : 12
            Layout.rightMargin: tab.wide ? 24 : 12
            Layout.bottomMargin: 8
            visible: tab.store.isOffline
            implicitHeight: 40
            radius: 12
            color: Qt.rgba(AppTheme.amber.r, AppTheme.amber.g, AppTheme.amber.b, 0.18)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8

                MaterialIcon { name: "cloud_off"; size: 20; color: AppTheme.onSurface }
                Label {
                    objectName: "offlineBannerText"
                    Layout.fillWidth: true
                    text: tab.store.isOffline ? tab.store.offlineBannerText(tab.language) : ""
                    elide: Text.ElideRight
                    color: AppTheme.onSurface
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
            }
        }

        Label {
            objectName: "placesCount"
            Layout.leftMargin: 24
            Layout.bottomMargin: 8
            visible: tab.wide && tab.showingPlaces
            text: App.settings.s.placesFound(tab.places.length)
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 13
            font.weight: Font.Medium
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                running: tab.store.loading
                visible: running
            }

            ErrorView {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: !tab.store.loading && tab.store.hasError
                message: visible ? tab.store.errorText(tab.language) : ""
                onRetryClicked: tab.runSearch({ q: "" })
            }

            Label {
                objectName: "noPlaces"
                anchors.centerIn: parent
                visible: !tab.store.loading && !tab.store.hasError && tab.places.length === 0
                text: tab.strings.noResults
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 15
            }

            Loader {
                anchors.fill: parent
                active: tab.showingPlaces
                sourceComponent: tab.columns === 1 ? placeList : placeGrid
            }
        }
    }

    Component {
        id: placeList

        ListView {
            id: list
            objectName: "placeList"
            clip: true
            spacing: 14
            topMargin: 4
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            model: tab.places
            ScrollBar.vertical: ScrollBar { }

            delegate: DestinationCard {
                required property var modelData
                x: 16
                width: list.width - 32
                destination: modelData
                onClicked: tab.openPlace(modelData)
            }

            PullToRefresh {
                flickable: list
                onRefresh: tab.runSearch({})
            }

            ScrollWatcher {
                flickable: list
                onScrolled: (towardEnd) => tab.userScrolled(towardEnd)
            }
        }
    }

    Component {
        id: placeGrid

        GridView {
            id: grid
            readonly property real margin: tab.wide ? 24 : 12

            objectName: "placeGrid"
            clip: true
            leftMargin: margin - 7
            rightMargin: margin - 7
            topMargin: 4
            bottomMargin: 96
            cellWidth: Math.floor((width - 2 * margin + 14) / tab.columns)
            cellHeight: (cellWidth - 14) / 0.68 + 14
            boundsBehavior: Flickable.DragOverBounds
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
                onRefresh: tab.runSearch({})
            }

            ScrollWatcher {
                flickable: grid
                onScrolled: (towardEnd) => tab.userScrolled(towardEnd)
            }
        }
    }
}
