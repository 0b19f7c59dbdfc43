import QtQuick
import QtQuick.Templates as T
import Kolavia

// One interest of the registration form: a capsule that turns yellow with a check mark when chosen.
// Its width already holds the check mark and the bold label, so choosing it never reflows the row and
// the next click lands where the person aimed.
T.AbstractButton {
    id: chip

    property bool selected: false

    implicitWidth: Math.ceil(check.size + content.spacing + boldLabel.advanceWidth) + 28
    implicitHeight: 36

    TextMetrics {
        id: boldLabel
        text: chip.text
        font.pixelSize: label.font.pixelSize
        font.weight: Font.ExtraBold
    }

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? AppTheme.yellow : AppTheme.chipIdle
        border.width: 1
        border.color: chip.selected ? AppTheme.yellow : AppTheme.chipIdleBorder

        Behavior on color { ColorAnimation { duration: AppTheme.chipAnimationMs } }
        Behavior on border.color { ColorAnimation { duration: AppTheme.chipAnimationMs } }
    }

    // A Templates control has no style content to defer, so naming the row costs nothing.
    contentItem: Item { // qmllint disable deferred-property-id
        Row {
            id: content
            anchors.centerIn: parent
            spacing: AppTheme.spacingXs

            MaterialIcon {
                id: check
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: AppTheme.smallIconSize
                color: AppTheme.darkestGreen
                visible: chip.selected
            }

            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                font.pixelSize: AppTheme.smallBodyFontSize
                font.weight: chip.selected ? Font.ExtraBold : Font.Medium
                color: chip.selected ? AppTheme.darkestGreen : "white"

                Behavior on color { ColorAnimation { duration: AppTheme.chipAnimationMs } }
            }
        }
    }
}
