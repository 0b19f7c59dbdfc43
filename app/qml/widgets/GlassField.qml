pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Kolavia

// A text field of the sign-in frame: translucent fill, yellow icon, a label that floats up when the
// field is focused or filled, an optional trailing control and the validation message below.
Column {
    id: field

    property string iconName
    property string label
    property string error
    property Component suffix
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias input: input

    signal accepted()

    // Once an error has shown, its room stays, so that the form never moves under the pointer when
    // the error clears.
    property real errorRoom: 0

    spacing: AppTheme.spacingS

    T.TextField {
        id: input

        readonly property bool floated: activeFocus || length > 0
        // Room for the icon before the text, and for the trailing control after it.
        readonly property int iconRoom: 48
        readonly property int suffixRoom: 52

        width: parent.width
        implicitHeight: 58
        leftPadding: input.iconRoom
        rightPadding: field.suffix ? input.suffixRoom : AppTheme.spacing3xl
        topPadding: AppTheme.spacing5xl
        bottomPadding: AppTheme.spacingM
        color: "white"
        selectionColor: Qt.rgba(AppTheme.yellow.r, AppTheme.yellow.g, AppTheme.yellow.b, 0.4)
        selectedTextColor: "white"
        passwordCharacter: "•"
        font.pixelSize: AppTheme.subheadingFontSize
        verticalAlignment: TextInput.AlignVCenter
        onAccepted: field.accepted()

        cursorDelegate: Rectangle {
            width: 2
            color: AppTheme.yellow
            visible: input.activeFocus && input.cursorVisible
        }

        background: Rectangle {
            radius: AppTheme.actionRadius
            color: Qt.rgba(1, 1, 1, 0.08)
            border.width: input.activeFocus ? 1.6 : 1
            border.color: field.error !== "" ? AppTheme.fieldErrorBorder
                        : input.activeFocus ? AppTheme.yellow
                        : Qt.rgba(1, 1, 1, 0.22)
        }

        MaterialIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: field.iconName
            size: AppTheme.toolIconSize
            color: AppTheme.yellow
        }

        Text {
            x: input.leftPadding
            y: input.floated ? 8 : (input.height - height) / 2
            text: field.label
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: input.floated ? AppTheme.captionFontSize : AppTheme.subheadingFontSize

            Behavior on y { NumberAnimation { duration: AppTheme.shortAnimationMs; easing.type: Easing.OutCubic } }
            Behavior on font.pixelSize {
                NumberAnimation { duration: AppTheme.shortAnimationMs; easing.type: Easing.OutCubic }
            }
        }

        Loader {
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingXs
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: field.suffix
        }
    }

    Text {
        objectName: "fieldError"
        x: 14
        width: parent.width - 28
        height: field.error !== "" ? Math.max(implicitHeight, field.errorRoom) : field.errorRoom
        visible: field.error !== "" || field.errorRoom > 0
        text: field.error
        onTextChanged: keepRoom()
        onImplicitHeightChanged: keepRoom()

        function keepRoom() {
            if (field.error !== "")
                field.errorRoom = Math.max(field.errorRoom, implicitHeight)
        }
        color: AppTheme.fieldErrorText
        font.pixelSize: AppTheme.captionFontSize
        wrapMode: Text.Wrap
    }
}
