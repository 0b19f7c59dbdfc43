pragma Singleton
import QtQuick
import Kolavia

// The view texts of the home shell and the discovery screens that the shared string table does not
// hold yet: bilingual ones follow the language setting; the others read the same in both languages.
QtObject {
    readonly property bool french: App.settings.languageCode === "fr"

    function pick(fr, en) { return french ? fr : en }

    // Home shell
    readonly property string menu: "Menu"
    readonly property string notifications: "Notifications"
    readonly property string chat: "Chat"
    readonly property string brand: "Kolavia"
    readonly property string brandCity: "Yaoundé"
    readonly property string globalChat: "Chat Global 🌍"
    readonly property string drawerSuggest: "Suggest a destination"
    readonly property string drawerFavorites: "Favorites"
    readonly property string drawerNotifications: "Notifications"
    readonly property string drawerMap: "Map"
    readonly property string menuAssistant: pick("Assistant IA", "AI Assistant")
    readonly property string menuCalls: pick("Appels", "Calls")
    readonly property string menuInvite: pick("Inviter des amis", "Invite friends")
    readonly property string menuLanguage: pick("Changer de langue (FR/EN)", "Switch language (FR/EN)")
    readonly property string invitation: pick("Rejoins-moi sur Kolavia Yaoundé pour découvrir la ville ! ",
                                              "Join me on Kolavia Yaoundé to explore the city! ")

    // Share sheet
    readonly property string copy: pick("Copier", "Copy")
    readonly property string emailShare: "E-mail"
    readonly property string copied: pick("Texte copié", "Text copied")

    // Explore and recommendations
    readonly property string scanPlace: pick("Scanner un lieu", "Scan a place")
    function placesFound(n) { return french ? n + " lieux trouvés" : n + " places found" }
    readonly property string heroPill: pick("ASSISTANT DE VOYAGE · CAMEROUN 🇨🇲", "TRAVEL ASSISTANT · CAMEROON 🇨🇲")
    function greeting(first) {
        const name = first !== "" ? first : pick("Explorateur", "Explorer")
        return pick("Bonjour, ", "Hello, ") + name + " 👋"
    }

    // Favourites screen (French in both languages)
    readonly property string favoritesTitle: "Favoris"
    readonly property string favoritesEmpty: "Aucun favori pour le moment"
    readonly property string favoritesHint: "Appuyez sur le coeur d'une destination pour\nl'ajouter ici."

    // Filters sheet (French in both languages)
    readonly property string filtersTitle: "Filtres"
    readonly property string filtersPrice: "Prix (FCFA)"
    readonly property string filtersDistance: "Distance"
    readonly property string filtersDistanceButton: "Filtrer par distance depuis moi"
    readonly property string filtersLocating: "Localisation..."
    function filtersRadius(distance) { return "Dans un rayon de " + distance }
    readonly property string filtersOpenNow: "Ouvert maintenant"
    readonly property string filtersOpenNowHint: "Estimation à partir des horaires indiqués - pas une garantie"
    readonly property string filtersOpenNowNote: "Ce filtre s'applique directement sur la liste affichée."
    readonly property string filtersReset: "Réinitialiser"
    readonly property string filtersApply: "Appliquer"
    readonly property string positionUnavailable: "Position indisponible - vérifiez que la localisation est activée."
}
