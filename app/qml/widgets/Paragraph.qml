import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// Body text that wraps to the width of its layout.
Label {
    Layout.fillWidth: true
    wrapMode: Text.Wrap
    color: AppTheme.onSurface
    font.pixelSize: AppTheme.bodyFontSize
    lineHeight: 1.2
}
