import QtQuick
import Kolavia

// What stands for a missing picture: the place's category icon on the primary-container colour.
Rectangle {
    property string category
    property real iconSize: AppTheme.placeholderIconSize

    color: AppTheme.primaryContainer

    MaterialIcon {
        anchors.centerIn: parent
        name: Categories.icon(parent.category)
        size: parent.iconSize
        color: AppTheme.onPrimaryContainer
    }
}
