import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Kolavia

// The full page of one place: its turning photos under a header that collapses as the page scrolls,
// its key figures, the weather and the user's distance, its story, a map, the ways on, and the sections
// that load their own data.
Page {
    id: screen

    required property string destinationId
    // The catalogue store's copy, read again whenever the store's copy changes (a photo added here or
    // elsewhere, a new search's fresher record).
    property var destination: App.destinations.place(destinationId)
    readonly property var appWindow: ApplicationWindow.window

    readonly property int headerHeight: 260
    readonly property int barHeight: 56
    // 0 with the header open, 1 once it is down to its bar.
    readonly property real collapse: Math.max(0, Math.min(1, page.contentY / (headerHeight - barHeight)))

    objectName: "destinationDetailScreen"
    background: Rectangle { color: AppTheme.background }

    Connections {
        target: App.destinations
        function onPlaceChanged(id) {
            if (id === screen.destinationId)
                screen.destination = App.destinations.place(id)
        }
    }

    DestinationDetailState {
        id: detail
        objectName: "destinationDetailState"
        destination: screen.destination
        languageCode: App.settings.languageCode
        onFailed: (message) => screen.appWindow.showFailure(message)
        onPhotoAdded: (page) => {
            App.destinations.refresh(screen.destinationId)
            gallery.showPage(page)
            screen.appWindow.showMessage(App.settings.s.placePhotoAdded)
        }
    }
    Component.onCompleted: detail.start()

    Flickable {
        id: page
        objectName: "detailPage"
        anchors.fill: parent
        contentWidth: width
        contentHeight: screen.headerHeight + body.implicitHeight + 40
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: body
            objectName: "detailBody"
            x: (page.width - width) / 2
            y: screen.headerHeight + 20
            width: Math.min(page.width - 40, 880)
            spacing: AppTheme.spacing3xl

            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.spacingS

                MaterialIcon {
                    name: "place"
                    size: AppTheme.inlineIconSize
                    color: AppTheme.primary
                }

                Label {
                    objectName: "detailQuartier"
                    text: screen.destination.quartier
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.bodyFontSize
                    elide: Text.ElideRight
                    Layout.fillWidth: !detail.hasDistance
                }

                CompactChip {
                    objectName: "distanceChip"
                    visible: detail.hasDistance
                    iconName: "navigation"
                    text: detail.distanceText
                }

                Item { Layout.fillWidth: detail.hasDistance }
            }

            RowLayout {
                objectName: "infoTiles"
                Layout.fillWidth: true
                spacing: AppTheme.spacingL

                InfoTile {
                    objectName: "budgetTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    iconName: "payments"
                    value: App.settings.s.formatFcfa(screen.destination.avgPriceFcfa)
                    label: App.settings.s.placeAveragePrice
                }

                InfoTile {
                    objectName: "bestTimeTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    iconName: "schedule"
                    value: screen.destination.bestTime
                    label: App.settings.s.placeBestTime
                }

                InfoTile {
                    objectName: "weatherTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    iconName: detail.weatherIcon
                    value: detail.weatherValue
                    label: detail.weatherLabel
                }
            }

            SectionHeading {
                Layout.fillWidth: true
                text: App.settings.s.aboutTitle
            }

            Paragraph {
                objectName: "detailDescription"
                text: screen.destination.description
            }

            Rectangle {
                objectName: "historyBox"
                Layout.fillWidth: true
                visible: detail.foundedText !== "" || screen.destination.history !== undefined
                implicitHeight: historyRow.implicitHeight + 28
                radius: AppTheme.boxRadius
                color: AppTheme.secondaryContainer

                RowLayout {
                    id: historyRow
                    anchors.fill: parent
                    anchors.margins: AppTheme.spacing2xl
                    spacing: AppTheme.spacingXl

                    MaterialIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "history_edu"
                        color: AppTheme.onSecondaryContainer
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: AppTheme.spacingS

                        Label {
                            objectName: "foundedText"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: detail.foundedText
                            color: AppTheme.onSecondaryContainer
                            font.pixelSize: AppTheme.bodyFontSize
                            font.weight: Font.Bold
                        }

                        Label {
                            objectName: "historyText"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: screen.destination.history !== undefined ? screen.destination.history : ""
                            color: AppTheme.onSecondaryContainer
                            wrapMode: Text.Wrap
                            font.pixelSize: AppTheme.bodyFontSize
                            lineHeight: 1.2
                        }
                    }
                }
            }

            Flow {
                objectName: "detailTags"
                Layout.fillWidth: true
                visible: screen.destination.tags.length > 0
                spacing: AppTheme.spacingM

                Repeater {
                    model: screen.destination.tags

                    delegate: CompactChip {
                        required property string modelData
                        objectName: "detailTag"
                        text: Tags.label(modelData, App.settings.languageCode)
                    }
                }
            }

            SectionHeading {
                Layout.fillWidth: true
                text: App.settings.s.placeLocationHeading
            }

            Rectangle {
                id: mapFrame
                objectName: "detailMapFrame"
                Layout.fillWidth: true
                Layout.preferredHeight: 220
                radius: AppTheme.frameRadius
                color: AppTheme.surfaceContainer
                // clip cuts square corners: the map is masked by the frame's rounded shape.
                layer.enabled: true
                // The effect is a component of its own; the mask is this file's item.
                layer.effect: OpacityMask { maskSource: mapMask } // qmllint disable unqualified

                Rectangle {
                    id: mapMask
                    width: mapFrame.width
                    height: mapFrame.height
                    radius: mapFrame.radius
                    visible: false
                }

                Map3DView {
                    objectName: "detailMap"
                    anchors.fill: parent
                    initialTilt: true
                    stops: [{
                        latitude: screen.destination.lat,
                        longitude: screen.destination.lng,
                        label: screen.destination.name,
                        color: AppTheme.error.toString()
                    }]
                    userPosition: detail.userPosition === undefined ? null : detail.userPosition
                }
            }

            OutlinedButton {
                objectName: "outsideMapButton"
                Layout.fillWidth: true
                visible: detail.outsideMapUrl !== ""
                iconName: "map"
                text: App.settings.s.placeOpenOutsideMap
                onClicked: Qt.openUrlExternally(detail.outsideMapUrl)
            }

            OutlinedButton {
                objectName: "directionsButton"
                Layout.fillWidth: true
                iconName: "directions"
                text: App.settings.s.placeDirections
                onClicked: screen.appWindow.openDirections(screen.destination)
            }

            FilledButton {
                objectName: "addToTripButton"
                Layout.fillWidth: true
                iconName: "add"
                text: App.settings.s.placeAddToTrip
                onClicked: screen.appWindow.showMessage(App.settings.s.placeTripsComing)
            }

            DestinationActivitySection {
                Layout.fillWidth: true
                destinationId: screen.destination.id
            }

            NearbyPlacesSection {
                Layout.fillWidth: true
                destinationId: screen.destination.id
            }
        }
    }

    // Over the page: the gallery while open, a bar once collapsed; longer when the page is pulled down.
    Item {
        id: header
        objectName: "detailHeader"
        width: parent.width
        height: Math.max(screen.barHeight, screen.headerHeight - page.contentY)
        clip: true

        DestinationGallery {
            id: gallery
            anchors.fill: parent
            photos: detail.galleryUrls
            arrowsShown: header.height > 110
        }

        Rectangle {
            anchors.fill: parent
            color: AppTheme.titleBar
            opacity: screen.collapse
        }

        RoundIconButton {
            id: backButton
            objectName: "detailBack"
            x: 10
            y: 10
            fill: Qt.rgba(0, 0, 0, 0.45)
            iconColor: "white"
            iconName: "arrow_back"
            onClicked: screen.appWindow.goBack()
        }

        Row {
            id: headerActions
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingL
            y: 10
            spacing: AppTheme.spacingM

            FavoriteButton {
                objectName: "detailFavorite"
                destinationId: screen.destination.id
                idleColor: "white"
                fill: Qt.rgba(0, 0, 0, 0.45)
            }

            ShareButton {
                objectName: "detailShare"
                iconColor: "white"
                fill: Qt.rgba(0, 0, 0, 0.45)
                shareText: App.settings.s.shareDestinationText(screen.destination.name, screen.destination.quartier,
                                                               App.destinationLink(screen.destination.id))
            }

            RoundIconButton {
                objectName: "qrButton"
                fill: Qt.rgba(0, 0, 0, 0.45)
                iconColor: "white"
                iconName: "qr_code_2"
                ToolTip.visible: hovered && visible
                ToolTip.delay: AppTheme.toolTipDelay
                ToolTip.text: App.settings.s.placeQrCode
                onClicked: qrDialog.open()
            }
        }

        RoundIconButton {
            objectName: "addPhotoButton"
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingL
            y: 56
            visible: header.height > 110
            enabled: !detail.uploading
            fill: Qt.rgba(0, 0, 0, 0.55)
            iconColor: "white"
            iconName: detail.uploading ? "" : "add_a_photo"
            ToolTip.visible: hovered && visible
            ToolTip.delay: AppTheme.toolTipDelay
            ToolTip.text: App.settings.s.addPhoto
            onClicked: if (detail.mayAddPhoto()) photoPicker.open()

            BusyIndicator {
                objectName: "uploadSpinner"
                anchors.centerIn: parent
                width: 20
                height: 20
                padding: 0
                visible: detail.uploading
                running: visible
                Material.accent: "white"
            }
        }

        Label {
            objectName: "detailTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            // Collapsed onto the bar, it starts after the back button and ends 8 px before the heart, share
            // and QR buttons.
            anchors.leftMargin: AppTheme.spacing4xl + backButton.width * screen.collapse
            anchors.rightMargin: AppTheme.spacing4xl
                                 + (headerActions.anchors.rightMargin + headerActions.width + AppTheme.spacingM
                                    - AppTheme.spacing4xl) * screen.collapse
            anchors.bottomMargin: AppTheme.spacing2xl + AppTheme.spacing2xs * (1 - screen.collapse)
            text: screen.destination.name
            // White with a shadow over the photo, the bar's own text colour once collapsed onto the bar.
            color: Qt.tint("white", Qt.rgba(AppTheme.titleBarForeground.r, AppTheme.titleBarForeground.g,
                                            AppTheme.titleBarForeground.b, screen.collapse))
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.75 * (1 - screen.collapse))
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AppTheme.smallHeadlineFontSize - 4 * screen.collapse
            font.weight: Font.Bold
        }
    }

    DestinationQrDialog {
        id: qrDialog
        destination: screen.destination
    }

    FileDialog {
        id: photoPicker
        objectName: "photoPicker"
        title: App.settings.s.addPhoto
        fileMode: FileDialog.OpenFile
        // The kinds the backend accepts, no other.
        nameFilters: [App.settings.s.placePhotoFiles + " (*.jpg *.jpeg *.png *.webp *.gif)"]
        currentFolder: detail.picturesFolder
        onAccepted: detail.uploadPhoto(selectedFile)
    }
}
