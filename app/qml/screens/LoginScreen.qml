import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// Sign-in inside the sign-in frame. Once the session store has a user while this screen is on top,
// the home screen takes its page.
AuthScaffold {
    id: screen

    // The window's navigation and messages (see Main.qml).
    readonly property var appWindow: ApplicationWindow.window

    objectName: "loginScreen"
    title: App.settings.s.appTitle
    subtitle: App.settings.s.authTagline

    LoginScreenState {
        id: loginForm
        auth: App.auth
        settings: App.settings
        onFailed: (message) => screen.appWindow.showFailure(message)
    }

    Connections {
        target: App.auth
        function onSignedInChanged() {
            if (App.auth.signedIn && screen.appWindow.isOnTop(screen))
                screen.appWindow.enterHome()
        }
    }

    Text {
        Layout.fillWidth: true
        text: App.settings.s.welcomeBack
        color: "white"
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.headlineFontSize
        font.weight: Font.ExtraBold
    }

    Text {
        Layout.fillWidth: true
        Layout.topMargin: -AppTheme.spacingM
        Layout.bottomMargin: AppTheme.spacingS
        text: App.settings.s.loginSubtitle
        color: Qt.rgba(1, 1, 1, 0.75)
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.bodyFontSize
    }

    GlassField {
        id: emailField
        objectName: "emailField"
        Layout.fillWidth: true
        iconName: "mail"
        label: App.settings.s.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        error: loginForm.emailError
        onTextChanged: loginForm.email = text
        onAccepted: passwordField.input.forceActiveFocus()
    }

    GlassField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        iconName: "lock"
        label: App.settings.s.password
        echoMode: loginForm.obscure ? TextInput.Password : TextInput.Normal
        error: loginForm.passwordError
        onTextChanged: loginForm.password = text
        onAccepted: loginForm.submit()
        suffix: PasswordToggle {
            // The field's loader makes this component: Qt 6.4 cannot bind it here, hence the unqualified id.
            obscured: loginForm.obscure // qmllint disable unqualified
            onClicked: loginForm.obscure = !loginForm.obscure // qmllint disable unqualified
        }
    }

    GradientButton {
        objectName: "loginButton"
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.spacingS
        text: App.settings.s.login
        iconName: "login"
        loading: loginForm.busy
        onClicked: loginForm.submit()
    }

    GlassOutlinedButton {
        objectName: "createAccountButton"
        Layout.fillWidth: true
        text: App.settings.s.createAccountFree
        onClicked: screen.appWindow.openRegistration()
    }
}
