import QtQuick

// Tells which way the user scrolls one Flickable, so that what hides on the way down (the bottom bar,
// the menu button) shows again on the way up. Moves made by code are not the user's and do not hide
// anything. Toward the start is also told whenever there is nothing further up to reach: the content
// changed (a new search, another chip), the view stands at its top, or the content is too short to
// scroll; otherwise a hidden bar would never come back.
Item {
    id: watcher

    property Flickable flickable
    property real lastY: 0

    readonly property bool canScroll: flickable !== null
        && flickable.contentHeight + flickable.topMargin + flickable.bottomMargin > flickable.height
    readonly property bool atTop: flickable !== null && flickable.atYBeginning
    // The rows a list shows, when it has a model object (the Flickable of a page has none).
    readonly property var rows: {
        const model = flickable ? flickable["model"] : null
        return model && typeof model === "object" && !Array.isArray(model) ? model : null
    }

    signal scrolled(bool towardEnd)

    visible: false

    function showAgain() { scrolled(false) }

    function showAgainUnlessScrollable() {
        if (!canScroll || atTop)
            showAgain()
    }

    Connections {
        target: watcher.flickable
        function onContentYChanged() {
            const y = watcher.flickable.contentY
            const dy = y - watcher.lastY
            watcher.lastY = y
            if (!watcher.canScroll || watcher.atTop)
                watcher.showAgain()
            else if (dy !== 0 && watcher.flickable.moving)
                watcher.scrolled(dy > 0)
        }
        function onContentHeightChanged() { watcher.showAgainUnlessScrollable() }
        function onHeightChanged() { watcher.showAgainUnlessScrollable() }
    }

    // A list's rows: the model tells when they change even where the height stays the same.
    Connections {
        target: watcher.rows
        ignoreUnknownSignals: true
        function onModelReset() { watcher.showAgain() }
        function onRowsInserted() { watcher.showAgain() }
        function onRowsRemoved() { watcher.showAgain() }
    }
}
