import QtQuick
import QtQuick.Controls
import Kolavia

// Places of a list model (DestinationListModel) as a one-column list of DestinationCards or, with more
// columns, a grid of DesktopDestCards, with pull-to-refresh, the scroll direction, and the loading,
// error and empty states. The view outlives the states and the model's changes: only a change of the
// column count between one and more builds it anew, so scrolling and cards survive everything else.
Item {
    id: collection

    property var model
    // 1: a list of cards; more: a grid of tiles.
    property int columns: 1
    // Scrolls with the places, above them; the view stays shown without places when there is one.
    property Component header: null
    property bool loading: false
    // Not empty: the error view with this text and its retry button stands in for the places.
    property string errorText: ""
    property string emptyText: ""
    property string emptyName: ""
    // What stands in for no places; without one, the centred `emptyText`.
    property Component emptyState: null
    property bool showReasons: false
    // Side margin of a grid; the list keeps AppTheme.listSideMargin around each card.
    property real gridMargin: AppTheme.pageMargin
    property real topInset: AppTheme.spacingXs
    property real bottomInset: AppTheme.listBottomInset
    // Cards of a list are centred and no wider than this; 0: as wide as the list allows.
    property real maxCardWidth: 0
    // Between a grid's header and its first row.
    property real gridHeaderGap: AppTheme.spacingM
    property string listName: ""
    property string gridName: ""

    readonly property int count: model ? model.count : 0
    readonly property bool showingError: !loading && errorText !== ""
    readonly property bool showingPlaces: !loading && !showingError && count > 0
    readonly property bool showingEmpty: !loading && !showingError && count === 0 && header === null

    signal refresh()
    signal retry()
    signal userScrolled(bool towardEnd)
    signal placeClicked(var destination)

    onPlaceClicked: (destination) => App.navigator.openPlace(destination.id)

    // The list or the grid, whichever the loader made (a loader's item is typed as a plain object; a cast
    // with "as" here makes Qt 6.4's qmlcachegen crash).
    readonly property Flickable placeView: viewLoader.item // qmllint disable type

    // Back to the top of the list, header included, as a new result should start.
    function scrollToTop() {
        if (!placeView)
            return
        placeView.cancelFlick()
        placeView.contentY = placeView.originY - placeView.topMargin
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: collection.loading
        visible: running
    }

    ErrorView {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.pageMargin, 420)
        visible: collection.showingError
        message: collection.errorText
        onRetryClicked: collection.retry()
    }

    Label {
        objectName: collection.emptyName
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * AppTheme.pageMargin)
        visible: collection.showingEmpty && collection.emptyState === null
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: collection.emptyText
        color: AppTheme.onSurfaceVariant
        font.pixelSize: AppTheme.largeBodyFontSize
    }

    Loader {
        anchors.fill: parent
        active: collection.showingEmpty
        sourceComponent: collection.emptyState
    }

    Loader {
        id: viewLoader
        anchors.fill: parent
        visible: collection.showingPlaces || (collection.header !== null && !collection.loading
                                              && !collection.showingError)
        sourceComponent: collection.columns === 1 ? placeList : placeGrid
    }

    // The views are made by the loader above and a grid's header by the grid, both of which Qt 6.4
    // refuses for components bound to this file (ComponentBehavior: Bound), hence the unqualified ids.
    // qmllint disable unqualified
    Component {
        id: placeList

        ListView {
            id: list
            objectName: collection.listName
            clip: true
            spacing: AppTheme.cardGap
            topMargin: collection.topInset
            bottomMargin: collection.bottomInset
            boundsBehavior: Flickable.DragOverBounds
            header: collection.header
            model: collection.model
            ScrollBar.vertical: ScrollBar { }

            delegate: DestinationCard {
                readonly property real fullWidth: list.width - 2 * AppTheme.listSideMargin

                width: collection.maxCardWidth > 0 ? Math.min(fullWidth, collection.maxCardWidth) : fullWidth
                x: (list.width - width) / 2
                showReasons: collection.showReasons
                onClicked: collection.placeClicked(destination)
            }

            PullToRefresh {
                flickable: list
                onRefresh: collection.refresh()
            }

            ScrollWatcher {
                flickable: list
                onScrolled: (towardEnd) => collection.userScrolled(towardEnd)
            }
        }
    }

    Component {
        id: placeGrid

        GridView {
            id: grid
            objectName: collection.gridName
            clip: true
            leftMargin: collection.gridMargin - AppTheme.cardGap / 2
            rightMargin: collection.gridMargin - AppTheme.cardGap / 2
            topMargin: collection.header ? 0 : collection.topInset
            bottomMargin: collection.bottomInset
            cellWidth: Math.floor((width - 2 * collection.gridMargin + AppTheme.cardGap) / collection.columns)
            cellHeight: (cellWidth - AppTheme.cardGap) / AppTheme.cardAspect + AppTheme.cardGap
            boundsBehavior: Flickable.DragOverBounds
            // A grid's header lies inside its side margins: the wrapper gives it the grid's full width.
            header: collection.header ? gridHeader : null
            model: collection.model
            ScrollBar.vertical: ScrollBar { }

            Component {
                id: gridHeader

                Item {
                    width: grid.width - grid.leftMargin - grid.rightMargin
                    height: headerContent.implicitHeight + collection.gridHeaderGap

                    Loader {
                        id: headerContent
                        x: -grid.leftMargin
                        width: grid.width
                        sourceComponent: collection.header
                    }
                }
            }

            delegate: Item {
                id: cell
                required property var destination

                width: grid.cellWidth
                height: grid.cellHeight

                DesktopDestCard {
                    anchors.fill: parent
                    anchors.margins: AppTheme.cardGap / 2
                    destination: cell.destination
                    showReasons: collection.showReasons
                    onClicked: collection.placeClicked(cell.destination)
                }
            }

            PullToRefresh {
                flickable: grid
                onRefresh: collection.refresh()
            }

            ScrollWatcher {
                flickable: grid
                onScrolled: (towardEnd) => collection.userScrolled(towardEnd)
            }
        }
    }
    // qmllint enable unqualified
}
