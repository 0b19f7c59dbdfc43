import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolavia

// The second home tab: the places the backend recommends to this user, each with why.
Item {
    id: tab

    property bool wide: false
    readonly property var store: App.destinations
    readonly property var strings: App.settings.s
    readonly property var places: store.recommendations
    readonly property string firstName: App.auth.signedIn ? App.auth.fullName.split(" ")[0] : ""

    signal menuRequested()
    signal userScrolled(bool towardEnd)
    signal openPlace(var destination)

    objectName: "recommendationsTab"

    // Made by the collection's views and loaders, which Qt 6.4 refuses for components bound to this file
    // (ComponentBehavior: Bound), hence the unqualified ids.
    // qmllint disable unqualified
    Component {
        id: pageHeader

        ColumnLayout {
            width: tab.width
            spacing: AppTheme.spacingS

            TabHeader {
                Layout.fillWidth: true
                title: tab.strings.navForYou
                onMenuClicked: tab.menuRequested()
            }

            OfflineBanner {
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.pageMargin
                Layout.rightMargin: AppTheme.pageMargin
                Layout.topMargin: AppTheme.spacingXl
                visible: tab.store.recommendationsOffline
            }

            Label {
                objectName: "recommendationsTitle"
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.pageMargin
                Layout.rightMargin: AppTheme.pageMargin
                Layout.topMargin: AppTheme.spacing2xl
                text: tab.strings.madeFor(tab.firstName)
                wrapMode: Text.Wrap
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.smallHeadlineFontSize
                font.weight: Font.ExtraBold
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.pageMargin
                Layout.rightMargin: AppTheme.pageMargin
                Layout.bottomMargin: AppTheme.spacingM
                text: tab.strings.recoSubtitle
                wrapMode: Text.Wrap
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.bodyFontSize
            }

            Label {
                objectName: "noRecommendations"
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.emptyMessageGap
                visible: tab.places.count === 0
                horizontalAlignment: Text.AlignHCenter
                text: tab.strings.noRecos
                color: AppTheme.onSurfaceVariant
                font.pixelSize: AppTheme.largeBodyFontSize
            }
        }
    }
    // qmllint enable unqualified

    PlaceCollection {
        anchors.fill: parent
        model: tab.places
        columns: tab.wide ? 3 : 1
        header: pageHeader
        topInset: 0
        loading: tab.store.loadingRecommendations
        showReasons: true
        listName: "recommendationList"
        gridName: "recommendationGrid"
        onRefresh: tab.store.loadRecommendations()
        onUserScrolled: (towardEnd) => tab.userScrolled(towardEnd)
        onPlaceClicked: (destination) => tab.openPlace(destination)
    }
}
