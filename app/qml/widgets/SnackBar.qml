import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kolavia

// A short message floating above the bottom of the window for four seconds; red for failures.
Rectangle {
    id: bar

    property string message
    property bool failure: false
    property bool shown: false

    function show(text, isFailure) {
        message = text
        failure = isFailure === true
        shown = true
        hideTimer.restart()
    }

    objectName: "snackBar"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: shown ? AppTheme.spacing3xl : 0
    width: Math.min(parent.width - 32, 600)
    height: label.implicitHeight + 28
    radius: AppTheme.snackBarRadius
    color: failure ? AppTheme.failure : AppTheme.inverseSurface
    opacity: shown ? 1 : 0
    visible: opacity > 0
    layer.enabled: visible
    layer.effect: DropShadow {
        verticalOffset: 3
        radius: AppTheme.shadowBlurL
        samples: 21
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Behavior on opacity { NumberAnimation { duration: AppTheme.shortAnimationMs } }
    Behavior on anchors.bottomMargin {
        NumberAnimation { duration: AppTheme.shortAnimationMs; easing.type: Easing.OutCubic }
    }

    Label {
        id: label
        objectName: "snackBarText"
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        text: bar.message
        wrapMode: Text.Wrap
        color: bar.failure ? "white" : AppTheme.onInverseSurface
        font.pixelSize: AppTheme.bodyFontSize
    }

    Timer {
        id: hideTimer
        interval: AppTheme.messageMs
        onTriggered: bar.shown = false
    }
}
