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

    BusyIndicator {
        anchors.centerIn: parent
        running: favorites.loading
        visible: running
    }

    ColumnLayout {
        objectName: "favoritesEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !favorites.loading && favorites.items.length === 0
        spacing: 12

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "favorite_border"
            size: 64
            color: AppTheme.onSurfaceVariant
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: App.settings.s.favoritesEmpty
            color: AppTheme.onSurface
            font.pixelSize: 18
            font.weight: Font.Bold
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: App.settings.s.favoritesHint
            wrapMode: Text.Wrap
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
        }
    }

    ListView {
        id: list
        objectName: "favoritesList"
        anchors.fill: parent
        visible: !favorites.loading && favorites.items.length > 0
        clip: true
        spacing: 14
        topMargin: 16
        bottomMargin: 24
        boundsBehavior: Flickable.DragOverBounds
        model: favorites.items
        ScrollBar.vertical: ScrollBar { }

        delegate: DestinationCard {
            required property var modelData
            x: Math.max(16, (list.width - 720) / 2)
            width: Math.min(list.width - 32, 720)
            destination: modelData
        }

        PullToRefresh {
            flickable: list
            onRefresh: favorites.load()
        }
    }
}
