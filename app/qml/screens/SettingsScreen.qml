import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// Theme, language and currency, each a segmented choice that applies at once; then the about row.
Page {
    id: screen

    // The window's navigation and messages (see Main.qml).
    readonly property var appWindow: ApplicationWindow.window

    readonly property AppStringsObject strings: App.settings.s

    objectName: "settingsScreen"
    background: Rectangle { color: AppTheme.background }

    header: TitleBar {
        title: screen.strings.settings
        onBackClicked: screen.appWindow.goBack()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: Math.min(screen.width - 40, 720)
            spacing: AppTheme.spacingXl

            SectionHeading { text: screen.strings.appearance }

            SegmentedButtons {
                objectName: "themeSegments"
                Layout.fillWidth: true
                currentValue: App.settings.themeMode
                segments: [
                    { value: "system", label: screen.strings.themeSystem, icon: "brightness_auto" },
                    { value: "light", label: screen.strings.themeLight, icon: "light_mode" },
                    { value: "dark", label: screen.strings.themeDark, icon: "dark_mode" }
                ]
                onChosen: (value) => App.settings.setThemeMode(value)
            }

            SectionHeading {
                Layout.topMargin: AppTheme.spacingXl
                text: screen.strings.language
            }

            SegmentedButtons {
                objectName: "languageSegments"
                Layout.fillWidth: true
                currentValue: App.settings.languageCode
                segments: [
                    { value: "fr", label: screen.strings.languageFrench, emoji: "🇫🇷" },
                    { value: "en", label: screen.strings.languageEnglish, emoji: "🇬🇧" }
                ]
                onChosen: (value) => App.settings.setLanguage(value)
            }

            SectionHeading {
                Layout.topMargin: AppTheme.spacingXl
                text: screen.strings.currency
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: -AppTheme.spacingS
                text: screen.strings.currencyHelper
                wrapMode: Text.Wrap
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.captionFontSize
            }

            SegmentedButtons {
                objectName: "currencySegments"
                Layout.fillWidth: true
                currentValue: App.settings.currency
                segments: [
                    { value: "FCFA", label: "FCFA" },
                    { value: "USD", label: "USD ($)" },
                    { value: "EUR", label: "EUR (€)" }
                ]
                onChosen: (value) => App.settings.setCurrency(value)
            }

            ThemedCard {
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.spacing4xl
                implicitHeight: aboutRow.implicitHeight

                ListRow {
                    id: aboutRow
                    objectName: "aboutRow"
                    anchors.fill: parent
                    iconName: "info"
                    text: screen.strings.aboutTitle
                    onClicked: screen.appWindow.openAbout()
                }
            }
        }
    }
}
