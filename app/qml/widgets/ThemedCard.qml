import QtQuick
import Kolavia

// A card of the theme: flat, corners of 20 and a hairline border.
Rectangle {
    radius: AppTheme.cardRadius
    color: AppTheme.card
    border.width: 1
    border.color: AppTheme.cardBorder
}
