import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The signed-in user's first page: who is signed in, the settings and sign-out.
Page {
    id: screen

    // The window's navigation and messages (see Main.qml).
    readonly property var appWindow: ApplicationWindow.window

    property bool signingOut: false

    objectName: "homeScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: "Kolavia Yaoundé"
        showBack: false
    }

    // Sign-out is complete once the session store has dropped the user.
    Connections {
        target: App.auth
        function onChanged() {
            if (screen.signingOut && !App.auth.signedIn) {
                screen.signingOut = false
                screen.appWindow.resetToLogin()
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        AppLogoBadge {
            Layout.alignment: Qt.AlignHCenter
            size: 84
        }

        Label {
            objectName: "userName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: App.auth.fullName
            color: AppTheme.onSurface
            font.pixelSize: 26
            font.weight: Font.Bold
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: -10
            horizontalAlignment: Text.AlignHCenter
            text: App.auth.email
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
        }

        FilledButton {
            objectName: "settingsButton"
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: App.settings.s.settings
            iconName: "settings"
            onClicked: screen.appWindow.openSettings()
        }

        OutlinedButton {
            objectName: "logoutButton"
            Layout.fillWidth: true
            text: App.settings.s.logout
            iconName: "logout"
            onClicked: {
                screen.signingOut = true
                App.auth.logout()
            }
        }
    }
}
