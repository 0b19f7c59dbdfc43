import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The welcome band of the wide explore tab: a greeting and three figures on a green gradient.
Rectangle {
    id: banner

    property string firstName
    property int placeCount: 0
    property int tripCount: 0
    // Between the three figures at the bottom.
    readonly property int statGap: 28

    objectName: "heroBanner"
    implicitHeight: 160
    radius: AppTheme.heroRadius
    clip: true
    color: "transparent"

    DiagonalGradient {
        anchors.fill: parent
        radius: banner.radius
        from: AppTheme.heroStart
        to: AppTheme.heroEnd
    }

    Rectangle {
        x: banner.width - 260; y: -80
        width: 220; height: 220; radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    Rectangle {
        x: banner.width * 0.45; y: banner.height - 50
        width: 120; height: 120; radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    MaterialIcon {
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.spacing5xl
        anchors.verticalCenter: parent.verticalCenter
        name: "public"
        size: 140
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppTheme.spacing4xl
        spacing: AppTheme.spacingXs

        Rectangle {
            implicitWidth: pill.implicitWidth + 16
            implicitHeight: 22
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.18)

            Label {
                id: pill
                anchors.centerIn: parent
                text: App.settings.s.heroPill
                color: "white"
                font.pixelSize: AppTheme.badgeFontSize
                font.weight: Font.Bold
                font.letterSpacing: 0.8
            }
        }

        Label {
            objectName: "heroGreeting"
            text: App.settings.s.greeting(banner.firstName)
            color: "white"
            font.pixelSize: AppTheme.smallHeadlineFontSize
            font.weight: Font.ExtraBold
        }

        Label {
            text: App.settings.s.dashSubtitle
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: AppTheme.bodyFontSize
        }

        Item { Layout.fillHeight: true }

        Row {
            spacing: banner.statGap
            MiniStat {
                value: String(banner.placeCount)
                label: banner.placeCount === 1 ? App.settings.s.statPlace : App.settings.s.statPlaces
            }
            MiniStat { value: String(Categories.count); label: App.settings.s.statCategories }
            MiniStat { value: String(banner.tripCount); label: App.settings.s.statTrips }
        }
    }
}
