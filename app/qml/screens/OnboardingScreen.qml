pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The three slides shown once, on the first start. Skipping and finishing both store the flag
// first; `finished` follows only once it is stored.
Page {
    id: screen

    signal finished()

    objectName: "onboardingScreen"
    background: Rectangle { color: AppTheme.background }

    OnboardingScreenState {
        id: onboarding
        languageCode: App.settings.languageCode
        onFinished: screen.finished()
    }

    function showPage(index) {
        slideMove.to = index * slides.width
        slideMove.restart()
    }

    function pageFromPosition() {
        onboarding.page = Math.max(0, Math.min(onboarding.pageCount - 1, Math.round(slides.contentX / slides.width)))
    }

    NumberAnimation {
        id: slideMove
        target: slides
        property: "contentX"
        duration: AppTheme.pageTurnMs
        // the standard ease-out curve
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        onFinished: screen.pageFromPosition()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppTheme.pageMargin
        spacing: AppTheme.spacing3xl

        RowLayout {
            Layout.fillWidth: true

            // The other language, by its own name: the choice comes before any sign-in screen.
            TextLinkButton {
                objectName: "onboardingLanguage"
                text: App.settings.languageCode === "fr" ? App.settings.s.languageEnglish : App.settings.s.languageFrench
                onClicked: App.settings.toggleLanguage()
            }

            Item { Layout.fillWidth: true }

            TextLinkButton {
                objectName: "skipButton"
                text: App.settings.s.onboardingSkip
                onClicked: onboarding.finish()
            }
        }

        ListView {
            id: slides
            objectName: "slides"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: onboarding.slides
            onMovementEnded: screen.pageFromPosition()
            onWidthChanged: if (!slideMove.running) contentX = onboarding.page * width

            delegate: Item {
                id: slide
                required property var modelData
                width: slides.width
                height: slides.height

                Column {
                    anchors.centerIn: parent
                    width: Math.min(parent.width, 520)
                    spacing: AppTheme.spacing4xl

                    MaterialIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: slide.modelData.icon
                        size: 96
                        color: AppTheme.primary
                    }

                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: slide.modelData.title
                        color: AppTheme.onSurface
                        font.pixelSize: AppTheme.displayFontSize
                    }

                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: slide.modelData.body
                        color: AppTheme.onSurfaceVariant
                        font.pixelSize: AppTheme.subheadingFontSize
                        lineHeight: 1.2
                    }
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: AppTheme.spacingM

            Repeater {
                model: onboarding.pageCount

                Rectangle {
                    required property int index
                    readonly property bool current: index === onboarding.page
                    width: current ? 22 : 8
                    height: 8
                    radius: height / 2
                    color: current ? AppTheme.primary
                                   : Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.25)

                    Behavior on width { NumberAnimation { duration: AppTheme.pageDotsAnimationMs } }
                    Behavior on color { ColorAnimation { duration: AppTheme.pageDotsAnimationMs } }
                }
            }
        }

        FilledButton {
            objectName: "nextButton"
            Layout.fillWidth: true
            readonly property bool last: onboarding.page >= onboarding.pageCount - 1
            text: last ? App.settings.s.onboardingStart : App.settings.s.onboardingNext
            onClicked: last ? onboarding.finish() : screen.showPage(onboarding.page + 1)
        }
    }
}
