import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kolavia

// The floating round menu button: a tap opens the app menu; a drag moves it within its parent and,
// once dropped, it glides to the nearer side. Its position lives as long as the button.
Item {
    id: button

    property point initialPosition: Qt.point(24, 80)
    property bool hidden: false

    signal tapped()

    // Where a drag started: the pointer in the parent and the button.
    property point pressPointer
    property point pressPosition
    property bool dragging: false

    function clampX(value) { return Math.max(24, Math.min(value, parent.width - 80)) }
    function clampY(value) { return Math.max(8, Math.min(value, parent.height - 80)) }

    objectName: "appMenuButton"
    x: initialPosition.x
    y: initialPosition.y
    width: 56
    height: 56
    visible: !hidden

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: 28
        color: AppTheme.primary
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 3
            radius: 10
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
    ToolTip.text: App.settings.s.menu

    ParallelAnimation {
        id: snap
        NumberAnimation { id: snapX; target: button; property: "x"; duration: 300; easing.type: Easing.InOutQuad }
        NumberAnimation { id: snapY; target: button; property: "y"; duration: 300; easing.type: Easing.InOutQuad }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true

        onPressed: (mouse) => {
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
            if (!button.dragging) {
                button.tapped()
                return
            }
            button.dragging = false
            snapX.to = button.x + 28 < button.parent.width / 2 ? 24 : button.parent.width - 80
            snapY.to = button.clampY(button.y)
            snap.start()
        }
    }
}
