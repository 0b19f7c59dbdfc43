import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Kolavia

// The sign-in frame's main button: yellow to amber, dark label; a spinner replaces icon and label
// while `loading`, and the button is disabled so a second submit cannot start.
T.Button {
    id: button

    property bool loading: false
    property string iconName

    enabled: !loading
    implicitWidth: 200
    implicitHeight: 54
    focusPolicy: Qt.StrongFocus

    background: Item {
        RectangularGlow {
            anchors.fill: parent
            anchors.topMargin: AppTheme.spacingS
            glowRadius: 10
            spread: 0.1
            cornerRadius: AppTheme.actionRadius + glowRadius
            color: Qt.rgba(AppTheme.yellow.r, AppTheme.yellow.g, AppTheme.yellow.b, 0.35)
        }

        Rectangle {
            anchors.fill: parent
            radius: AppTheme.actionRadius
            opacity: button.down ? 0.85 : 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.yellow }
                GradientStop { position: 1; color: AppTheme.amber }
            }
        }
    }

    contentItem: Item {
        BusyIndicator {
            objectName: "gradientButtonSpinner"
            anchors.centerIn: parent
            width: 26
            height: 26
            running: button.loading
            visible: button.loading
            Material.accent: AppTheme.darkestGreen
        }

        Row {
            anchors.centerIn: parent
            spacing: AppTheme.spacingL
            visible: !button.loading

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                visible: button.iconName !== ""
                color: AppTheme.darkestGreen
                size: AppTheme.compactIconSize
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: AppTheme.darkestGreen
                font.pixelSize: AppTheme.subheadingFontSize
                font.weight: Font.ExtraBold
            }
        }
    }
}
