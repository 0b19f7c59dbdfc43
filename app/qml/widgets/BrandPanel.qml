import QtQuick
import Qt5Compat.GraphicalEffects
import Kolavia

// The app's name and promise over the sign-in backdrop: logo with a yellow halo, title, subtitle
// and, when large, three feature pills. Fades in while rising 24 px.
Column {
    id: panel

    property string title
    property string subtitle
    property bool large: false
    readonly property real logoSize: large ? 108 : 84
    // Between the logo, the texts and the pills of the large panel.
    readonly property int largeGap: 18

    spacing: large ? largeGap : AppTheme.spacingXl
    opacity: 0
    transform: Translate { id: rise; y: 24 }

    ParallelAnimation {
        running: true
        NumberAnimation {
            target: panel; property: "opacity"; from: 0; to: 1
            duration: AppTheme.brandPanelEntranceMs; easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: rise; property: "y"; from: 24; to: 0
            duration: AppTheme.brandPanelEntranceMs; easing.type: Easing.OutCubic
        }
    }

    Item {
        width: panel.logoSize
        height: panel.logoSize
        anchors.horizontalCenter: parent.horizontalCenter

        RectangularGlow {
            anchors.fill: parent
            glowRadius: panel.logoSize * 0.18
            spread: 0.2
            cornerRadius: panel.logoSize / 2 + glowRadius
            color: Qt.rgba(AppTheme.yellow.r, AppTheme.yellow.g, AppTheme.yellow.b, 0.45)
        }

        AppLogoBadge {
            id: logo
            size: panel.logoSize
        }

        Rectangle {
            anchors.fill: parent
            visible: !logo.pictureLoaded
            radius: width / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.yellow }
                GradientStop { position: 1; color: AppTheme.amber }
            }

            MaterialIcon {
                anchors.centerIn: parent
                name: "travel_explore"
                size: panel.logoSize * 0.5
                color: AppTheme.darkestGreen
            }
        }
    }

    Text {
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.title
        color: "white"
        font.pixelSize: panel.large ? AppTheme.largeDisplayFontSize : AppTheme.displayFontSize
        font.weight: Font.ExtraBold
    }

    Text {
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.subtitle
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: panel.large ? AppTheme.smallTitleFontSize : AppTheme.largeBodyFontSize
        lineHeight: 1.15
    }

    Loader {
        width: panel.width
        active: panel.large
        visible: active

        sourceComponent: CenteredFlow {
            spacing: AppTheme.spacingL

            FeaturePill { iconName: "place"; text: App.settings.s.featurePlaces }
            FeaturePill { iconName: "auto_awesome"; text: App.settings.s.featureRecos }
            FeaturePill { iconName: "map"; text: App.settings.s.featureTrips }
        }
    }
}
