import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The first home tab: the search box and tools, the category chips, the offline banner and the places
// of the catalogue as a list or, with room, a grid. The search row stays at the top. When narrow, the
// chips stay below it too; when wide, the welcome banner and the chips scroll away with the places, so
// that the cards get the height, and the loading, error and empty states show below the chips.
Item {
    id: tab

    readonly property var appWindow: ApplicationWindow.window

    property bool wide: false
    readonly property var store: App.destinations
    readonly property var strings: App.settings.s
    readonly property string language: App.settings.languageCode
    readonly property real margin: wide ? AppTheme.pageMargin : AppTheme.compactMargin
    readonly property int columns: width >= 1100 ? 4 : width >= 800 ? 3 : width >= 560 ? 2 : 1
    readonly property var places: store.visibleDestinations
    readonly property bool showingPlaces: !store.loading && !store.hasError && places.count > 0
    // Above the failure that stands in for the wide layout's places.
    readonly property int errorGap: 40

    signal menuRequested()
    signal userScrolled(bool towardEnd)
    signal openPlace(var destination)
    signal openFilters()

    function runSearch(args) { store.search(args) }

    // What the list answers; a result for another question starts at the top of the list.
    function resultKey() {
        return JSON.stringify([store.q, store.category, store.minPrice, store.maxPrice, store.maxDistanceKm,
                               store.openNowOnly])
    }
    property string shownResultKey: ""
    function showNewResultAtTop() {
        const key = resultKey()
        if (key !== shownResultKey)
            placeCollection.scrollToTop()
        shownResultKey = key
    }

    Component.onCompleted: shownResultKey = resultKey()

    Connections {
        target: tab.store
        function onLoadingChanged() {
            if (!tab.store.loading)
                tab.showNewResultAtTop()
        }
        function onOpenNowOnlyChanged() { tab.showNewResultAtTop() }
    }

    objectName: "exploreTab"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabHeader {
            Layout.fillWidth: true
            title: tab.strings.navExplore
            onMenuClicked: tab.menuRequested()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: tab.margin
            Layout.rightMargin: tab.margin
            Layout.topMargin: AppTheme.spacingXl
            spacing: AppTheme.spacingM

            TextField {
                id: searchField

                // Room for the search icon before the text, and for the clear button after it.
                readonly property int iconRoom: 44

                objectName: "searchField"
                Layout.fillWidth: true
                implicitHeight: 50
                placeholderText: tab.strings.searchHint
                leftPadding: searchField.iconRoom
                rightPadding: text !== "" ? searchField.iconRoom : AppTheme.spacingXl
                color: AppTheme.onSurface
                placeholderTextColor: AppTheme.onSurfaceVariant
                background: Rectangle {
                    radius: AppTheme.inputRadius
                    color: AppTheme.card
                    border.width: searchField.activeFocus ? 2 : 1
                    border.color: searchField.activeFocus ? AppTheme.primary : AppTheme.cardBorder
                }
                onAccepted: tab.runSearch({ q: text })
                // The box always shows the query the list answers, also when another screen ran the search.
                Component.onCompleted: text = tab.store.q

                Connections {
                    target: tab.store
                    function onQChanged() { searchField.text = tab.store.q }
                }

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
                    contentItem: MaterialIcon {
                        name: "close"
                        size: AppTheme.compactIconSize
                        color: AppTheme.onSurfaceVariant
                    }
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
                onClicked: tab.appWindow.openExploreMap()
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
                onClicked: tab.appWindow.openQrScanner()
            }
        }

        Loader {
            Layout.fillWidth: true
            active: !tab.wide
            sourceComponent: browsing
        }

        PlaceCollection {
            id: placeCollection
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Wide, the states show under the chips, in the header: the chips never leave, and the
            // cards stay while a search runs (a search that ends with the same places moves nothing);
            // they leave only for the error view.
            header: tab.wide ? browsing : null
            model: tab.wide && !tab.store.loading && tab.store.hasError ? null : tab.places
            columns: tab.columns
            gridMargin: tab.margin
            topInset: tab.wide ? 0 : AppTheme.spacingXs
            loading: !tab.wide && tab.store.loading
            errorText: !tab.wide && tab.store.hasError ? tab.store.errorText(tab.language) : ""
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

    // Made by a loader and by the collection's views, which Qt 6.4 refuses for components bound to this
    // file (ComponentBehavior: Bound), hence the unqualified ids.
    // qmllint disable unqualified
    Component {
        id: browsing

        ColumnLayout {
            width: tab.width
            spacing: 0

            HeroBanner {
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.pageMargin
                Layout.rightMargin: AppTheme.pageMargin
                Layout.topMargin: AppTheme.spacing3xl
                visible: tab.wide
                firstName: App.auth.fullName.split(" ")[0]
                placeCount: tab.store.destinations.count
            }

            ChipRow {
                objectName: "categoryChips"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                spacing: AppTheme.spacingM
                leftMargin: tab.margin
                rightMargin: tab.margin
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
                        text: chipCell.modelData === "" ? tab.strings.all : Categories.label(chipCell.modelData, tab.language)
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

            OfflineBanner {
                Layout.fillWidth: true
                Layout.leftMargin: tab.margin
                Layout.rightMargin: tab.margin
                Layout.bottomMargin: AppTheme.spacingM
                visible: tab.store.isOffline
                text: tab.store.isOffline ? tab.store.offlineBannerText(tab.language) : ""
            }

            // One height whatever it holds, so that the cards below never jump when a search starts or ends.
            Item {
                Layout.fillWidth: true
                implicitHeight: 32
                visible: tab.wide

                Label {
                    objectName: "placesCount"
                    x: AppTheme.pageMargin
                    anchors.verticalCenter: parent.verticalCenter
                    visible: tab.showingPlaces
                    text: App.settings.s.placesFound(tab.places.count)
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.smallBodyFontSize
                    font.weight: Font.Medium
                }

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    running: tab.store.loading
                    visible: running
                }
            }

            ErrorView {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: tab.errorGap
                Layout.preferredWidth: Math.min(tab.width - 2 * AppTheme.pageMargin, 420)
                visible: tab.wide && !tab.store.loading && tab.store.hasError
                message: visible ? tab.store.errorText(tab.language) : ""
                onRetryClicked: tab.runSearch({ q: "" })
            }

            Label {
                objectName: "noPlaces"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: AppTheme.emptyMessageGap
                visible: tab.wide && !tab.store.loading && !tab.store.hasError && tab.places.count === 0
                text: tab.strings.noResults
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.largeBodyFontSize
            }
        }
    }
    // qmllint enable unqualified
}
