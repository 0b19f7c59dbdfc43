import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolavia

// One row of the drawer: a large icon and its label; the current tab's row is tinted with the primary colour.
T.ItemDelegate {
    id: entry

    property string iconName
    property bool current: false

    implicitHeight: 52
    leftPadding: AppTheme.spacing3xl
    rightPadding: AppTheme.spacing3xl

    background: Rectangle {
        radius: AppTheme.entryRadius
        color: entry.current ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.10)
                             : entry.down ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
    }

    contentItem: RowLayout {
        spacing: AppTheme.spacing3xl

        MaterialIcon {
            name: entry.iconName
            size: 29
            color: entry.current ? AppTheme.primary : AppTheme.onSurface
        }

        Label {
            Layout.fillWidth: true
            text: entry.text
            elide: Text.ElideRight
            color: entry.current ? AppTheme.primary : AppTheme.onSurface
            font.pixelSize: AppTheme.smallTitleFontSize
            font.weight: entry.current ? Font.ExtraBold : Font.Normal
        }
    }
}
