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
    radius: 12
    color: Qt.rgba(AppTheme.amber.r, AppTheme.amber.g, AppTheme.amber.b, 0.18)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        MaterialIcon { name: "cloud_off"; size: 20; color: AppTheme.onSurface }
        Label {
            objectName: "offlineBannerText"
            Layout.fillWidth: true
            text: banner.text
            elide: Text.ElideRight
            color: AppTheme.onSurface
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }
}
