import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The strip above content the app shows from what the device kept, while the backend cannot be
// reached; it goes away by itself once the backend answers again.
Rectangle {
    id: banner

    property string text: App.settings.s.offlineKeptData

    objectName: "offlineBanner"
    implicitHeight: 40
    radius: AppTheme.boxRadius
    color: Qt.rgba(AppTheme.amber.r, AppTheme.amber.g, AppTheme.amber.b, 0.18)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: AppTheme.spacingXl
        anchors.rightMargin: AppTheme.spacingXl
        spacing: AppTheme.spacingM

        MaterialIcon { name: "cloud_off"; size: AppTheme.compactIconSize; color: AppTheme.onSurface }
        Label {
            objectName: "offlineBannerText"
            Layout.fillWidth: true
            text: banner.text
            elide: Text.ElideRight
            color: AppTheme.onSurface
            font.pixelSize: AppTheme.smallBodyFontSize
            font.weight: Font.Medium
        }
    }
}
