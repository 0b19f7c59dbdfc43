import QtQuick
import QtQuick.Controls
import Kolavia

// The picture of a grid tile, fetched like every network picture (retries, the shared cache, and no
// warning printed when the backend is out of reach); the category icon when there is no picture or it
// cannot be loaded.
Item {
    id: frame

    property var destination

    NetworkImageLoader {
        id: loader
        url: frame.destination.imageUrl
    }

    CategoryPlaceholder {
        anchors.fill: parent
        category: frame.destination.category
        iconSize: AppTheme.largeIconSize
        visible: picture.status !== Image.Ready
    }

    Image {
        id: picture
        anchors.fill: parent
        source: loader.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        visible: status === Image.Ready
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        padding: 0
        running: loader.status === "loading"
        visible: running
    }
}
