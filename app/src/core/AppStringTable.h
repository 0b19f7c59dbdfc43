#pragma once

// Every text of the interface, in one table:
//     X(getter, French, English)
// A text that reads the same in both languages (a name, or one shown in French whatever the language)
// carries it twice.
// AppStrings turns each row into a getter and the QML string map into a key of the same name. A getter
// that would be a C++ keyword carries a trailing "_" (`delete_`); QML sees the name without it.
// Texts are byte-exact: "…" is U+2026, the French put an ordinary space before "!", "?" and ":",
// and emoji keep their presentation selectors.
#define KOLAVIA_BILINGUAL_TEXTS(X) \
    /* General and errors */ \
    X(loadingMessage, "En route vers Yaoundé…", "On the way to Yaoundé…") \
    X(somethingWrong, "Une erreur est survenue. Réessayez.", "Something went wrong. Please try again.") \
    X(cannotReachServer, "Impossible de contacter le serveur. Vérifiez votre connexion.", "Cannot reach the server. Please check your connection.") \
    X(invalidCredentials, "Email ou mot de passe invalide", "Invalid email or password") \
    X(emailAlreadyRegistered, "Cet email est déjà utilisé", "Email already registered") \
    X(retry, "Réessayer", "Retry") \
    X(delete_, "Supprimer", "Delete") \
    X(share, "Partager", "Share") \
    X(all, "Tout", "All") \
    X(logout, "Se déconnecter", "Log out") \
    /* Navigation and home */ \
    X(navExplore, "Explorer", "Explore") \
    X(navForYou, "Pour vous", "For you") \
    X(navTrips, "Sorties", "Trips") \
    X(navProfile, "Profil", "Profile") \
    X(newTrip, "Nouvelle sortie", "New trip") \
    X(submitPlaceTitle, "Ajouter un lieu", "Add a place") \
    X(dashSubtitle, "Où sortons-nous aujourd'hui ?", "Where are we going today?") \
    X(statPlaces, "Lieux", "Places") \
    X(statPlace, "Lieu", "Place") \
    X(statCategories, "Catégories", "Categories") \
    X(statTrips, "Vos sorties", "Your trips") \
    /* Onboarding */ \
    X(onboardingSkip, "Passer", "Skip") \
    X(onboardingNext, "Suivant", "Next") \
    X(onboardingStart, "Commencer", "Get started") \
    X(onboardingExploreTitle, "Découvrez Yaoundé", "Discover Yaoundé") \
    X(onboardingExploreBody, "Des dizaines de lieux référencés - attractions, restaurants, marchés - avec prix moyens en FCFA et recommandations personnalisées.", "Dozens of listed places - attractions, restaurants, markets - with average prices in FCFA and personalized recommendations.") \
    X(onboardingPlanTitle, "Planifiez vos sorties", "Plan your outings") \
    X(onboardingPlanBody, "Créez un itinéraire jour par jour, visualisez-le sur une carte 3D et laissez l'app optimiser le trajet entre vos arrêts.", "Create a day-by-day itinerary, see it on a 3D map and let the app optimize the route between your stops.") \
    X(onboardingFriendsTitle, "Sortez entre amis", "Go out with friends") \
    X(onboardingFriendsBody, "Chat, appels audio/vidéo, partage d'itinéraire et partage du coût - organisez la sortie ensemble, du début à la fin.", "Chat, audio/video calls, itinerary sharing and cost splitting - organize the outing together, from start to finish.") \
    /* Sign-in, registration, welcome panel */ \
    X(welcomeBack, "Bon retour ! 👋", "Welcome back! 👋") \
    X(loginSubtitle, "Connectez-vous pour retrouver vos sorties", "Log in to find your trips again") \
    X(email, "Email", "Email") \
    X(password, "Mot de passe", "Password") \
    X(login, "Se connecter", "Log in") \
    X(loginFailed, "Connexion impossible", "Login failed") \
    X(createAccountFree, "Créer un compte gratuitement", "Create a free account") \
    X(min6chars, "6 caractères minimum", "Minimum 6 characters") \
    X(invalidEmail, "Entrez un email valide", "Enter a valid email") \
    X(authTagline, "Découvrez Yaoundé plus intelligemment. Voyagez mieux. 🇨🇲", "Discover Yaoundé smarter. Travel better. 🇨🇲") \
    X(registerTitle, "Rejoignez l'aventure", "Join the adventure") \
    X(registerSubtitle, "Créez votre compte et explorez Yaoundé autrement ✨", "Create your account and explore Yaoundé differently ✨") \
    X(createAccount, "Créer un compte", "Create account") \
    X(fullName, "Nom complet", "Full name") \
    X(enterName, "Entrez votre nom", "Enter your name") \
    X(passwordMin6, "Mot de passe (6 min)", "Password (6 min)") \
    X(interestsQuestion, "Qu'est-ce qui vous intéresse à Yaoundé ?", "What interests you in Yaoundé?") \
    X(interestsHint, "Vos choix alimentent vos recommandations personnalisées", "Your picks power your personalized recommendations") \
    X(createMyAccount, "Créer mon compte", "Create my account") \
    X(registerFailed, "Inscription impossible", "Registration failed") \
    X(featurePlaces, "26+ lieux à Yaoundé", "26+ places in Yaoundé") \
    X(featureRecos, "Recos personnalisées", "Personalized recos") \
    X(featureTrips, "Sorties partagées", "Shared trips") \
    /* Settings */ \
    X(settings, "Paramètres", "Settings") \
    X(appearance, "Apparence", "Appearance") \
    X(themeSystem, "Système", "System") \
    X(themeLight, "Clair", "Light") \
    X(themeDark, "Sombre", "Dark") \
    X(language, "Langue", "Language") \
    X(currency, "Devise", "Currency") \
    X(languageFrench, "Français", "Français") \
    X(languageEnglish, "English", "English") \
    X(currencyHelper, "Les prix restent en FCFA côté serveur ; ceci n'est qu'un affichage converti, taux approximatif", "Prices stay in FCFA on the server; this is just a converted display, approximate rate") \
    /* About */ \
    X(aboutTitle, "À propos", "About") \
    X(aboutWhat, "Qu'est-ce que Kolavia Yaoundé ?", "What is Kolavia Yaoundé?") \
    X(aboutWhatText, "Kolavia Yaoundé est un assistant de voyage 100% dédié à la découverte de Yaoundé : recommandations personnalisées, itinéraires, avis, et une communauté de voyageurs pour partager les meilleures adresses de la ville.", "Kolavia Yaoundé is a travel assistant fully dedicated to discovering Yaoundé: personalized recommendations, itineraries, reviews, and a community of travelers sharing the best spots in the city.") \
    X(aboutFeatures, "Fonctionnalités", "Features") \
    X(aboutFeature1, "Plus de 80 lieux référencés à Yaoundé", "More than 80 places listed in Yaoundé") \
    X(aboutFeature2, "Recommandations personnalisées selon vos goûts", "Personalized recommendations based on your interests") \
    X(aboutFeature3, "Itinéraires avec carte, météo et directions", "Itineraries with map, weather and directions") \
    X(aboutFeature4, "Suivez d'autres voyageurs et discutez avec eux", "Follow other travelers and chat with them") \
    X(aboutFeature5, "Assistant IA pour des suggestions sur mesure", "AI assistant for tailored suggestions") \
    X(aboutFeature6, "Ajoutez vos propres découvertes pour la communauté", "Add your own discoveries for the community") \
    X(aboutProject, "Le projet", "The project") \
    X(aboutProjectText, "Kolavia Yaoundé est un projet né à Yaoundé pour grandir avec sa communauté. Son backend est construit en microservices : des services indépendants pour les comptes, les sorties, les recommandations et l'assistant IA, qui évoluent chacun à leur rythme pour garder l'application fiable et rapide.", "Kolavia Yaoundé is a project born in Yaoundé to grow with its community. Its backend is built as microservices: independent services for accounts, trips, recommendations and the AI assistant, each evolving at its own pace to keep the app reliable and fast.") \
    X(aboutWebsite, "Site web", "Website") \
    X(aboutCommunity, "Rejoindre la communauté WhatsApp", "Join the WhatsApp community") \
    X(aboutMadeWith, "Fait avec ❤️ à Yaoundé 🇨🇲", "Made with ❤️ in Yaoundé 🇨🇲") \
    /* Places and discovery */ \
    X(searchHint, "Rechercher un lieu, un quartier…", "Search a place, a district…") \
    X(priceFilter, "Filtrer par prix", "Filter by price") \
    X(noResults, "Aucun lieu trouvé.", "No places found.") \
    X(exploreMapTitle, "Carte de Yaoundé", "Yaoundé map") \
    X(noRecos, "Aucune recommandation pour l'instant.", "No recommendations yet.") \
    X(recoSubtitle, "Selon vos centres d'intérêt, vos sorties passées et les lieux préférés des Yaoundéens.", "Based on your interests, past trips, and Yaoundé's most loved places.") \
    X(scanPlace, "Scanner un lieu", "Scan a place") \
    X(heroPill, "ASSISTANT DE VOYAGE · CAMEROUN 🇨🇲", "TRAVEL ASSISTANT · CAMEROON 🇨🇲") \
    X(defaultFirstName, "Explorateur", "Explorer") \
    /* QR scanner */ \
    X(qrScanTitle, "Scanner un code QR", "Scan a QR code") \
    X(qrNotRecognised, "QR code non reconnu.", "QR code not recognised.") \
    X(qrDestinationNotFound, "Destination introuvable.", "Place not found.") \
    X(qrNoCamera, "Aucune caméra n'est disponible sur cet appareil.", "No camera is available on this device.") \
    X(qrReadFromImage, "Lire un code QR depuis une image", "Read a QR code from an image") \
    X(qrNoCodeInImage, "Aucun code QR lisible dans cette image.", "No readable QR code in this image.") \
    X(qrImageFiles, "Images", "Images") \
    /* Place page ("%1" filled by the page's state) */ \
    X(placeQrCode, "Code QR", "QR code") \
    X(placeDistanceFromYou, "à %1 de vous", "%1 from you") \
    X(placeAveragePrice, "Budget moyen", "Average budget") \
    X(placeBestTime, "Meilleur moment", "Best time") \
    X(placeWeather, "Météo", "Weather") \
    X(placeWeatherLoading, "…", "…") \
    X(placeWeatherUnavailable, "Indisponible", "Unavailable") \
    X(placeWeatherNone, "—", "—") \
    X(placeFoundedIn, "Fondé en %1", "Founded in %1") \
    X(placeLocationHeading, "Localisation", "Location") \
    X(placeOpenOutsideMap, "Voir sur Google Maps", "View on Google Maps") \
    X(placeDirections, "Itinéraire (voir sur la carte 3D)", "Directions (see on the 3D map)") \
    X(placeAddToTrip, "Ajouter à une sortie", "Add to a trip") \
    X(placeTripsComing, "Les sorties arrivent bientôt : vous pourrez alors y ajouter ce lieu.", "Trips are coming soon: you will then be able to add this place to one.") \
    X(placeMaxPhotos, "Cette destination a déjà 4 photos supplémentaires (maximum).", "This place already has 4 additional photos (maximum).") \
    X(placePhotoUploadFailed, "Échec de l'envoi de la photo.", "Photo upload failed.") \
    X(placePhotoAdded, "Photo ajoutée", "Photo added") \
    X(galleryPrevious, "Photo précédente", "Previous photo") \
    X(galleryNext, "Photo suivante", "Next photo") \
    X(placePhotoFiles, "Images", "Images") \
    X(placeActivityHeading, "Activité prévue", "Planned activity") \
    X(placeActivityToday, "%1 aujourd'hui", "%1 today") \
    X(placeActivityTomorrow, "%1 demain", "%1 tomorrow") \
    X(placeActivityThisWeek, "%1 cette semaine", "%1 this week") \
    X(placeNearby, "À proximité", "Nearby") \
    X(placeQrHint, "Scannez pour ouvrir ce lieu directement", "Scan to open this place directly") \
    X(placeShareLink, "Partager le lien", "Share the link") \
    X(placeQrClose, "Fermer", "Close") \
    /* Home shell: menu, drawer, side bar, share sheet */ \
    X(appTitle, "Kolavia Yaoundé", "Kolavia Yaoundé") \
    X(brand, "Kolavia", "Kolavia") \
    X(brandCity, "Yaoundé", "Yaoundé") \
    X(menu, "Menu", "Menu") \
    X(notifications, "Notifications", "Notifications") \
    X(chat, "Chat", "Chat") \
    X(globalChat, "Chat Global 🌍", "Global Chat 🌍") \
    X(drawerSuggest, "Suggérer une destination", "Suggest a destination") \
    X(drawerFavorites, "Favoris", "Favorites") \
    X(drawerNotifications, "Notifications", "Notifications") \
    X(drawerMap, "Carte", "Map") \
    X(menuAssistant, "Assistant IA", "AI Assistant") \
    X(menuCalls, "Appels", "Calls") \
    X(menuInvite, "Inviter des amis", "Invite friends") \
    X(menuLanguage, "Changer de langue (FR/EN)", "Switch language (FR/EN)") \
    X(invitation, "Rejoins-moi sur Kolavia Yaoundé pour découvrir la ville ! ", "Join me on Kolavia Yaoundé to explore the city! ") \
    X(copy, "Copier", "Copy") \
    X(emailShare, "E-mail", "E-mail") \
    X(copied, "Texte copié", "Text copied") \
    /* Favourites screen */ \
    X(favoritesTitle, "Favoris", "Favorites") \
    X(favoritesEmpty, "Aucun favori pour le moment", "No favorites yet") \
    X(favoritesHint, "Appuyez sur le coeur d'une destination pour\nl'ajouter ici.", "Tap the heart of a destination to\nadd it here.") \
    X(favoriteRefused, "Le serveur a refusé ce favori : il a été retiré.", "The server refused this favourite: it was undone.") \
    X(offlineKeptData, "Hors-ligne — données de l'appareil", "Offline — data from this device") \
    /* Search filters sheet */ \
    X(filtersTitle, "Filtres", "Filters") \
    X(mapShowAll, "Tout afficher", "Show all") \
    X(filtersPrice, "Prix (FCFA)", "Price (FCFA)") \
    X(filtersDistance, "Distance", "Distance") \
    X(filtersDistanceButton, "Filtrer par distance depuis moi", "Filter by distance from me") \
    X(filtersLocating, "Localisation...", "Locating...") \
    X(filtersOpenNow, "Ouvert maintenant", "Open now") \
    X(filtersOpenNowHint, "Estimation à partir des horaires indiqués - pas une garantie", "Estimated from the listed hours - not a guarantee") \
    X(filtersOpenNowNote, "Ce filtre s'applique directement sur la liste affichée.", "This filter applies directly to the list shown.") \
    X(filtersReset, "Réinitialiser", "Reset") \
    X(filtersApply, "Appliquer", "Apply") \
    X(positionUnavailable, "Position indisponible - vérifiez que la localisation est activée.", "Position unavailable - check that location is turned on.") \
    /* Place submission */ \
    X(submitPlaceIntro, "Vous connaissez un lieu qui n'est pas encore dans l'app ? Ajoutez-le pour que tout le monde puisse le découvrir.", "Know a place that's not in the app yet? Add it so everyone can discover it.") \
    X(placeName, "Nom du lieu", "Place name") \
    X(placeDescription, "Description", "Description") \
    X(placeQuartier, "Quartier", "District") \
    X(placeCategory, "Catégorie", "Category") \
    X(placeLocation, "Position sur la carte", "Location on the map") \
    X(placeLocationHint, "Tapez sur la carte pour placer le point, ou utilisez votre position actuelle.", "Tap the map to place the pin, or use your current location.") \
    X(useMyLocation, "Utiliser ma position actuelle", "Use my current location") \
    X(placePhoto, "Photo", "Photo") \
    X(addPhoto, "Ajouter une photo", "Add a photo") \
    X(submitPlaceButton, "Publier ce lieu", "Publish this place") \
    X(placeSubmitted, "Merci ! Votre lieu est maintenant visible par tout le monde.", "Thank you! Your place is now visible to everyone.") \
    X(pickPhotoFirst, "Ajoutez une photo du lieu", "Add a photo of the place") \
    X(pickLocationFirst, "Choisissez d'abord une position sur la carte", "Pick a location on the map first") \
    X(locationUnavailable, "Position indisponible - autorisez la localisation.", "Location unavailable - please allow location access.") \
    X(requiredField, "Ce champ est requis", "This field is required") \
    X(descriptionTooShort, "Décrivez le lieu en quelques mots de plus", "Describe the place in a few more words") \
    /* Trips */ \
    X(newItineraryTitle, "Nouvelle sortie", "New itinerary") \
    X(tripTitleLabel, "Titre de la sortie", "Trip title") \
    X(descriptionOptional, "Description (optionnel)", "Description (optional)") \
    X(startDate, "Date de début", "Start date") \
    X(endDate, "Date de fin", "End date") \
    X(shareWithLabel, "Partager avec (emails, séparés par des virgules)", "Share with (emails, comma separated)") \
    X(shareWithHelper, "Vos amis et votre famille verront cette sortie", "Friends & family will see this trip") \
    X(budgetLabel, "Budget prévu (optionnel)", "Planned budget (optional)") \
    X(budgetHelper, "Comparé automatiquement au coût estimé de vos arrêts", "Automatically compared against your stops' estimated cost") \
    X(makePublic, "Rendre publique", "Make public") \
    X(makePublicHelper, "Visible par vos abonnés dans \"Sorties des amis\"", "Visible to your followers in \"Friends' trips\"") \
    X(makePrivate, "Rendre privée", "Make private") \
    X(publicTripBadge, "Publique", "Public") \
    X(stopsLabel, "Étapes", "Stops") \
    X(addStop, "Ajouter une étape", "Add stop") \
    X(notesOptional, "Notes (optionnel)", "Notes (optional)") \
    X(optimizeRoute, "Optimiser le trajet", "Optimize route") \
    X(routeOptimized, "Ordre des arrêts optimisé pour réduire les trajets", "Stop order optimized to reduce travel") \
    X(createItinerary, "Créer l'itinéraire", "Create itinerary") \
    X(giveItATitle, "Donnez-lui un titre", "Give it a title") \
    X(atLeastOneDestination, "Ajoutez au moins une destination", "Add at least one destination") \
    X(tripsEmpty, "Aucune sortie planifiée.\nAppuyez sur \"New trip\" pour organiser votre première visite de Yaoundé !", "No trips yet.\nTap \"New trip\" to plan your first Yaoundé outing!") \
    X(visibilityUpdateFailed, "Impossible de changer la visibilité", "Could not change visibility") \
    X(budgetSummaryTitle, "Budget", "Budget") \
    X(budgetWithinBudget, "Dans le budget", "Within budget") \
    X(budgetNearBudget, "Proche du budget", "Near budget") \
    X(budgetOverBudget, "Dépasse le budget", "Over budget") \
    X(budgetNoPriceData, "Coût non estimable pour cette sortie", "Cost cannot be estimated for this trip") \
    X(travelStatsTitle, "Vos statistiques de voyage", "Your travel stats") \
    X(placesDiscovered, "Lieux découverts", "Places discovered") \
    X(quartiersExplored, "Quartiers explorés", "Neighborhoods explored") \
    /* Map switches */ \
    X(mapPlan, "Plan", "Map") \
    X(mapSatellite, "Satellite", "Satellite") \
    X(map2D, "2D", "2D") \
    X(map3D, "3D", "3D") \
    X(mapBaseUnavailable, "Fond de carte indisponible hors ligne", "Base map unavailable offline") \
    /* Weather, directions and the direction arrow */ \
    X(weatherClearSky, "Ciel dégagé", "Clear sky") \
    X(weatherPartlyCloudy, "Partiellement nuageux", "Partly cloudy") \
    X(weatherOvercast, "Couvert", "Overcast") \
    X(weatherMist, "Brume", "Mist") \
    X(weatherDrizzle, "Bruine", "Drizzle") \
    X(weatherVariable, "Variable", "Variable") \
    X(weatherRain, "Pluie", "Rain") \
    X(weatherShowers, "Averses", "Showers") \
    X(weatherStorm, "Orage", "Thunderstorm") \
    X(modeWalk, "À pied", "On foot") \
    X(modeBike, "Vélo", "Bike") \
    X(modeCar, "Voiture", "Car") \
    X(instructionArrive, "Arrivée à destination", "You have arrived") \
    X(roadFallback, "la route", "the road") \
    X(turnLeft, "à gauche", "left") \
    X(turnRight, "à droite", "right") \
    X(turnSharpLeft, "fortement à gauche", "sharp left") \
    X(turnSharpRight, "fortement à droite", "sharp right") \
    X(turnSlightLeft, "légèrement à gauche", "slightly left") \
    X(turnSlightRight, "légèrement à droite", "slightly right") \
    X(turnStraight, "tout droit", "straight on") \
    X(turnUturn, "demi-tour", "around") \
    X(arrowStraight, "Continuez tout droit", "Keep straight on") \
    X(arrowUturn, "Faites demi-tour", "Turn around") \
    X(arrowLeft, "Tournez à gauche", "Turn left") \
    X(arrowRight, "Tournez à droite", "Turn right") \
    X(compassUnavailable, "Boussole indisponible - direction approximative", "Compass unavailable - approximate direction") \
    X(directionsNoPosition, "Impossible d'obtenir votre position actuelle.\nVérifiez que la localisation est activée et autorisée pour l'application.", "Cannot get your current position.\nCheck that location is turned on and allowed for the app.") \
    X(chooseStartPoint, "Choisir un point de départ", "Choose a starting point") \
    X(chooseStartOnMap, "Ou touchez la carte à l'endroit d'où vous partez.", "Or tap the map where you start from.") \
    X(startPointSearchHint, "Rechercher un lieu de départ", "Search for a starting place") \
    X(startPointOnMap, "Point choisi sur la carte", "Point chosen on the map") \
    X(sharedPointNoPosition, "Position actuelle indisponible - activez la localisation.", "Current position unavailable - turn on location.") \
    X(sharedPointNoRoute, "Itinéraire indisponible pour le moment.", "Route unavailable for now.") \
    /* Friends, feed and comments */ \
    X(friends, "Amis", "Friends") \
    X(followers, "Abonnés", "Followers") \
    X(following, "Abonnements", "Following") \
    X(discoverPeople, "Découvrir", "Discover") \
    X(follow, "Suivre", "Follow") \
    X(unfollow, "Ne plus suivre", "Unfollow") \
    X(searchFriendsHint, "Rechercher par nom ou email…", "Search by name or email…") \
    X(noSearchResults, "Aucun utilisateur trouvé.", "No users found.") \
    X(noFollowersYet, "Personne ne vous suit encore.", "No followers yet.") \
    X(notFollowingAnyone, "Vous ne suivez personne pour l'instant.\nRecherchez des amis ci-dessus.", "You're not following anyone yet.\nSearch for friends above.") \
    X(discoverEmpty, "Personne d'autre à découvrir pour l'instant.\nRevenez plus tard !", "No one else to discover right now.\nCheck back later!") \
    X(friendsFeed, "Sorties des amis", "Friends' trips") \
    X(friendsFeedEmpty, "Aucune sortie publique de vos amis pour l'instant.\nSuivez plus de monde ou attendez qu'ils partagent une sortie !", "No public trips from friends yet.\nFollow more people or wait for them to share a trip!") \
    X(comments, "Commentaires", "Comments") \
    X(addComment, "Ajouter un commentaire…", "Add a comment…") \
    X(noComments, "Aucun commentaire. Soyez le premier !", "No comments yet. Be the first!") \
    /* Messages */ \
    X(messages, "Messages", "Messages") \
    X(startConversation, "Démarrer une conversation", "Start a conversation") \
    X(inboxEmpty, "Aucune conversation pour l'instant.\nEnvoyez un message à un ami !", "No conversations yet.\nSend a friend a message!") \
    X(canOnlyMessageFriends, "Vous devez suivre cette personne (ou être suivi par elle) pour lui écrire.", "You need to follow this person (or be followed by them) to message them.") \
    X(typeMessage, "Écrire un message…", "Type a message…") \
    X(messageFailed, "Échec de l'envoi du message", "Failed to send message")


// Templates of the texts with parameters, filled by the AppStrings methods of the same name (%1, %2, %3
// in the order of their parameters). Not QML keys: QML calls the methods.
#define KOLAVIA_TEMPLATE_TEXTS(X) \
    X(dayLabel, "Jour %1", "Day %1") \
    X(stops, "%1 étape(s)", "%1 stop(s)") \
    X(sharedWith, "partagé avec %1", "shared with %1") \
    X(likesNone, "Aucun like", "No likes") \
    X(likesOne, "1 like", "1 like") \
    X(likesMany, "%1 likes", "%1 likes") \
    X(madeFor, "Fait pour vous, %1 ✈️", "Made for you, %1 ✈️") \
    X(rainWarning, "Pluie prévue pour : %1. Pensez à prévoir une activité intérieure de secours.", "Rain expected for: %1. Consider planning an indoor backup activity.") \
    X(budgetPlanned, "Budget prévu : %1", "Planned budget: %1") \
    X(budgetEstimated, "Coût estimé : %1", "Estimated cost: %1") \
    X(shareDestinationText, "Va voir %1 (%2) sur Kolavia Yaoundé ! %3", "Check out %1 (%2) on Kolavia Yaoundé! %3") \
    X(shareItineraryText, "Découvre mon itinéraire \"%1\" sur Kolavia Yaoundé (%2 étape(s)) ! %3", "Check out my itinerary \"%1\" on Kolavia Yaoundé (%2 stop(s))! %3") \
    X(priceFree, "Gratuit", "Free") \
    X(offlineMode, "Mode hors-ligne", "Offline mode") \
    X(offlineModeSince, "Mode hors-ligne — données du %1/%2", "Offline mode — data from %2/%1") \
    X(placesFound, "%1 lieux trouvés", "%1 places found") \
    X(placesFoundOne, "%1 lieu trouvé", "%1 place found") \
    X(mapNarrowedBy, "Filtré par : %1", "Filtered by: %1") \
    X(mapNarrowedQuery, "« %1 »", "“%1”") \
    X(directionsStart, "Départ : %1", "Start: %1") \
    X(greeting, "Bonjour, %1 👋", "Hello, %1 👋") \
    X(filtersRadius, "Dans un rayon de %1", "Within %1") \
    X(instructionDepart, "Départ sur %1", "Head off on %1") \
    X(instructionRoundabout, "Prenez le rond-point vers %1", "Take the roundabout towards %1") \
    X(instructionTurn, "Tournez %1 sur %2", "Turn %1 onto %2") \
    X(instructionMerge, "Rejoignez %1", "Merge onto %1") \
    X(instructionForkTurn, "À l'embranchement, restez %1 vers %2", "At the fork, keep %1 towards %2") \
    X(instructionFork, "Restez sur %1", "Keep on %1") \
    X(instructionEndOfRoad, "En fin de route, tournez %1 sur %2", "At the end of the road, turn %1 onto %2") \
    X(instructionContinue, "Continuez sur %1", "Continue on %1") \
    X(directionsTitle, "Itinéraire vers %1", "Directions to %1") \
    X(routeSummary, "Trajet %1 : %2 · %3", "Route (%1): %2 · %3") \
    X(straightLineOnly, "Trajet indisponible pour le moment (serveur de calcul d'itinéraire injoignable). Distance à vol d'oiseau : %1.", "Route unavailable for now (routing server unreachable). Straight-line distance: %1.")

// Texts that read the same whatever the language: the price texts of the filters sheet ("%1" filled by
// the caller).
#define KOLAVIA_FRENCH_ONLY_TEXTS(X) \
    X(filterPrice, "%1 FCFA") \
    X(filterPriceOpenEnded, "%1+ FCFA")
