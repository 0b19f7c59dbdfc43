import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The QR code of a place's link, to be scanned by another phone or shared as a text.
Dialog {
    id: dialog

    property var destination
    readonly property string link: destination ? App.destinationLink(destination.id) : ""

    objectName: "qrDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(340, parent ? parent.width - 32 : 340)
    modal: true
    padding: AppTheme.spacing4xl
    Overlay.modal: Rectangle { color: AppTheme.scrim }

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.surface
    }

    header: Label {
        objectName: "qrDialogTitle"
        leftPadding: AppTheme.spacing4xl
        rightPadding: AppTheme.spacing4xl
        topPadding: AppTheme.spacing4xl
        text: dialog.destination ? dialog.destination.name : ""
        elide: Text.ElideRight
        maximumLineCount: 1
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.sheetTitleFontSize
        font.weight: Font.Bold
    }

    // The code's id is named by nothing outside the content, so building it at once costs nothing.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: AppTheme.spacingXl

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: code.width + 32
            implicitHeight: code.height + 32
            radius: AppTheme.boxRadius
            color: "white"

            QrCodeItem {
                id: code
                objectName: "qrCode"
                x: 16
                y: 16
                width: 220
                height: 220
                quietZone: 10
                text: dialog.link
            }
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: App.settings.s.placeQrHint
            wrapMode: Text.Wrap
            color: AppTheme.onSurfaceVariant
            font.pixelSize: AppTheme.captionFontSize
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 20

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacing3xl
            anchors.top: parent.top
            spacing: AppTheme.spacingM

            OutlinedButton {
                objectName: "qrShareButton"
                iconName: "share"
                text: App.settings.s.placeShareLink
                onClicked: Share.shareText(dialog.destination.name + " — " + dialog.link)
            }

            TextLinkButton {
                objectName: "qrCloseButton"
                anchors.verticalCenter: parent.verticalCenter
                text: App.settings.s.placeQrClose
                onClicked: dialog.close()
            }
        }
    }
}
