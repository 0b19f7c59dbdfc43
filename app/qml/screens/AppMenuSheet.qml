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
        text: App.settings.s.menuAssistant
        onClicked: sheet.close()
    }

    ListRow {
        objectName: "menuCalls"
        width: parent.width
        iconName: "call"
        trailingIconName: ""
        text: App.settings.s.menuCalls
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
        text: App.settings.s.menuInvite
        onClicked: {
            sheet.close()
            Share.shareText(App.settings.s.invitation + App.webAppUrl)
        }
    }

    ListRow {
        objectName: "menuLanguage"
        width: parent.width
        iconName: "translate"
        trailingIconName: ""
        text: App.settings.s.menuLanguage
        onClicked: {
            App.settings.toggleLanguage()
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
