import QtQuick
import Kolavia

// The heart of a place: red and filled when it is a favourite; a tap toggles it at once.
RoundIconButton {
    id: heart

    property string destinationId
    property color idleColor: AppTheme.onSurface
    // A QStringList, held as a JavaScript array: the tooling knows no array method on QStringList.
    readonly property var favoriteIds: App.favorites.ids
    readonly property bool favorite: favoriteIds.includes(destinationId)

    objectName: "favoriteButton"
    iconName: favorite ? "favorite" : "favorite_border"
    iconColor: favorite ? "#E53935" : idleColor
    onClicked: App.favorites.toggle(destinationId)
}
