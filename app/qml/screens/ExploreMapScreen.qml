pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The catalogue on the city map, one marker per place in its category's colour, with category chips
// that narrow the markers on this screen only. A marker opens its place.
Page {
    id: screen

    readonly property var appWindow: ApplicationWindow.window
    readonly property var strings: App.settings.s
    readonly property string language: App.settings.languageCode

    objectName: "exploreMapScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: screen.strings.exploreMapTitle
        onBackClicked: screen.appWindow.goBack()
    }

    ExploreMapState {
        id: map
        destinations: App.destinations
        fallbackColor: AppTheme.primary
        Component.onCompleted: start()
    }

    BusyIndicator {
        objectName: "exploreMapLoading"
        anchors.centerIn: parent
        running: map.waiting
        visible: running
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !map.waiting

        ChipRow {
            objectName: "mapCategoryChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            spacing: AppTheme.spacingM
            leftMargin: AppTheme.pageMargin
            rightMargin: AppTheme.pageMargin
            // "" stands for every category.
            model: ["", ...Categories.keys]

            delegate: Item {
                id: chipCell
                required property string modelData

                width: chip.implicitWidth
                height: 44

                FilterChip {
                    id: chip
                    objectName: "mapCategoryChip_" + (chipCell.modelData === "" ? "all" : chipCell.modelData)
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: chipCell.modelData === "" ? "" : Categories.icon(chipCell.modelData)
                    text: chipCell.modelData === "" ? screen.strings.all : Categories.label(chipCell.modelData, screen.language)
                    selected: map.category === chipCell.modelData
                    tickWhenSelected: false
                    onClicked: map.chooseCategory(chipCell.modelData)
                }
            }
        }

        // The markers are the catalogue's list: when a search elsewhere narrowed it, say what narrows it.
        RowLayout {
            objectName: "mapNarrowing"
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.pageMargin
            Layout.rightMargin: AppTheme.pageMargin
            Layout.bottomMargin: AppTheme.spacingXs
            visible: map.narrowed
            spacing: AppTheme.spacingM

            MaterialIcon { name: "filter_alt"; size: AppTheme.inlineIconSize; color: AppTheme.onSurfaceVariant }

            Label {
                objectName: "mapNarrowingText"
                Layout.fillWidth: true
                text: map.narrowed ? map.narrowingText(screen.language) : ""
                // Two lines on a phone, so that a search and a category both show.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.smallBodyFontSize
            }

            TextLinkButton {
                objectName: "mapShowAll"
                text: screen.strings.mapShowAll
                onClicked: map.showEverything()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "exploreMapEmpty"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * AppTheme.pageMargin)
                visible: map.stops.length === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.strings.noResults
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.largeBodyFontSize
            }

            Map3DView {
                anchors.fill: parent
                visible: map.stops.length > 0
                initialTilt: false
                clustered: true
                stops: map.stops
                onStopTapped: (index) => App.navigator.openPlace(map.placeAt(index).id)
            }
        }
    }
}
