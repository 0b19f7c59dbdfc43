import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kolavia

// The frame of the login and registration screens: the flag-green backdrop with its glows and hills,
// the brand panel, the glass card holding `form`, and the floating language button. From 900 px wide
// the brand panel (large, with its feature pills) and the card sit side by side.
Item {
    id: scaffold

    property string title
    property string subtitle
    default property alias form: card.content
    readonly property bool wide: width >= 900
    // Between the compact brand panel and the card below it.
    readonly property int panelGap: 28

    Item {
        id: backdrop
        anchors.fill: parent

        LinearGradient {
            anchors.fill: parent
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: AppTheme.backdropTop }
                GradientStop { position: 0.5; color: AppTheme.backdropMiddle }
                GradientStop { position: 1; color: AppTheme.backdropBottom }
            }
        }

        RadialGlow {
            color: AppTheme.yellow
            diameter: 320
            x: parent.width - diameter + 60
            y: -80
        }

        RadialGlow {
            color: AppTheme.red
            diameter: 260
            x: -80
            y: parent.height - diameter - 140
        }

        HillsPainter {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 180
        }
    }

    Loader {
        objectName: "largeBrandPanel"
        active: scaffold.wide
        visible: active
        width: parent.width / 2
        height: parent.height

        sourceComponent: Item {
            BrandPanel {
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 520)
                large: true
                // A loader's component: Qt 6.4 cannot bind it to this file (ComponentBehavior: Bound), hence the unqualified id.
                title: scaffold.title // qmllint disable unqualified
                subtitle: scaffold.subtitle // qmllint disable unqualified
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "authScroller"
        x: scaffold.wide ? parent.width / 2 : 0
        width: scaffold.wide ? parent.width / 2 : parent.width
        height: parent.height
        contentWidth: width
        contentHeight: Math.max(height, column.height + 2 * column.y)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: Math.max(scaffold.wide ? 32 : 80, (scroller.height - height) / 2)
            width: Math.min(440, scroller.width - 2 * AppTheme.pageMargin)
            spacing: scaffold.panelGap

            Loader {
                objectName: "compactBrandPanel"
                active: !scaffold.wide
                visible: active
                width: parent.width

                sourceComponent: BrandPanel {
                    large: false
                    // A loader's component: Qt 6.4 cannot bind it to this file (ComponentBehavior: Bound), hence the unqualified id.
                    title: scaffold.title // qmllint disable unqualified
                    subtitle: scaffold.subtitle // qmllint disable unqualified
                }
            }

            GlassCard {
                id: card
                objectName: "glassCard"
                width: parent.width
                height: implicitHeight
                backdrop: backdrop
                backdropOrigin: Qt.point(scroller.x + column.x + x - scroller.contentX,
                                         scroller.y + column.y + y - scroller.contentY)
            }
        }

        // On the scrolling page rather than over it: it scrolls away with the top of the form instead of
        // floating over the fields.
        DraggableLanguageButton {
            initialPosition: Qt.point(-1, 16)
        }
    }
}
