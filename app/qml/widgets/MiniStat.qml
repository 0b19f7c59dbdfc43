import QtQuick
import QtQuick.Controls
import Kolavia

// A figure of the welcome banner: the value large and bold, its label small beside it.
Row {
    property string value
    property string label
    // Lowers the small label onto the large value's baseline.
    readonly property int labelDrop: 9

    spacing: AppTheme.spacingS

    Label {
        text: parent.value
        color: "white"
        font.pixelSize: AppTheme.largeTitleFontSize
        font.weight: Font.Bold
    }

    Label {
        topPadding: parent.labelDrop
        text: parent.label
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: AppTheme.captionFontSize
    }
}
