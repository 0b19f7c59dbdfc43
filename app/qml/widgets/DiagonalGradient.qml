import QtQuick
import Qt5Compat.GraphicalEffects

// A two-colour gradient from the top left corner to the bottom right one, which a Rectangle's own
// gradient (along one axis only) cannot draw; rounded when given a radius.
Item {
    id: fill

    property color from
    property color to
    property real radius: 0

    LinearGradient {
        anchors.fill: parent
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        source: fill.radius > 0 ? shape : null
        gradient: Gradient {
            GradientStop { position: 0; color: fill.from }
            GradientStop { position: 1; color: fill.to }
        }
    }

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: fill.radius
        visible: false
    }
}
