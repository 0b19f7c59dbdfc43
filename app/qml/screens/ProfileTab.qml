import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The profile tab: who is signed in, the settings and sign-out.
Item {
    id: tab

    readonly property AppStringsObject strings: App.settings.s

    signal menuRequested()
    signal userScrolled(bool towardEnd)
    signal settingsRequested()
    signal logoutRequested()

    objectName: "profileTab"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabHeader {
            Layout.fillWidth: true
            title: tab.strings.navProfile
            onMenuClicked: tab.menuRequested()
        }

        Flickable {
            id: page
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: column.implicitHeight + 64
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: column
                x: (page.width - width) / 2
                y: 32
                width: Math.min(page.width - 48, 420)
                spacing: AppTheme.spacing3xl

                UserAvatar {
                    Layout.alignment: Qt.AlignHCenter
                    name: App.auth.fullName
                    avatarKey: App.auth.avatar
                    radiusSize: 42
                }

                Label {
                    objectName: "userName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: App.auth.fullName
                    color: AppTheme.onSurface
                    font.pixelSize: AppTheme.headlineFontSize
                    font.weight: Font.Bold
                }

                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: -AppTheme.spacingL
                    horizontalAlignment: Text.AlignHCenter
                    text: App.auth.email
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: AppTheme.bodyFontSize
                }

                ThemedCard {
                    Layout.fillWidth: true
                    Layout.topMargin: AppTheme.spacingXl
                    implicitHeight: settingsRow.implicitHeight

                    ListRow {
                        id: settingsRow
                        objectName: "settingsButton"
                        anchors.fill: parent
                        iconName: "settings"
                        text: tab.strings.settings
                        onClicked: tab.settingsRequested()
                    }
                }

                OutlinedButton {
                    objectName: "logoutButton"
                    Layout.fillWidth: true
                    text: tab.strings.logout
                    iconName: "logout"
                    onClicked: tab.logoutRequested()
                }
            }

            ScrollWatcher {
                flickable: page
                onScrolled: (towardEnd) => tab.userScrolled(towardEnd)
            }
        }
    }
}
