import QtQuick
import QtQuick.Controls
import Kolavia

// The app menu opened by the floating button: assistant, calls, invitation, language and place submission.
BottomSheet {
    id: sheet

    signal callsChosen()

    ListRow {
        objectName: "menuAssistant"
        width: parent.width
        iconName: "smart_toy"
        trailingIconName: ""
        text: ViewTexts.menuAssistant
        onClicked: sheet.close()
    }

    ListRow {
        objectName: "menuCalls"
        width: parent.width
        iconName: "call"
        trailingIconName: ""
        text: ViewTexts.menuCalls
        onClicked: {
            sheet.close()
            sheet.callsChosen()
        }
    }

    ListRow {
        objectName: "menuInvite"
        width: parent.width
        iconName: "person_add"
        trailingIconName: ""
        text: ViewTexts.menuInvite
        onClicked: {
            sheet.close()
            Share.shareText(ViewTexts.invitation + App.webAppUrl)
        }
    }

    ListRow {
        objectName: "menuLanguage"
        width: parent.width
        iconName: "translate"
        trailingIconName: ""
        text: ViewTexts.menuLanguage
        onClicked: {
            App.settings.setLanguage(App.settings.languageCode === "fr" ? "en" : "fr")
            sheet.close()
        }
    }

    ListRow {
        objectName: "menuSubmitPlace"
        width: parent.width
        iconName: "add_location_alt"
        trailingIconName: ""
        text: App.settings.s.submitPlaceTitle
        onClicked: sheet.close()
    }
}
