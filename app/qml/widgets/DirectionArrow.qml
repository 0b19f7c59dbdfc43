import QtQuick
import QtQuick.Layouts
import Kolavia

// A compass arrow from the user towards a target, with the hint under it; takes no room while the
// user's position is unknown. `start` is {latitude, longitude} or null.
ColumnLayout {
    id: arrow

    property var start: null
    property real targetLatitude
    property real targetLongitude

    objectName: "directionArrow"
    visible: arrowState.active
    spacing: AppTheme.spacingXs

    DirectionArrowState {
        id: arrowState
        languageCode: App.settings.languageCode
        start: arrow.start
        targetLatitude: arrow.targetLatitude
        targetLongitude: arrow.targetLongitude
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 72
        implicitHeight: 72
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary

        MaterialIcon {
            objectName: "directionArrowIcon"
            anchors.centerIn: parent
            name: "navigation"
            size: AppTheme.largeIconSize
            color: AppTheme.primary
            rotation: arrowState.turns * 360

            Behavior on rotation {
                NumberAnimation { duration: AppTheme.compassTurnMs; easing.type: Easing.OutCubic }
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: AppTheme.spacingXs

        MaterialIcon {
            name: arrowState.hintIcon
            size: AppTheme.inlineIconSize
            color: AppTheme.onSurface
        }

        Text {
            objectName: "directionArrowHint"
            text: arrowState.hint
            color: AppTheme.onSurface
            font.pixelSize: AppTheme.bodyFontSize
        }
    }

    Text {
        objectName: "directionArrowCompassNote"
        Layout.alignment: Qt.AlignHCenter
        // Narrow enough that the route summary beside it keeps most of a phone's row.
        Layout.maximumWidth: 150
        visible: !arrowState.headingKnown
        text: App.settings.s.compassUnavailable
        color: AppTheme.onSurfaceVariant
        font.pixelSize: AppTheme.smallLabelFontSize
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
