import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kolavia

// The floating round menu button: a tap opens the app menu; a drag moves it within its parent and,
// once dropped, it glides to the nearer side. Until the user drops it, it rests at `initialPosition`,
// which the screen chooses where it covers no control; the place it was dropped on is kept in the
// settings for the next runs. Either place follows the parent's size: a dropped button keeps its side
// and comes back inside when the parent shrinks below its height.
Item {
    id: button

    property point initialPosition: Qt.point(24, 80)
    property bool hidden: false

    signal tapped()

    readonly property string droppedEdge: App.settings.menuButtonEdge
    readonly property real restX: droppedEdge === "" ? clampX(initialPosition.x)
                                                     : droppedEdge === "right" ? rightX : leftX
    readonly property real restY: clampY(droppedEdge === "" ? initialPosition.y : App.settings.menuButtonY)
    readonly property real leftX: 24
    readonly property real rightX: parent ? parent.width - 80 : leftX

    // Where a drag started: the pointer in the parent and the button.
    property point pressPointer
    property point pressPosition
    property bool dragging: false
    // A glide that a press stopped; it goes on if the press turns out to be a tap.
    property bool glideStopped: false

    function clampX(value) { return Math.max(leftX, Math.min(value, rightX)) }
    function clampY(value) { return Math.max(8, Math.min(value, (parent ? parent.height : 0) - 80)) }

    // Back to the resting place whenever it changes, unless the hand or a glide is moving the button.
    function settle() {
        if (area.pressed || snap.running)
            return
        x = restX
        y = restY
    }

    onRestXChanged: settle()
    onRestYChanged: settle()
    Component.onCompleted: settle()

    objectName: "appMenuButton"
    width: 56
    height: 56
    visible: !hidden

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: AppTheme.primary
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 3
            radius: AppTheme.shadowBlurL
            samples: 21
            color: Qt.rgba(0, 0, 0, 0.3)
        }

        MaterialIcon {
            anchors.centerIn: parent
            name: "menu"
            size: 28
            color: "white"
        }
    }

    ToolTip.visible: area.containsMouse && !dragging
    ToolTip.delay: AppTheme.toolTipDelay
    ToolTip.text: App.settings.s.menu

    function glideToNearerSide() {
        glideTo(x + 28 < parent.width / 2 ? leftX : rightX, clampY(y))
    }

    // The place is kept as the glide starts: a window closed during the glide still finds it next time.
    function glideTo(targetX, targetY) {
        snapX.to = targetX
        snapY.to = targetY
        snap.start()
        App.settings.setMenuButtonPlace(targetX === leftX ? "left" : "right", targetY)
    }

    ParallelAnimation {
        id: snap
        NumberAnimation {
            id: snapX; target: button; property: "x"
            duration: AppTheme.menuGlideMs; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            id: snapY; target: button; property: "y"
            duration: AppTheme.menuGlideMs; easing.type: Easing.InOutQuad
        }
        onFinished: button.settle()
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true

        onPressed: (mouse) => {
            button.glideStopped = snap.running
            snap.stop()
            button.pressPointer = mapToItem(button.parent, mouse.x, mouse.y)
            button.pressPosition = Qt.point(button.x, button.y)
            button.dragging = false
        }
        onPositionChanged: (mouse) => {
            if (!pressed)
                return
            const pointer = mapToItem(button.parent, mouse.x, mouse.y)
            const dx = pointer.x - button.pressPointer.x
            const dy = pointer.y - button.pressPointer.y
            if (!button.dragging && Math.hypot(dx, dy) < Qt.styleHints.startDragDistance)
                return
            button.dragging = true
            button.x = button.clampX(button.pressPosition.x + dx)
            button.y = button.clampY(button.pressPosition.y + dy)
        }
        onReleased: {
            const wasDragging = button.dragging
            button.dragging = false
            if (wasDragging)
                button.glideToNearerSide()
            else if (button.glideStopped)
                button.glideTo(snapX.to, snapY.to)
            if (!wasDragging)
                button.tapped()
        }
        onCanceled: {
            const wasMoved = button.dragging || button.glideStopped
            button.dragging = false
            if (wasMoved)
                button.glideToNearerSide()
            else
                button.settle()
        }
    }
}
