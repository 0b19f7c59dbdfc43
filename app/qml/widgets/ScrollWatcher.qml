import QtQuick

// Tells which way the user scrolls one Flickable: toward the end of its content or toward the start.
// Moves made by code (positioning, model resets) are not the user's and are ignored.
Item {
    id: watcher

    property Flickable flickable
    property real lastY: 0

    signal scrolled(bool towardEnd)

    visible: false

    Connections {
        target: watcher.flickable
        function onContentYChanged() {
            const y = watcher.flickable.contentY
            const dy = y - watcher.lastY
            watcher.lastY = y
            if (dy !== 0 && watcher.flickable.moving)
                watcher.scrolled(dy > 0)
        }
    }
}
