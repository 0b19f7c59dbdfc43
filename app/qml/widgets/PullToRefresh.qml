import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Kolavia

// Pull-to-refresh for a Flickable, ListView or GridView: a round indicator comes down from the top
// edge of the list as the user pulls its content past the start, its ring closes as the pull nears
// the threshold, and letting go beyond the threshold emits refresh(). It may be declared inside the
// list or next to it; it places itself over the list either way.
Item {
    id: pull

    property Flickable flickable
    // How far the content must be pulled past its start when the finger lets go.
    property real threshold: 70
    readonly property real distance: flickable ? Math.max(0, -flickable.verticalOvershoot) : 0
    readonly property real progress: Math.min(1, distance / threshold)
    readonly property bool armed: distance > threshold

    signal refresh()

    objectName: "pullToRefresh"
    parent: flickable
    z: 2
    width: 40
    height: 40
    x: parent ? (parent.width - width) / 2 : 0
    // Follows the finger, then stays put a little below the edge once the pull is past the threshold.
    y: Math.min(distance, threshold + 24) - height
    visible: distance > 0
    opacity: Math.min(1, distance / (threshold / 2))

    Connections {
        target: pull.flickable
        function onDragEnded() {
            if (-pull.flickable.verticalOvershoot > pull.threshold)
                pull.refresh()
        }
    }

    Rectangle {
        id: disc
        objectName: "pullToRefreshDisc"
        anchors.fill: parent
        radius: width / 2
        color: AppTheme.surface
        layer.enabled: pull.visible
        layer.effect: DropShadow {
            verticalOffset: 1
            radius: AppTheme.shadowBlurS
            samples: 13
            color: Qt.rgba(0, 0, 0, 0.28)
        }
    }

    // The ring grows clockwise from the top to three quarters of a turn and turns as it grows; the
    // arrow head at its end points the way it turns.
    Item {
        id: ring

        readonly property real radius: 10
        readonly property real sweep: 20 + 250 * pull.progress
        readonly property real endAngle: (-90 + sweep) * Math.PI / 180

        anchors.centerIn: parent
        width: 2 * radius + 8
        height: width
        rotation: 200 * pull.progress
        opacity: pull.armed ? 1 : 0.55

        Shape {
            anchors.fill: parent
            // Drawn at three times the size and scaled down, so the thin ring stays smooth without
            // multisampling. Written as "WxH": Qt.size() gives a QSizeF, and the texture size is a QSize.
            layer.enabled: true
            layer.smooth: true
            layer.textureSize: Math.round(width * 3) + "x" + Math.round(height * 3)

            ShapePath {
                strokeColor: AppTheme.primary
                strokeWidth: 2.5
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap

                PathAngleArc {
                    centerX: ring.width / 2
                    centerY: ring.height / 2
                    radiusX: ring.radius
                    radiusY: ring.radius
                    startAngle: -90
                    sweepAngle: ring.sweep
                }
            }

            // A small triangle standing across the ring's end, its tip ahead along the turn.
            ShapePath {
                id: arrow

                readonly property real cx: ring.width / 2 + ring.radius * Math.cos(ring.endAngle)
                readonly property real cy: ring.height / 2 + ring.radius * Math.sin(ring.endAngle)
                readonly property real outX: Math.cos(ring.endAngle)
                readonly property real outY: Math.sin(ring.endAngle)
                readonly property real aheadX: -Math.sin(ring.endAngle)
                readonly property real aheadY: Math.cos(ring.endAngle)

                strokeColor: "transparent"
                fillColor: AppTheme.primary
                startX: cx + 4 * outX
                startY: cy + 4 * outY

                PathLine {
                    x: arrow.cx - 4 * arrow.outX
                    y: arrow.cy - 4 * arrow.outY
                }
                PathLine {
                    x: arrow.cx + 4.5 * arrow.aheadX
                    y: arrow.cy + 4.5 * arrow.aheadY
                }
                PathLine {
                    x: arrow.startX
                    y: arrow.startY
                }
            }
        }
    }
}
