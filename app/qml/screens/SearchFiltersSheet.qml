import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The filters of the explore list: price range, distance from the user and open now. The opener makes
// a new sheet for each opening (it destroys itself once closed), so the values always start from the
// store and a position that arrives after closing is dropped; only Apply and Reset change the filters.
BottomSheet {
    id: sheet

    Component.onCompleted: filters.init()
    onClosed: destroy()

    SearchFiltersState {
        id: filters
        destinations: App.destinations
        onDone: sheet.close()
        onPositionUnavailable: positionMessage.show()
    }

    component SheetHeading: Label {
        width: parent.width
        topPadding: AppTheme.spacing3xl
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.subheadingFontSize
        font.weight: Font.Bold
    }

    Label {
        objectName: "filtersTitle"
        width: parent.width
        text: App.settings.s.filtersTitle
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.largeTitleFontSize
        font.weight: Font.Bold
    }

    SheetHeading { text: App.settings.s.filtersPrice }

    RangeSlider {
        id: price
        objectName: "priceSlider"
        width: parent.width
        from: 0
        to: 50000
        stepSize: 1000
        snapMode: RangeSlider.SnapAlways
        first.value: filters.priceStart
        second.value: filters.priceEnd
        first.onMoved: filters.priceStart = first.value
        second.onMoved: filters.priceEnd = second.value

        ToolTip {
            parent: price.first.handle
            visible: price.first.pressed
            text: filters.priceStartValue
        }
        ToolTip {
            parent: price.second.handle
            visible: price.second.pressed
            text: filters.priceEndValue
        }
    }

    RowLayout {
        width: parent.width

        Label {
            objectName: "priceStartText"
            Layout.fillWidth: true
            text: filters.priceStartText
            color: AppTheme.onSurfaceVariant
            font.pixelSize: AppTheme.smallBodyFontSize
        }
        Label {
            objectName: "priceEndText"
            text: filters.priceEndText
            color: AppTheme.onSurfaceVariant
            font.pixelSize: AppTheme.smallBodyFontSize
        }
    }

    SheetHeading { text: App.settings.s.filtersDistance }

    Slider {
        id: distance
        objectName: "distanceSlider"
        width: parent.width
        visible: filters.distanceEnabled
        from: 0.5
        to: 20
        stepSize: 0.5
        snapMode: Slider.SnapAlways
        value: filters.maxKm !== undefined ? filters.maxKm : 5
        onMoved: filters.setMaxKm(value)

        ToolTip {
            parent: distance.handle
            visible: distance.pressed
            text: filters.distanceText
        }
    }

    Label {
        objectName: "distanceText"
        visible: filters.distanceEnabled
        text: App.settings.s.filtersRadius(filters.distanceText)
        color: AppTheme.onSurfaceVariant
        font.pixelSize: AppTheme.smallBodyFontSize
    }

    OutlinedButton {
        objectName: "distanceButton"
        width: parent.width
        visible: !filters.distanceEnabled
        enabled: !filters.locating
        iconName: filters.locating ? "" : "my_location"
        text: filters.locating ? App.settings.s.filtersLocating : App.settings.s.filtersDistanceButton
        onClicked: filters.enableDistanceFilter()

        BusyIndicator {
            anchors.left: parent.left
            anchors.leftMargin: AppTheme.spacing3xl
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            padding: 0
            running: filters.locating
            visible: running
        }
    }

    RowLayout {
        width: parent.width
        spacing: AppTheme.spacingM

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.spacing3xl
            spacing: AppTheme.spacing2xs

            Label {
                text: App.settings.s.filtersOpenNow
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.subheadingFontSize
            }
            Label {
                Layout.fillWidth: true
                text: App.settings.s.filtersOpenNowHint
                wrapMode: Text.Wrap
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.captionFontSize
            }
        }

        Switch {
            objectName: "openNowSwitch"
            Layout.topMargin: AppTheme.spacing3xl
            checked: filters.openNow
            onToggled: filters.openNow = checked
        }
    }

    Label {
        objectName: "openNowNote"
        width: parent.width
        visible: filters.openNow
        text: App.settings.s.filtersOpenNowNote
        wrapMode: Text.Wrap
        color: AppTheme.primary
        font.pixelSize: AppTheme.captionFontSize
    }

    Item { width: 1; height: 12 }

    // Inside the sheet, above its buttons: a message at the foot of the window would cover them.
    Rectangle {
        id: positionMessage
        objectName: "positionUnavailableMessage"

        function show() {
            visible = true
            hideTimer.restart()
        }

        width: parent.width
        height: positionText.implicitHeight + 24
        visible: false
        radius: AppTheme.noticeRadius
        color: AppTheme.failure

        Label {
            id: positionText
            objectName: "positionUnavailableText"
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            text: App.settings.s.positionUnavailable
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: AppTheme.bodyFontSize
        }

        Timer {
            id: hideTimer
            interval: AppTheme.messageMs
            onTriggered: positionMessage.visible = false
        }
    }

    RowLayout {
        width: parent.width
        spacing: AppTheme.spacingXl

        OutlinedButton {
            objectName: "filtersReset"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: App.settings.s.filtersReset
            onClicked: filters.reset()
        }

        FilledButton {
            objectName: "filtersApply"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: App.settings.s.filtersApply
            onClicked: filters.apply()
        }
    }
}
