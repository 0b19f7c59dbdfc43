import QtQuick
import QtQuick.Shapes

// A soft round glow: the colour at 35 % in the centre fading to nothing at the rim. Ignores touches.
Shape {
    id: glow

    property color color
    property real diameter

    width: diameter
    height: diameter
    enabled: false

    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: glow.diameter / 2
            centerY: glow.diameter / 2
            centerRadius: glow.diameter / 2
            focalX: centerX
            focalY: centerY
            GradientStop { position: 0; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, 0.35) }
            GradientStop { position: 1; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, 0) }
        }
        PathAngleArc {
            centerX: glow.diameter / 2
            centerY: glow.diameter / 2
            radiusX: glow.diameter / 2
            radiusY: glow.diameter / 2
            startAngle: 0
            sweepAngle: 360
        }
    }
}
