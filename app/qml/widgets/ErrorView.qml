import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// A failure told in the middle of the page, with a button to try again.
ColumnLayout {
    id: view

    property string message

    signal retryClicked()

    objectName: "errorView"
    spacing: AppTheme.spacingXl

    MaterialIcon {
        Layout.alignment: Qt.AlignHCenter
        name: "cloud_off"
        size: AppTheme.placeholderIconSize
        color: AppTheme.onSurfaceVariant
    }

    Label {
        objectName: "errorViewText"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.message
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.largeBodyFontSize
    }

    FilledButton {
        objectName: "errorViewRetry"
        Layout.alignment: Qt.AlignHCenter
        text: App.settings.s.retry
        onClicked: view.retryClicked()
    }
}
