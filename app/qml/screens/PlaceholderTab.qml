import QtQuick
import QtQuick.Layouts
import Kolavia

// A home tab whose content has not arrived yet: its header over an empty page.
Item {
    id: tab

    property string title

    signal menuRequested()
    signal userScrolled(bool towardEnd)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabHeader {
            Layout.fillWidth: true
            title: tab.title
            onMenuClicked: tab.menuRequested()
        }

        Item { Layout.fillHeight: true }
    }
}
