import QtQuick
import QtQuick.Controls
import Kolavia

// The picture of a grid tile: loaded from the network with its progress; the category icon when there
// is no picture or it cannot be loaded.
Item {
    id: frame

    property var destination

    CategoryPlaceholder {
        anchors.fill: parent
        category: frame.destination.category
        iconSize: 40
        visible: picture.status !== Image.Ready
    }

    Image {
        id: picture
        anchors.fill: parent
        source: frame.destination.imageUrl
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        visible: status === Image.Ready
    }

    // Fills as the bytes arrive when the size is known; turns on its own otherwise.
    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        padding: 0
        running: picture.status === Image.Loading && picture.progress <= 0
        visible: running
    }

    ProgressRing {
        anchors.centerIn: parent
        size: 28
        visible: picture.status === Image.Loading && picture.progress > 0
        value: picture.progress
    }
}
