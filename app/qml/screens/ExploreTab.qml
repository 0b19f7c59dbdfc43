pragma ComponentBehavior: Bound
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
    readonly property real margin: wide ? AppTheme.pageMargin : AppTheme.compactMargin
    readonly property int columns: width >= 1100 ? 4 : width >= 800 ? 3 : width >= 560 ? 2 : 1
    readonly property var places: store.visibleDestinations
    readonly property bool showingPlaces: !store.loading && !store.hasError && places.count > 0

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
            Layout.leftMargin: AppTheme.pageMargin
            Layout.rightMargin: AppTheme.pageMargin
            Layout.topMargin: 16
            visible: tab.wide
            firstName: App.auth.fullName.split(" ")[0]
            placeCount: tab.store.destinations.count
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: tab.margin
            Layout.rightMargin: tab.margin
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
                    radius: AppTheme.inputRadius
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
            leftMargin: tab.margin
            rightMargin: tab.margin
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // "" stands for all categories.
            model: ["", ...Categories.keys]

            delegate: Item {
                id: chipCell
                required property string modelData

                width: chip.implicitWidth
                height: 52

                FilterChip {
                    id: chip
                    objectName: "categoryChip_" + (chipCell.modelData === "" ? "all" : chipCell.modelData)
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: chipCell.modelData === "" ? "" : Categories.icon(chipCell.modelData)
                    text: chipCell.modelData === "" ? tab.strings.all : Categories.label(chipCell.modelData)
                    selected: tab.store.category === chipCell.modelData
                    onClicked: {
                        if (chipCell.modelData === "" || selected)
                            tab.runSearch({ q: searchField.text })
                        else
                            tab.runSearch({ q: searchField.text, category: chipCell.modelData })
                    }
                }
            }
        }

        Rectangle {
            objectName: "offlineBanner"
            Layout.fillWidth: true
            Layout.leftMargin: tab.margin
            Layout.rightMargin: tab.margin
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
            Layout.leftMargin: AppTheme.pageMargin
            Layout.bottomMargin: 8
            visible: tab.wide && tab.showingPlaces
            text: App.settings.s.placesFound(tab.places.count)
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 13
            font.weight: Font.Medium
        }

        PlaceCollection {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: tab.places
            columns: tab.columns
            gridMargin: tab.margin
            loading: tab.store.loading
            errorText: tab.store.hasError ? tab.store.errorText(tab.language) : ""
            emptyText: tab.strings.noResults
            emptyName: "noPlaces"
            listName: "placeList"
            gridName: "placeGrid"
            onRetry: tab.runSearch({ q: "" })
            onRefresh: tab.runSearch({})
            onUserScrolled: (towardEnd) => tab.userScrolled(towardEnd)
            onPlaceClicked: (destination) => tab.openPlace(destination)
        }
    }
}
