pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Kolavia

// The frosted card of the sign-in frame: it blurs the part of `backdrop` that lies behind it (its
// top-left corner is at `backdropOrigin` in the backdrop's coordinates), fills it with a white veil
// and holds the form. Fades in while rising 32 px.
Item {
    id: card

    property Item backdrop
    property point backdropOrigin
    property real padding: AppTheme.spacing5xl
    default property alias content: column.data
    readonly property real radius: 28
    readonly property real blurMargin: 40
    readonly property real blurRadius: 48

    implicitWidth: 440
    implicitHeight: column.implicitHeight + 2 * padding
    opacity: 0
    transform: Translate { id: rise; y: 32 }

    ParallelAnimation {
        running: true
        NumberAnimation {
            target: card; property: "opacity"; from: 0; to: 1
            duration: AppTheme.glassCardEntranceMs; easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: rise; property: "y"; from: 32; to: 0
            duration: AppTheme.glassCardEntranceMs; easing.type: Easing.OutCubic
        }
    }

    RectangularGlow {
        anchors.fill: parent
        anchors.topMargin: AppTheme.spacing5xl
        glowRadius: 36
        spread: 0.05
        cornerRadius: card.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    Rectangle {
        id: roundMask
        anchors.fill: parent
        radius: card.radius
        visible: false
    }

    Item {
        anchors.fill: parent
        visible: card.backdrop !== null
        layer.enabled: visible
        layer.effect: OpacityMask { maskSource: roundMask }

        ShaderEffectSource {
            id: behind
            visible: false
            sourceItem: card.backdrop
            sourceRect: Qt.rect(card.backdropOrigin.x - card.blurMargin, card.backdropOrigin.y - card.blurMargin,
                                card.width + 2 * card.blurMargin, card.height + 2 * card.blurMargin)
            width: sourceRect.width
            height: sourceRect.height
        }

        FastBlur {
            x: -card.blurMargin
            y: -card.blurMargin
            width: behind.width
            height: behind.height
            source: behind
            radius: card.blurRadius
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }

    ColumnLayout {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: AppTheme.spacing2xl
    }
}
