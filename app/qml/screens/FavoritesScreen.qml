import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The user's favourite places as cards, fetched one after the other when the screen opens and on
// pull-to-refresh. A heart untapped here changes its icon; the card stays until the next load.
Page {
    id: screen

    readonly property var appWindow: ApplicationWindow.window

    objectName: "favoritesScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: App.settings.s.favoritesTitle
        onBackClicked: screen.appWindow.goBack()
    }

    FavoritesScreenState {
        id: favorites
        destinations: App.destinations
        favorites: App.favorites
        Component.onCompleted: load()
    }

    OfflineBanner {
        id: offlineBanner
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: AppTheme.spacing3xl
        visible: App.favorites.offline
    }

    PlaceCollection {
        anchors.fill: parent
        anchors.topMargin: offlineBanner.visible ? offlineBanner.height + AppTheme.spacing3xl : 0
        model: favorites.items
        loading: favorites.loading
        topInset: AppTheme.spacing3xl
        bottomInset: AppTheme.pageMargin
        maxCardWidth: 720
        listName: "favoritesList"
        emptyState: favoritesEmpty
        onRefresh: favorites.load()
    }

    Component {
        id: favoritesEmpty

        Item {
            ColumnLayout {
                objectName: "favoritesEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * AppTheme.pageMargin, 420)
                spacing: AppTheme.spacingXl

                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "favorite_border"
                    size: AppTheme.pageIconSize
                    color: AppTheme.onSurfaceVariant
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: App.settings.s.favoritesEmpty
                    color: AppTheme.onSurface
                    font.pixelSize: AppTheme.titleFontSize
                    font.weight: Font.Bold
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: App.settings.s.favoritesHint
                    wrapMode: Text.Wrap
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.bodyFontSize
                }
            }
        }
    }
}
