pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// What the app is, its features, the project behind it, and the links to the community and the web.
Page {
    id: screen

    // The window's navigation and messages (see Main.qml).
    readonly property var appWindow: ApplicationWindow.window

    readonly property AppStringsObject strings: App.settings.s
    // Above each section of the page.
    readonly property int sectionGap: 18

    function open(address) {
        if (address !== "")
            Qt.openUrlExternally(address)
    }

    objectName: "aboutScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: screen.strings.aboutTitle
        onBackClicked: screen.appWindow.goBack()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: column
            x: (screen.width - width) / 2
            y: 24
            width: Math.min(screen.width - 40, 720)
            spacing: AppTheme.spacingL

            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "travel_explore"
                size: AppTheme.pageIconSize
                color: AppTheme.primary
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.strings.appTitle
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.largeHeadlineFontSize
                font.weight: Font.ExtraBold
            }

            Label {
                objectName: "aboutVersion"
                Layout.fillWidth: true
                Layout.topMargin: -AppTheme.spacingS
                horizontalAlignment: Text.AlignHCenter
                text: "v" + App.version
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.captionFontSize
            }

            SectionHeading {
                Layout.fillWidth: true
                Layout.topMargin: screen.sectionGap
                text: screen.strings.aboutWhat
            }

            Paragraph { text: screen.strings.aboutWhatText }

            SectionHeading {
                Layout.fillWidth: true
                Layout.topMargin: screen.sectionGap
                text: screen.strings.aboutFeatures
            }

            Repeater {
                model: [screen.strings.aboutFeature1, screen.strings.aboutFeature2, screen.strings.aboutFeature3,
                        screen.strings.aboutFeature4, screen.strings.aboutFeature5, screen.strings.aboutFeature6]

                RowLayout {
                    id: feature
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: AppTheme.spacingL

                    MaterialIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "check_circle"
                        size: AppTheme.compactIconSize
                        color: AppTheme.primary
                    }

                    Paragraph { text: feature.modelData }
                }
            }

            SectionHeading {
                Layout.fillWidth: true
                Layout.topMargin: screen.sectionGap
                text: screen.strings.aboutProject
            }

            Paragraph { text: screen.strings.aboutProjectText }

            ThemedCard {
                Layout.fillWidth: true
                Layout.topMargin: screen.sectionGap
                implicitHeight: links.implicitHeight

                ColumnLayout {
                    id: links
                    anchors.fill: parent
                    spacing: 0

                    ListRow {
                        objectName: "communityLink"
                        Layout.fillWidth: true
                        iconName: "groups"
                        trailingIconName: "open_in_new"
                        text: screen.strings.aboutCommunity
                        onClicked: screen.open(App.communityUrl)
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.leftMargin: AppTheme.spacing3xl
                        Layout.rightMargin: AppTheme.spacing3xl
                        implicitHeight: 1
                        color: AppTheme.outlineVariant
                    }

                    ListRow {
                        objectName: "websiteLink"
                        Layout.fillWidth: true
                        iconName: "public"
                        trailingIconName: "open_in_new"
                        text: screen.strings.aboutWebsite
                        onClicked: screen.open(App.baseUrl)
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.spacing4xl
                horizontalAlignment: Text.AlignHCenter
                text: screen.strings.aboutMadeWith
                color: AppTheme.outline
                font.pixelSize: AppTheme.captionFontSize
            }
        }
    }
}
