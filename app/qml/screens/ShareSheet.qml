import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// Where a shared text goes on this desktop: shown in full, then copied or sent by e-mail.
BottomSheet {
    id: sheet

    property string text

    signal copied()

    function share(value) {
        text = value
        open()
    }

    Label {
        objectName: "shareSheetTitle"
        width: parent.width
        text: App.settings.s.share
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.sheetTitleFontSize
        font.weight: Font.Bold
    }

    Label {
        objectName: "shareText"
        width: parent.width
        topPadding: AppTheme.spacingM
        bottomPadding: AppTheme.spacing3xl
        text: sheet.text
        wrapMode: Text.Wrap
        color: AppTheme.onSurfaceVariant
        font.pixelSize: AppTheme.bodyFontSize
    }

    RowLayout {
        width: parent.width
        spacing: AppTheme.spacingXl

        OutlinedButton {
            objectName: "shareEmail"
            Layout.fillWidth: true
            iconName: "email"
            text: App.settings.s.emailShare
            onClicked: {
                Share.emailText(sheet.text)
                sheet.close()
            }
        }

        FilledButton {
            objectName: "shareCopy"
            Layout.fillWidth: true
            iconName: "content_copy"
            text: App.settings.s.copy
            onClicked: {
                Share.copyText(sheet.text)
                sheet.close()
                sheet.copied()
            }
        }
    }
}
