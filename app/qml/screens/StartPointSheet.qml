pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Kolavia

// Where directions start when the device gives no position: a place of the catalogue, found by its own
// search (the explore tab's list is left as it is).
BottomSheet {
    id: sheet

    signal chosen(double latitude, double longitude, string name)

    objectName: "startPointSheet"
    onOpened: {
        search.search(field.text)
        field.forceActiveFocus()
    }

    StartPointSearch {
        id: search
    }

    Label {
        width: parent.width
        bottomPadding: AppTheme.spacingM
        text: App.settings.s.chooseStartPoint
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.sheetTitleFontSize
        font.weight: Font.Bold
    }

    TextField {
        id: field
        objectName: "startPointSearchField"
        width: parent.width
        placeholderText: App.settings.s.startPointSearchHint
        color: AppTheme.onSurface
        placeholderTextColor: AppTheme.onSurfaceVariant
        onTextEdited: search.search(text)
        onAccepted: search.search(text)
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: 32
        running: search.loading && search.results.length === 0
        visible: running
    }

    Label {
        objectName: "startPointNone"
        width: parent.width
        topPadding: AppTheme.spacingXl
        visible: !search.loading && search.results.length === 0
        horizontalAlignment: Text.AlignHCenter
        text: App.settings.s.noResults
        color: AppTheme.onSurfaceVariant
    }

    Repeater {
        model: search.results

        ListRow {
            required property var modelData

            objectName: "startPointResult"
            width: parent.width
            iconName: "place"
            trailingIconName: ""
            text: modelData.quartier !== "" ? modelData.name + " · " + modelData.quartier : modelData.name
            onClicked: {
                sheet.chosen(modelData.latitude, modelData.longitude, modelData.name)
                sheet.close()
            }
        }
    }
}
