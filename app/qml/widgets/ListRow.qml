import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolavia

// One tappable row of a card: a leading icon, a title and a trailing icon.
T.ItemDelegate {
    id: row

    property string iconName
    property string trailingIconName: "chevron_right"

    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: AppTheme.spacing3xl
    rightPadding: AppTheme.spacing3xl
    topPadding: AppTheme.spacingL
    bottomPadding: AppTheme.spacingL

    background: Rectangle {
        color: AppTheme.onSurface
        opacity: row.down ? 0.08 : row.hovered ? 0.04 : 0
        radius: AppTheme.cardRadius
    }

    contentItem: RowLayout {
        spacing: AppTheme.spacing3xl

        MaterialIcon {
            name: row.iconName
            color: AppTheme.onSurfaceVariant
        }

        Label {
            Layout.fillWidth: true
            text: row.text
            wrapMode: Text.Wrap
            color: AppTheme.onSurface
            font.pixelSize: AppTheme.subheadingFontSize
        }

        MaterialIcon {
            name: row.trailingIconName
            color: AppTheme.onSurfaceVariant
        }
    }
}
