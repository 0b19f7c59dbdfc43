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

    objectName: "heroBanner"
    implicitHeight: 160
    radius: 24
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
        width: 220; height: 220; radius: 110
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    Rectangle {
        x: banner.width * 0.45; y: banner.height - 50
        width: 120; height: 120; radius: 60
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    MaterialIcon {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        name: "public"
        size: 140
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 4

        Rectangle {
            implicitWidth: pill.implicitWidth + 16
            implicitHeight: 22
            radius: 11
            color: Qt.rgba(1, 1, 1, 0.18)

            Label {
                id: pill
                anchors.centerIn: parent
                text: App.settings.s.heroPill
                color: "white"
                font.pixelSize: 10
                font.weight: Font.Bold
                font.letterSpacing: 0.8
            }
        }

        Label {
            objectName: "heroGreeting"
            text: App.settings.s.greeting(banner.firstName)
            color: "white"
            font.pixelSize: 24
            font.weight: Font.ExtraBold
        }

        Label {
            text: App.settings.s.dashSubtitle
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 14
        }

        Item { Layout.fillHeight: true }

        Row {
            spacing: 28
            MiniStat {
                value: String(banner.placeCount)
                label: banner.placeCount === 1 ? App.settings.s.statPlace : App.settings.s.statPlaces
            }
            MiniStat { value: String(Categories.count); label: App.settings.s.statCategories }
            MiniStat { value: String(banner.tripCount); label: App.settings.s.statTrips }
        }
    }
}
