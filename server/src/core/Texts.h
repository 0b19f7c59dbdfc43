/*
 * Holds the fixed bilingual texts as TextPair constants and builds the variable ones as
 * LocalizedText, each function joining its French and English halves separately from the same
 * arguments. Many constants are lowercase fragments with no full stop, meant to follow a subject
 * given by fieldError, queryParamError or malformedMultipart, or a number given by atMost and
 * atLeast. Others are whole sentences sent as they are. interestLabels is the one lookup table
 * here, read by reasonInterest, and the string_view constants are protocol values outside the
 * two-language scheme.
 */
#pragma once

#include "core/LocalizedText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Every text the server sends to people, in French and English (the answer picks the column its
// request's Accept-Language asks for, French by default). Programs decide by the problem's code, never
// by these texts.
namespace texts {

// Whole sentences like this one carry their own subject, unlike the lowercase fragments further
// down.
inline constexpr TextPair emailTaken{"Cet email est déjà utilisé", "Email already registered"};
// One text for a wrong email and a wrong password alike, so the answer does not tell which of the
// two was wrong.
inline constexpr TextPair invalidCredentials{"Email ou mot de passe invalide", "Invalid email or password"};
inline constexpr TextPair notAuthenticated{"Non authentifié", "Not authenticated"};
// An unknown token and one past its lifetime get the same wording.
inline constexpr TextPair invalidToken{"Jeton invalide ou expiré", "Invalid or expired token"};
// Names no count or waiting time, so the text stays true whatever the login limits are set to.
inline constexpr TextPair tooManyLogins{"Trop de tentatives de connexion échouées. Réessayez plus tard.",
                                        "Too many failed login attempts. Try again later."};
inline constexpr TextPair tooManyRegistrations{"Trop de comptes créés depuis cette adresse. Réessayez plus tard.",
                                               "Too many accounts created from this address. Try again later."};
// Holds no number of seconds, so it stays right whatever delay is chosen.
inline constexpr TextPair hashingBusy{"Le serveur vérifie trop de mots de passe. Réessayez dans un instant.",
                                      "The server is busy checking passwords. Try again in a moment."};

inline constexpr TextPair malformedJson{"Corps JSON mal formé", "Malformed JSON body"};
// A separate failure from malformedJson: text that parses as JSON but is not an object.
inline constexpr TextPair bodyNotObject{"Le corps de la requête doit être un objet JSON",
                                        "Request body must be a JSON object"};
inline constexpr TextPair notFound{"Introuvable", "Not found"};
inline constexpr TextPair methodNotAllowed{"Méthode non autorisée", "Method not allowed"};
inline constexpr TextPair badTarget{"Cible de requête mal formée", "Malformed request target"};
inline constexpr TextPair badRequest{"Requête HTTP mal formée", "Malformed HTTP request"};
inline constexpr TextPair bodyTooLarge{"Corps de requête trop volumineux", "Request body too large"};
inline constexpr TextPair headerTooLarge{"En-tête de requête trop volumineux", "Request header too large"};
// The French uses guillemets where the English uses straight quotes; the word type stays
// untranslated in both, being the key a frame must carry.
inline constexpr TextPair malformedFrame{"Trame mal formée : un objet JSON avec un « type » texte est attendu",
                                         "Malformed frame: a JSON object with a text \"type\" is expected"};
inline constexpr TextPair tooManyFrames{"Trop de messages envoyés. Connexion fermée.",
                                        "Too many frames sent. The connection is closed."};
inline constexpr TextPair noWebSocketHere{"Aucun point WebSocket à ce chemin", "No WebSocket endpoint at this path"};
inline constexpr TextPair internalError{"Erreur interne du serveur", "Internal server error"};
inline constexpr TextPair databaseUnavailable{"Base de données indisponible", "Database unavailable"};
inline constexpr TextPair destinationNotFound{"Lieu introuvable", "Destination not found"};
inline constexpr TextPair mediaNotFound{"Fichier média introuvable", "Media file not found"};
inline constexpr TextPair webAppFileNotFound{"Fichier de la page web introuvable", "Web page file not found"};
inline constexpr TextPair rangeNotSatisfiable{"Plage demandée impossible à satisfaire", "Requested range not satisfiable"};
inline constexpr TextPair noBodyExpected{"Ce point d'accès ne prend pas de corps de requête",
                                         "This endpoint takes no request body"};
// Gives no byte count; the length allowed for chunk headers and trailers is
// constants::framingBytes.
inline constexpr TextPair chunkFramingTooLarge{"En-tête ou fin de bloc trop volumineux", "Chunk header or trailer too large"};
// Both halves keep the header name and the coding chunked untranslated, as they appear on the
// wire.
inline constexpr TextPair transferEncodingNotChunked{
    "Transfer-Encoding doit nommer chunked une seule fois, en dernier codage",
    "Transfer-Encoding must name chunked once, as its last coding"};
inline constexpr TextPair transferEncodingInHttp10{"Transfer-Encoding n'est pas accepté dans les requêtes HTTP/1.0",
                                                   "Transfer-Encoding is not accepted in HTTP/1.0 requests"};
// hostRequired speaks of HTTP/1.1 and exactly one header, while duplicateHost below covers any
// request carrying several.
inline constexpr TextPair hostRequired{"Une requête HTTP/1.1 a besoin d'exactement un en-tête Host",
                                       "An HTTP/1.1 request needs exactly one Host header"};
inline constexpr TextPair duplicateHost{"Une requête ne peut porter qu'un seul en-tête Host",
                                        "A request may carry only one Host header"};
inline constexpr TextPair tooManyConnections{"Trop de connexions ouvertes depuis cette adresse",
                                             "Too many open connections from this address"};
// Like hashingBusy, it asks for a retry soon without naming any number.
inline constexpr TextPair outOfDescriptors{"Le serveur a trop de fichiers ouverts. Réessayez dans un instant.",
                                           "The server has too many open files. Try again in a moment."};
// The character is written as a code point, so the message itself carries no NUL byte.
inline constexpr TextPair nulInJson{"Le texte JSON ne doit pas contenir le caractère U+0000",
                                    "JSON text must not contain the character U+0000"};

// Uploads (multipart/form-data).
inline constexpr TextPair notMultipart{"Le corps de la requête doit être multipart/form-data avec une limite (boundary)",
                                       "Request body must be multipart/form-data with a boundary"};
inline constexpr TextPair partTooLarge{"Partie du formulaire trop volumineuse", "Form part too large"};
inline constexpr TextPair partHeaderTooLarge{"En-tête de partie du formulaire trop volumineux", "Form part header too large"};
inline constexpr TextPair tooManyParts{"Trop de parties dans le formulaire", "Too many form parts"};
// These multipart reasons start lowercase with no full stop because malformedMultipart puts them
// after its colon; their "it" is the body itself.
inline constexpr TextPair multipartBadStart{"il ne commence pas par la limite (boundary) de son Content-Type",
                                            "it does not start with the boundary of its Content-Type"};
inline constexpr TextPair multipartBadDelimiter{"octets inattendus après une limite (boundary)",
                                                "unexpected bytes after a boundary"};
inline constexpr TextPair multipartBadPartHeader{"un en-tête de partie est mal formé", "a part header is malformed"};
inline constexpr TextPair multipartNotFormData{"chaque partie a besoin d'un seul Content-Disposition: form-data",
                                               "each part needs one Content-Disposition: form-data"};
inline constexpr TextPair multipartMissingName{"une partie n'a pas de nom", "a part has no name"};
inline constexpr TextPair multipartNested{"les parties multipart imbriquées ne sont pas acceptées",
                                          "nested multipart parts are not accepted"};
inline constexpr TextPair multipartTruncated{"il s'arrête avant sa limite (boundary) de fin",
                                             "it ends before its closing boundary"};

// Photos added to places.
inline constexpr TextPair unreadableImage{"Le fichier envoyé n'est pas une image lisible en entier",
                                          "The uploaded file is not an image that can be read whole"};
// A fragment placed after a field's subject, like the validation details below, not a sentence of
// its own.
inline constexpr TextPair mustBeOneFile{"doit être un seul fichier", "must be a single file"};

// Protocol values, not texts for people: the same whatever the language.
inline constexpr std::string_view healthOk = "ok";
// Sent byte for byte in every language, so these stay plain string_views instead of TextPair.
inline constexpr std::string_view tokenType = "bearer";
inline constexpr std::string_view serverName = "kolavia-server";

// Validation details: "Field 'email' must be a valid email address".
inline constexpr TextPair isRequired{"est requis", "is required"};
// These fragments open with a verb and end without punctuation, so fieldError can put the field's
// name in front of them.
inline constexpr TextPair mustBeString{"doit être une chaîne de caractères", "must be a string"};
inline constexpr TextPair mustNotBeBlank{"ne doit pas être vide", "must not be blank"};
inline constexpr TextPair mustBeEmail{"doit être une adresse email valide", "must be a valid email address"};
// A separate detail from mustBeEmail, naming the kinds of characters refused, spaces among them.
inline constexpr TextPair mustBeVisibleEmail{
    "ne doit contenir ni caractères invisibles, ni caractères de contrôle, ni espaces",
    "must not contain invisible characters, control characters or spaces"};
inline constexpr TextPair mustBeStringArray{"doit être un tableau de chaînes de caractères", "must be an array of strings"};
// A whole sentence naming the parameter itself, unlike the fragments around it.
inline constexpr TextPair avatarRequired{"Le paramètre de requête 'avatar' est requis",
                                         "Query parameter 'avatar' is required"};
// Units for atMost and atLeast, which put them after the number with one space between.
inline constexpr TextPair bytes{"octets", "bytes"};
inline constexpr TextPair characters{"caractères", "characters"};

// Query parameters: "Query parameter 'min_price' must be a non-negative integer".
inline constexpr TextPair mustBeText{"doit être un texte UTF-8 valide", "must be valid UTF-8 text"};
inline constexpr TextPair mustNotContainNul{"ne doit pas contenir le caractère U+0000",
                                            "must not contain the character U+0000"};
inline constexpr TextPair mustBeNonNegativeInteger{"doit être un entier positif ou nul", "must be a non-negative integer"};
// The bounds are literal parts of the wording, not drawn from any setting.
inline constexpr TextPair mustBeLatitude{"doit être un nombre de -90 à 90", "must be a number from -90 to 90"};
inline constexpr TextPair mustBeLongitude{"doit être un nombre de -180 à 180", "must be a number from -180 to 180"};
// Whole sentences naming both parameters, since each concerns a pair and not a single one.
inline constexpr TextPair minPriceAboveMax{"Le paramètre de requête 'min_price' ne doit pas dépasser 'max_price'",
                                           "Query parameter 'min_price' must not be greater than 'max_price'"};
inline constexpr TextPair coordinatesTogether{"Les paramètres de requête 'user_lat' et 'user_lng' vont ensemble",
                                              "Query parameters 'user_lat' and 'user_lng' go together"};
inline constexpr TextPair distanceNeedsPosition{
    "Le paramètre de requête 'max_distance_km' a besoin de 'user_lat' et de 'user_lng'",
    "Query parameter 'max_distance_km' needs both 'user_lat' and 'user_lng'"};

// The interests chosen at registration, by key, as people read them.
inline constexpr std::array<std::pair<std::string_view, TextPair>, 16> interestLabels{{
    {"food", {"Gastronomie", "Food"}},
    {"culture", {"Culture", "Culture"}},
    {"nature", {"Nature", "Nature"}},
    {"history", {"Histoire", "History"}},
    {"art", {"Art", "Art"}},
    {"shopping", {"Shopping", "Shopping"}},
    {"nightlife", {"Vie nocturne", "Nightlife"}},
    {"family", {"Famille", "Family"}},
    {"relax", {"Détente", "Relaxation"}},
    {"romance", {"Romantique", "Romance"}},
    {"photo", {"Photo", "Photography"}},
    {"sport", {"Sport", "Sport"}},
    {"wildlife", {"Faune", "Wildlife"}},
    {"hiking", {"Randonnée", "Hiking"}},
    {"luxury", {"Luxe", "Luxury"}},
    {"events", {"Événements", "Events"}},
}};

// Why a place is recommended, shown under its card as they are.
inline constexpr TextPair reasonWellLoved{"Très apprécié des Yaoundéens", "Loved by the people of Yaoundé"};
// Returned as they are, with no interest named, unlike reasonInterest.
inline constexpr TextPair reasonDiscover{"À découvrir à Yaoundé", "One to discover in Yaoundé"};

// "Correspond à votre intérêt : Gastronomie": the interest by its label, never its key (a key outside
// the table, which registration refuses, is shown as it is).
inline LocalizedText reasonInterest(std::string_view interest)
{
    // Both halves start as the key itself, so a key missing from the table comes out unchanged:
    // reasonInterest("surf") gives "Matches your interest: surf".
    TextPair label{interest, interest};
    for (const auto& [key, text] : interestLabels) {
        // No break: all 16 entries are scanned, and as the keys differ at most one replaces the
        // label; "food" yields "Gastronomie" and "Food".
        if (key == interest)
            label = text;
    }
    // The French half puts a space before the colon, the English half none; the std::string copies
    // mean nothing returned refers back to interest.
    return {"Correspond à votre intérêt : " + std::string(label.french),
            "Matches your interest: " + std::string(label.english)};
}

inline LocalizedText unknownFrameType(std::string_view type)
{
    // The type is inserted raw and unquoted, the same bytes in both languages.
    return {"Type de trame inconnu : " + std::string(type), "Unknown frame type: " + std::string(type)};
}

inline LocalizedText queryParamError(std::string_view name, const LocalizedText& problem)
{
    // Takes each language's half of problem: queryParamError("limit", integerFromTo(1, 50)) gives
    // "Query parameter 'limit' must be an integer from 1 to 50" and "Le paramètre de requête
    // 'limit' doit être un entier de 1 à 50".
    return {"Le paramètre de requête '" + std::string(name) + "' " + problem.in(Language::french),
            "Query parameter '" + std::string(name) + "' " + problem.in(Language::english)};
}

// "Malformed multipart body: a part has no name".
inline LocalizedText malformedMultipart(TextPair reason)
{
    // Example: malformedMultipart(multipartMissingName) gives "Malformed multipart body: a part
    // has no name" and "Corps multipart mal formé : une partie n'a pas de nom".
    return {"Corps multipart mal formé : " + std::string(reason.french),
            "Malformed multipart body: " + std::string(reason.english)};
}

// "Uploaded file must be one of: image/jpeg, image/png".
inline LocalizedText fileTypeOneOf(std::string_view types)
{
    // types is one preformatted list, put unchanged after both prefixes.
    return {"Le fichier envoyé doit être de l'un de ces types : " + std::string(types),
            "Uploaded file must be one of: " + std::string(types)};
}

// "This place already has 4 additional photos (the maximum).", the client's own wording in French.
inline LocalizedText photoLimitReached(std::size_t count)
{
    // count is printed as given; with 4 the French reads "Cette destination a déjà 4 photos
    // supplémentaires (maximum).".
    return {"Cette destination a déjà " + std::to_string(count) + " photos supplémentaires (maximum).",
            "This place already has " + std::to_string(count) + " additional photos (the maximum)."};
}

inline LocalizedText imageTooLarge(std::uint64_t pixels)
{
    // Whole megapixels by integer division: 50'000'000 gives "50", 2'500'000 gives "2".
    const std::string megapixels = std::to_string(pixels / 1'000'000);
    return {"L'image dépasse " + megapixels + " mégapixels", "The image is larger than " + megapixels + " megapixels"};
}

// "Query parameter 'avatar' must be one of: boy, girl".
inline LocalizedText avatarOneOf(std::string_view avatars)
{
    // Same shape as fileTypeOneOf: the list arrives preformatted and is shared by both languages.
    return {"Le paramètre de requête 'avatar' doit être l'un de : " + std::string(avatars),
            "Query parameter 'avatar' must be one of: " + std::string(avatars)};
}

inline LocalizedText onlyInterests(std::string_view interests)
{
    // A fragment for fieldError, not a sentence; interests is one preformatted list.
    return {"ne peut contenir que ces intérêts : " + std::string(interests),
            "may only contain these interests: " + std::string(interests)};
}

inline LocalizedText fieldError(std::string_view field, const LocalizedText& problem)
{
    // Example: fieldError("full_name", atMost(100, characters)) gives "Field 'full_name' must be
    // at most 100 characters" and "Le champ 'full_name' doit faire au plus 100 caractères".
    return {"Le champ '" + std::string(field) + "' " + problem.in(Language::french),
            "Field '" + std::string(field) + "' " + problem.in(Language::english)};
}

inline LocalizedText atMost(std::size_t count, TextPair unit)
{
    // Number and unit are joined by a space: atMost(1024, bytes) gives "must be at most 1024
    // bytes".
    return {"doit faire au plus " + std::to_string(count) + " " + std::string(unit.french),
            "must be at most " + std::to_string(count) + " " + std::string(unit.english)};
}

inline LocalizedText integerFromTo(std::int64_t low, std::int64_t high)
{
    // Both ends are printed as given, so integerFromTo(1, 50) gives "must be an integer from 1 to
    // 50"; nothing here compares low with high.
    return {"doit être un entier de " + std::to_string(low) + " à " + std::to_string(high),
            "must be an integer from " + std::to_string(low) + " to " + std::to_string(high)};
}

inline LocalizedText positiveUpTo(double high)
{
    // Cast to an integer first, since std::to_string of a double prints six decimals; 20000 gives
    // "20000", 3.0 gives "3", and any fraction is dropped.
    const std::string limit = std::to_string(static_cast<std::int64_t>(high));
    return {"doit être un nombre supérieur à 0 et d'au plus " + limit,
            "must be a number greater than 0 and at most " + limit};
}

inline LocalizedText atLeast(std::size_t count, TextPair unit)
{
    // Mirror of atMost: atLeast(6, characters) gives "must be at least 6 characters".
    return {"doit faire au moins " + std::to_string(count) + " " + std::string(unit.french),
            "must be at least " + std::to_string(count) + " " + std::string(unit.english)};
}

} // namespace texts
