pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Kolavia

// A row of segments with exactly one selected; choosing another emits `chosen(value)`, tapping the
// selected one changes nothing. `segments` is a list of {value, label, icon?, emoji?}.
Rectangle {
    id: control

    property var segments: []
    property string currentValue
    // Selected, a check mark takes the segment's icon or emoji's place; off, they stay.
    property bool tickWhenSelected: true

    signal chosen(string value)

    implicitHeight: 44
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: AppTheme.outline
    clip: true

    Row {
        anchors.fill: parent

        Repeater {
            model: control.segments

            T.AbstractButton {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === control.currentValue

                objectName: "segment_" + modelData.value
                width: control.width / control.segments.length
                height: control.height
                checked: selected
                onClicked: if (!selected) control.chosen(modelData.value)

                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: control.border.width
                        radius: segment.index === 0 || segment.index === control.segments.length - 1 ? height / 2 : 0
                        color: segment.selected ? AppTheme.secondaryContainer : "transparent"

                        // square off the inner side of the end segments
                        Rectangle {
                            visible: parent.radius > 0 && control.segments.length > 1
                            width: parent.width / 2
                            height: parent.height
                            x: segment.index === 0 ? parent.width / 2 : 0
                            color: parent.color
                        }
                    }

                    Rectangle {
                        visible: segment.index > 0
                        width: 1
                        height: parent.height
                        color: AppTheme.outline
                    }

                    Rectangle {
                        anchors.fill: parent
                        color: AppTheme.onSurface
                        opacity: segment.down ? 0.1 : segment.hovered ? 0.05 : 0
                    }
                }

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: AppTheme.spacingS
                        width: Math.min(implicitWidth, segment.width - 12)

                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property bool ticked: segment.selected && control.tickWhenSelected
                            visible: ticked || (segment.modelData.icon ?? "") !== ""
                            name: ticked ? "check" : (segment.modelData.icon ?? "")
                            size: AppTheme.inlineIconSize
                            color: segment.selected ? AppTheme.onSecondaryContainer : AppTheme.onSurface
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !(segment.selected && control.tickWhenSelected) && (segment.modelData.emoji ?? "") !== ""
                            text: segment.modelData.emoji ?? ""
                            font.pixelSize: AppTheme.subheadingFontSize
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData.label
                            elide: Text.ElideRight
                            color: segment.selected ? AppTheme.onSecondaryContainer : AppTheme.onSurface
                            font.pixelSize: AppTheme.bodyFontSize
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
