import QtQuick
import Kolavia

// One glyph of the Material Icons font, drawn from its ligature name ("explore", "map", ...).
Text {
    property string name
    property real size: AppTheme.iconSize

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
}
