pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kolavia

// The planned activity at a place: a spinner while it loads, then its chips; nothing when it failed or
// nothing is planned.
Column {
    id: section

    required property string destinationId

    objectName: "activitySection"
    spacing: AppTheme.spacingL
    visible: activity.loading || activity.chips.length > 0

    function toneColor(tone) {
        return tone === "today" ? AppTheme.green : tone === "tomorrow" ? AppTheme.amber : AppTheme.primary
    }

    DestinationActivityState {
        id: activity
        destinationId: section.destinationId
        languageCode: App.settings.languageCode
        Component.onCompleted: load()
    }

    BusyIndicator {
        visible: activity.loading
        running: visible
        width: 24
        height: 24
        padding: 0
    }

    Row {
        visible: !activity.loading
        spacing: AppTheme.spacingM

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "groups"
            size: AppTheme.compactIconSize
            color: AppTheme.primary
        }

        SectionHeading {
            anchors.verticalCenter: parent.verticalCenter
            text: App.settings.s.placeActivityHeading
        }
    }

    Flow {
        width: parent.width
        spacing: AppTheme.spacingM
        visible: !activity.loading

        Repeater {
            model: activity.chips

            delegate: Rectangle {
                id: chip

                required property var modelData
                readonly property color tone: section.toneColor(modelData.tone)

                objectName: "activityChip"
                implicitWidth: chipRow.implicitWidth + 20
                implicitHeight: 30
                radius: height / 2
                color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                border.width: 1
                border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.4)

                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: AppTheme.spacingS

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: width / 2
                        color: chip.tone
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.text
                        color: chip.tone
                        font.pixelSize: AppTheme.smallBodyFontSize
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}
