import QtQuick
import Qt5Compat.GraphicalEffects
import Kolavia

// The floating round button of the sign-in screens that switches French and English. It can be
// dragged anywhere inside its parent; a release within 18 px of where the press started is a tap.
Item {
    id: button

    // A negative x counts from the right edge; y is below the top inset.
    property point initialPosition: Qt.point(-1, 16)
    property real topInset: 0
    readonly property real diameter: 52
    readonly property real tapSlop: 18
    readonly property real edgeMargin: 4
    property bool placed: false

    // Its distance from the parent's right edge while it rests on the right half: a narrower window
    // keeps it that far from the edge, never cut by it.
    property real rightGap: -1

    function place() {
        if (!parent || parent.width <= 0)
            return
        if (!placed) {
            x = initialPosition.x < 0 ? parent.width + initialPosition.x - diameter : initialPosition.x
            y = initialPosition.y + topInset
            placed = true
        } else {
            if (rightGap >= 0)
                x = parent.width - rightGap
            x = clamp(x, 0, parent.width - diameter)
            y = clamp(y, 0, Math.max(0, parent.height - diameter))
        }
        keepGap()
    }

    function keepGap() {
        rightGap = x + diameter / 2 > parent.width / 2 ? parent.width - x : -1
    }

    function clamp(value, low, high) {
        return Math.max(low, Math.min(value, high))
    }

    objectName: "languageButton"
    width: diameter
    height: diameter
    z: 100
    Component.onCompleted: place()

    Connections {
        target: button.parent
        function onWidthChanged() { button.place() }
        function onHeightChanged() { button.place() }
    }

    Rectangle {
        id: circle
        anchors.fill: parent
        radius: width / 2
        color: AppTheme.darkestGreen
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 3
            radius: AppTheme.shadowBlurXl
            samples: 25
            color: Qt.rgba(0, 0, 0, 0.4)
        }

        AppLogoBadge {
            anchors.centerIn: parent
            size: parent.width
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    Rectangle {
        objectName: "languageTag"
        x: parent.width - width + 4
        y: parent.height - height + 4
        width: tag.implicitWidth + 10
        height: tag.implicitHeight + 4
        radius: height / 2
        color: AppTheme.yellow
        border.width: 1.2
        border.color: AppTheme.darkestGreen

        Text {
            id: tag
            objectName: "languageTagText"
            anchors.centerIn: parent
            text: App.settings.languageCode === "fr" ? "FR" : "EN"
            color: AppTheme.darkestGreen
            font.pixelSize: AppTheme.badgeFontSize
            font.weight: Font.ExtraBold
        }
    }

    MouseArea {
        property point last
        property point moved

        x: -12
        y: -12
        width: parent.width + 24
        height: parent.height + 24
        cursorShape: Qt.PointingHandCursor
        // Inside a scrolling form the drag is the button's, not the form's.
        preventStealing: true

        onPressed: (mouse) => {
            last = mapToItem(null, mouse.x, mouse.y)
            moved = Qt.point(0, 0)
        }
        onPositionChanged: (mouse) => {
            const here = mapToItem(null, mouse.x, mouse.y)
            const dx = here.x - last.x
            const dy = here.y - last.y
            last = here
            moved = Qt.point(moved.x + dx, moved.y + dy)
            button.x = button.clamp(button.x + dx, button.edgeMargin,
                                    button.parent.width - button.diameter - button.edgeMargin)
            button.y = button.clamp(button.y + dy, button.edgeMargin,
                                    button.parent.height - button.diameter - button.edgeMargin)
        }
        onReleased: (mouse) => {
            const here = mapToItem(null, mouse.x, mouse.y)
            moved = Qt.point(moved.x + here.x - last.x, moved.y + here.y - last.y)
            button.keepGap()
            if (Math.hypot(moved.x, moved.y) < button.tapSlop)
                App.settings.toggleLanguage()
        }
    }
}
