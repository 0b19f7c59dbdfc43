import QtQuick
import QtQuick.Layouts
import Kolavia

// Names the stops where rain is expected and suggests an indoor backup; takes no room when there are
// none. `stops` is a list of {name, weather} (weather: a weatherInfo, or null when unknown).
Rectangle {
    id: banner

    property var stops: []

    objectName: "rainWarningBanner"
    visible: rainState.shown
    implicitHeight: visible ? row.implicitHeight + 24 : 0
    radius: AppTheme.boxRadius
    color: Qt.rgba(0.129, 0.588, 0.953, 0.14)
    border.width: 1
    border.color: "#2196F3"

    RainWarningBannerState {
        id: rainState
        languageCode: App.settings.languageCode
        stops: banner.stops
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: AppTheme.spacingXl
        spacing: AppTheme.spacingL

        Text {
            Layout.alignment: Qt.AlignTop
            text: "🌧️"
            font.pixelSize: AppTheme.headlineFontSize
        }

        Text {
            objectName: "rainWarningText"
            Layout.fillWidth: true
            text: rainState.text
            color: AppTheme.onSurface
            font.pixelSize: AppTheme.bodyFontSize
            wrapMode: Text.Wrap
        }
    }
}
