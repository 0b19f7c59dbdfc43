pragma ComponentBehavior: Bound
import QtQuick
import Kolavia

// A place's photos, one per page, turning by themselves every 4 s while nobody touches them; a plain
// box in the primary-container colour when there is no photo.
Item {
    id: gallery

    property var photos: []
    // The previous and next arrows, for a pointer that cannot swipe; hidden while the header is a bar.
    property bool arrowsShown: true
    readonly property alias currentPage: turning.currentPage
    readonly property alias paused: turning.paused

    objectName: "destinationGallery"
    clip: true

    DestinationGalleryState {
        id: turning
        count: gallery.photos.length
        onAdvance: (page) => {
            slide.to = page * pager.width
            slide.restart()
        }
    }
    // Whether it turns is decided once, with the photos it first shows.
    Component.onCompleted: turning.start()

    // Moves to `page` as a touch would: the turning pauses.
    function showPage(page) {
        if (page < 0 || page >= photos.length)
            return
        turning.userInteraction()
        slide.stop()
        slide.to = page * pager.width
        slide.restart()
    }

    Rectangle {
        objectName: "galleryFallback"
        anchors.fill: parent
        visible: gallery.photos.length === 0
        color: AppTheme.primaryContainer
    }

    ListView {
        id: pager
        objectName: "galleryPager"
        anchors.fill: parent
        visible: gallery.photos.length > 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        model: gallery.photos

        function settle() { turning.currentPage = Math.round(contentX / Math.max(1, width)) }
        onMovementEnded: settle()
        // A wider window keeps the same photo in view.
        onWidthChanged: if (!moving && !slide.running) contentX = turning.currentPage * width

        delegate: Item {
            id: photo
            required property string modelData

            width: pager.width
            height: pager.height

            Rectangle {
                anchors.fill: parent
                color: AppTheme.primaryContainer
            }

            NetworkImageSafe {
                anchors.fill: parent
                url: photo.modelData
            }
        }

        // Sees every press without taking it, so the pager still swipes.
        PointHandler {
            onActiveChanged: {
                if (!active)
                    return
                slide.stop()
                turning.userInteraction()
            }
        }

        NumberAnimation {
            id: slide
            target: pager
            property: "contentX"
            duration: AppTheme.galleryTurnMs
            easing.type: Easing.InOutQuad
            onFinished: pager.settle()
        }
    }

    RoundIconButton {
        objectName: "galleryPrevious"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: gallery.arrowsShown && gallery.photos.length > 1 && turning.currentPage > 0
        fill: Qt.rgba(0, 0, 0, 0.45)
        iconColor: "white"
        iconName: "chevron_left"
        Accessible.name: App.settings.s.galleryPrevious
        onClicked: gallery.showPage(turning.currentPage - 1)
    }

    RoundIconButton {
        objectName: "galleryNext"
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        visible: gallery.arrowsShown && gallery.photos.length > 1 && turning.currentPage < gallery.photos.length - 1
        fill: Qt.rgba(0, 0, 0, 0.45)
        iconColor: "white"
        iconName: "chevron_right"
        Accessible.name: App.settings.s.galleryNext
        onClicked: gallery.showPage(turning.currentPage + 1)
    }

    // On a dark pill, so that the dots read on a white photo as on a dark one.
    Rectangle {
        objectName: "galleryDots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: AppTheme.spacingM
        visible: gallery.photos.length > 1
        width: dots.implicitWidth + 16
        height: 14
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.4)

        Row {
            id: dots
            anchors.centerIn: parent
            spacing: AppTheme.spacingS

            Repeater {
                model: gallery.photos.length

                delegate: Rectangle {
                    required property int index
                    readonly property bool current: index === turning.currentPage

                    width: current ? 18 : 6
                    height: 6
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, current ? 0.95 : 0.6)

                    Behavior on width { NumberAnimation { duration: AppTheme.pageDotsAnimationMs } }
                }
            }
        }
    }
}
