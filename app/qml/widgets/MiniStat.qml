import QtQuick
import QtQuick.Controls

// A figure of the welcome banner: the value large and bold, its label small beside it.
Row {
    property string value
    property string label

    spacing: 6

    Label {
        text: parent.value
        color: "white"
        font.pixelSize: 22
        font.weight: Font.Bold
    }

    Label {
        topPadding: 9
        text: parent.label
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 12
    }
}
