import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// Account creation inside the sign-in frame, opened above the login screen. On success the home
// screen replaces the whole page stack.
AuthScaffold {
    id: screen

    // The window's navigation and messages (see Main.qml).
    readonly property var appWindow: ApplicationWindow.window
    // A QStringList, held as a JavaScript array: the tooling knows no array method on QStringList.
    readonly property var chosenInterests: registerForm.interests

    objectName: "registerScreen"
    title: App.settings.s.registerTitle
    subtitle: App.settings.s.registerSubtitle

    RegisterScreenState {
        id: registerForm
        auth: App.auth
        settings: App.settings
        onSucceeded: screen.appWindow.resetToHome()
        onFailed: (message) => screen.appWindow.showFailure(message)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: AppTheme.spacingXs

        ToolButton {
            objectName: "backButton"
            Layout.leftMargin: -AppTheme.spacingM
            onClicked: screen.appWindow.goBack()
            contentItem: MaterialIcon { name: "arrow_back"; color: "white" }
        }

        Text {
            Layout.fillWidth: true
            text: App.settings.s.createAccount
            color: "white"
            elide: Text.ElideRight
            font.pixelSize: AppTheme.smallHeadlineFontSize
            font.weight: Font.ExtraBold
        }
    }

    // Enter moves down the fields and submits from the last one, as on the sign-in form.
    GlassField {
        objectName: "nameField"
        Layout.fillWidth: true
        iconName: "person"
        label: App.settings.s.fullName
        error: registerForm.nameError
        onTextChanged: registerForm.name = text
        onAccepted: emailField.input.forceActiveFocus()
    }

    GlassField {
        id: emailField
        objectName: "emailField"
        Layout.fillWidth: true
        iconName: "mail"
        label: App.settings.s.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        error: registerForm.emailError
        onTextChanged: registerForm.email = text
        onAccepted: passwordField.input.forceActiveFocus()
    }

    GlassField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        iconName: "lock"
        label: App.settings.s.passwordMin6
        echoMode: registerForm.obscure ? TextInput.Password : TextInput.Normal
        error: registerForm.passwordError
        onTextChanged: registerForm.password = text
        onAccepted: registerForm.submit()
        suffix: PasswordToggle {
            // The field's loader makes this component: Qt 6.4 cannot bind it here, hence the unqualified id.
            obscured: registerForm.obscure // qmllint disable unqualified
            onClicked: registerForm.obscure = !registerForm.obscure // qmllint disable unqualified
        }
    }

    Text {
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.spacingXs
        text: App.settings.s.interestsQuestion
        color: "white"
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.subheadingFontSize
        font.weight: Font.Bold
    }

    Text {
        Layout.fillWidth: true
        Layout.topMargin: -AppTheme.spacingM
        text: App.settings.s.interestsHint
        color: Qt.rgba(1, 1, 1, 0.7)
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.smallBodyFontSize
    }

    Flow {
        Layout.fillWidth: true
        spacing: AppTheme.spacingM

        Repeater {
            model: registerForm.interestKeys

            InterestChip {
                required property string modelData
                objectName: "interest_" + modelData
                text: Interests.label(modelData, App.settings.languageCode)
                // Binding the delegate (ComponentBehavior: Bound) would also bind the loader-made suffix above, which Qt 6.4 refuses.
                selected: screen.chosenInterests.includes(modelData) // qmllint disable unqualified
                onClicked: registerForm.toggleInterest(modelData) // qmllint disable unqualified
            }
        }
    }

    GradientButton {
        objectName: "registerButton"
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.spacingS
        text: App.settings.s.createMyAccount
        iconName: "rocket_launch"
        loading: registerForm.busy
        onClicked: registerForm.submit()
    }
}
