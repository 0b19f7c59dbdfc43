import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtMultimedia
import Kolavia

// Reads the QR code of a place with the camera, or from a picture file when the device has no camera,
// and gives way to that place's page.
Page {
    id: screen

    readonly property var appWindow: ApplicationWindow.window
    readonly property var strings: App.settings.s

    objectName: "qrScanScreen"
    background: Rectangle { color: "black" }

    header: TitleBar {
        title: screen.strings.qrScanTitle
        onBackClicked: screen.appWindow.goBack()
    }

    QrScanState {
        id: scan
        objectName: "qrScanState"
        destinations: App.destinations
        languageCode: App.settings.languageCode
        onDestinationFound: (destination) => App.navigator.replaceTopWithPlace(destination.id)
    }

    // Films only while this page is the one shown.
    QrCameraService {
        id: camera
        videoSink: viewfinder.videoSink
        active: camera.available && screen.StackView.status === StackView.Active
        onCodeDetected: (text) => scan.onDetect(text)
    }

    VideoOutput {
        id: viewfinder
        anchors.fill: parent
        visible: camera.available
        fillMode: VideoOutput.PreserveAspectCrop
    }

    // A guide only: codes are read anywhere in the picture.
    Rectangle {
        id: guide
        objectName: "qrGuideFrame"
        anchors.centerIn: parent
        width: 240
        height: 240
        radius: AppTheme.frameRadius
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.7)
    }

    Column {
        objectName: "qrNoCamera"
        anchors.top: guide.bottom
        anchors.topMargin: AppTheme.spacing5xl
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 2 * AppTheme.pageMargin, 420)
        spacing: AppTheme.spacing3xl
        visible: !camera.available

        Label {
            objectName: "qrNoCameraText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.strings.qrNoCamera
            color: "white"
            font.pixelSize: AppTheme.largeBodyFontSize
        }

        FilledButton {
            objectName: "qrReadImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            iconName: "image"
            text: screen.strings.qrReadFromImage
            enabled: !scan.handling
            onClicked: imageDialog.open()
        }
    }

    Column {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: AppTheme.spacing4xl
        spacing: AppTheme.spacingXl

        BusyIndicator {
            objectName: "qrResolving"
            anchors.horizontalCenter: parent.horizontalCenter
            running: scan.resolving
            visible: running
        }

        Rectangle {
            width: parent.width
            height: messageText.implicitHeight + 24
            radius: AppTheme.boxRadius
            color: Qt.rgba(0, 0, 0, 0.87)
            visible: scan.message !== ""

            Label {
                id: messageText
                objectName: "qrMessage"
                anchors.fill: parent
                anchors.margins: AppTheme.spacingXl
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: scan.message
                color: "white"
                font.pixelSize: AppTheme.largeBodyFontSize
            }
        }
    }

    FileDialog {
        id: imageDialog
        objectName: "qrImageDialog"
        title: screen.strings.qrReadFromImage
        nameFilters: [screen.strings.qrImageFiles + " (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"]
        onAccepted: scan.readImageFile(imageDialog.selectedFile)
    }
}
