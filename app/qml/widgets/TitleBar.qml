import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The title bar of a pushed screen: a back arrow when there is a page to return to, then the title.
ToolBar {
    id: bar

    property string title
    property bool showBack: true

    signal backClicked()

    implicitHeight: 56
    background: Rectangle { color: AppTheme.titleBar }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? AppTheme.spacingXs : AppTheme.spacing3xl
        anchors.rightMargin: AppTheme.spacing3xl
        spacing: AppTheme.spacingXs

        ToolButton {
            objectName: "titleBarBack"
            visible: bar.showBack
            onClicked: bar.backClicked()
            contentItem: MaterialIcon { name: "arrow_back"; color: AppTheme.titleBarForeground }
        }

        Label {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            text: bar.title
            elide: Text.ElideRight
            color: AppTheme.titleBarForeground
            font.pixelSize: AppTheme.largeTitleFontSize
        }
    }
}
