import QtQuick
import Kolavia

// The one share action of the views: a round button over a picture that hands `shareText` to this
// desktop's share sheet.
RoundIconButton {
    // What is shared: a text with its link, built by the caller in the current language.
    property string shareText

    objectName: "shareButton"
    iconName: "share"
    onClicked: Share.shareText(shareText)
}
