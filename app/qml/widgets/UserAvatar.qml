import QtQuick
import Kolavia

// A user's round picture: their emoji avatar on a light tint of `color`, or their initial on `color`.
Rectangle {
    id: avatar

    property string name
    property string avatarKey
    property color baseColor: AppTheme.primary
    property real radiusSize: 24
    readonly property string emoji: Avatars.emojiFor(avatarKey)

    width: radiusSize * 2
    height: radiusSize * 2
    radius: radiusSize
    color: emoji !== "" ? Qt.rgba(baseColor.r, baseColor.g, baseColor.b, 0.15) : baseColor

    Text {
        objectName: "userAvatarText"
        anchors.centerIn: parent
        text: avatar.emoji !== "" ? avatar.emoji
                                  : avatar.name !== "" ? avatar.name.charAt(0).toUpperCase() : "?"
        color: "white"
        font.pixelSize: avatar.radiusSize * (avatar.emoji !== "" ? 1.05 : 0.73)
        font.weight: Font.Bold
    }
}
