import QtQuick
import QtQuick.Controls
import Kolavia

// The heading of a group of settings or of a paragraph.
Label {
    color: AppTheme.onSurface
    wrapMode: Text.Wrap
    font.pixelSize: AppTheme.subheadingFontSize
    font.weight: Font.Bold
}
