import QtQuick
import Kolavia

// A row of chips scrolling sideways. A desktop mouse has only a vertical wheel, so the wheel moves the
// row sideways; a touchpad's own sideways swipe keeps its native scrolling.
ListView {
    id: row

    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    // A child of the view itself, above the chips: it takes only the wheel, so clicks reach the chips.
    MouseArea {
        parent: row
        anchors.fill: parent
        acceptedButtons: Qt.NoButton

        onWheel: (wheel) => {
            const pixels = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 120 * AppTheme.wheelStep
            if (pixels === 0 || Math.abs(wheel.angleDelta.x) > Math.abs(wheel.angleDelta.y)) {
                wheel.accepted = false
                return
            }
            const first = row.originX - row.leftMargin
            const last = Math.max(first, row.originX + row.contentWidth + row.rightMargin - row.width)
            const target = Math.max(first, Math.min(last, row.contentX - pixels))
            // At its end, the row lets the wheel go on to the page around it.
            if (target === row.contentX) {
                wheel.accepted = false
                return
            }
            row.contentX = target
        }
    }
}
