#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every text the server sends to clients. The client recognises some of them byte for byte
// ("Invalid email or password", "Email already registered"), so they never change wording.
namespace texts {

inline constexpr std::string_view emailTaken = "Email already registered";
inline constexpr std::string_view invalidCredentials = "Invalid email or password";
inline constexpr std::string_view notAuthenticated = "Not authenticated";
inline constexpr std::string_view invalidToken = "Invalid or expired token";
inline constexpr std::string_view tooManyLogins = "Too many failed login attempts. Try again later.";
inline constexpr std::string_view tooManyRegistrations = "Too many accounts created from this address. Try again later.";
inline constexpr std::string_view hashingBusy = "The server is busy checking passwords. Try again in a moment.";

inline constexpr std::string_view malformedJson = "Malformed JSON body";
inline constexpr std::string_view bodyNotObject = "Request body must be a JSON object";
inline constexpr std::string_view notFound = "Not found";
inline constexpr std::string_view methodNotAllowed = "Method not allowed";
inline constexpr std::string_view badTarget = "Malformed request target";
inline constexpr std::string_view badRequest = "Malformed HTTP request";
inline constexpr std::string_view bodyTooLarge = "Request body too large";
inline constexpr std::string_view headerTooLarge = "Request header too large";
inline constexpr std::string_view noWebSocketHere = "No WebSocket endpoint at this path";
inline constexpr std::string_view internalError = "Internal server error";
inline constexpr std::string_view databaseUnavailable = "Database unavailable";
inline constexpr std::string_view destinationNotFound = "Destination not found";
inline constexpr std::string_view mediaNotFound = "Media file not found";
inline constexpr std::string_view rangeNotSatisfiable = "Requested range not satisfiable";
inline constexpr std::string_view noBodyExpected = "This endpoint takes no request body";
inline constexpr std::string_view chunkFramingTooLarge = "Chunk header or trailer too large";
inline constexpr std::string_view transferEncodingNotChunked =
    "Transfer-Encoding must name chunked once, as its last coding";
inline constexpr std::string_view transferEncodingInHttp10 = "Transfer-Encoding is not accepted in HTTP/1.0 requests";
inline constexpr std::string_view hostRequired = "An HTTP/1.1 request needs exactly one Host header";
inline constexpr std::string_view duplicateHost = "A request may carry only one Host header";
inline constexpr std::string_view tooManyConnections = "Too many open connections from this address";
inline constexpr std::string_view outOfDescriptors = "The server has too many open files. Try again in a moment.";
inline constexpr std::string_view nulInJson = "JSON text must not contain the character U+0000";

// Uploads (multipart/form-data).
inline constexpr std::string_view notMultipart = "Request body must be multipart/form-data with a boundary";
inline constexpr std::string_view partTooLarge = "Form part too large";
inline constexpr std::string_view partHeaderTooLarge = "Form part header too large";
inline constexpr std::string_view tooManyParts = "Too many form parts";
inline constexpr std::string_view multipartBadStart = "it does not start with the boundary of its Content-Type";
inline constexpr std::string_view multipartBadDelimiter = "unexpected bytes after a boundary";
inline constexpr std::string_view multipartBadPartHeader = "a part header is malformed";
inline constexpr std::string_view multipartNotFormData = "each part needs one Content-Disposition: form-data";
inline constexpr std::string_view multipartMissingName = "a part has no name";
inline constexpr std::string_view multipartNested = "nested multipart parts are not accepted";
inline constexpr std::string_view multipartTruncated = "it ends before its closing boundary";

inline constexpr std::string_view healthOk = "ok";
inline constexpr std::string_view tokenType = "bearer";
inline constexpr std::string_view serverName = "kolavia-server";

// Validation details: "Field 'email' must be a valid email address".
inline constexpr std::string_view isRequired = "is required";
inline constexpr std::string_view mustBeString = "must be a string";
inline constexpr std::string_view mustNotBeBlank = "must not be blank";
inline constexpr std::string_view mustBeEmail = "must be a valid email address";
inline constexpr std::string_view mustBeVisibleEmail =
    "must not contain invisible characters, control characters or spaces";
inline constexpr std::string_view mustBeStringArray = "must be an array of strings";
inline constexpr std::string_view onlyInterests = "may only contain these interests: ";
inline constexpr std::string_view avatarRequired = "Query parameter 'avatar' is required";
inline constexpr std::string_view avatarOneOf = "Query parameter 'avatar' must be one of: ";

// Query parameters: "Query parameter 'min_price' must be a non-negative integer".
inline constexpr std::string_view mustBeText = "must be valid UTF-8 text";
inline constexpr std::string_view mustNotContainNul = "must not contain the character U+0000";
inline constexpr std::string_view mustBeNonNegativeInteger = "must be a non-negative integer";
inline constexpr std::string_view mustBeLatitude = "must be a number from -90 to 90";
inline constexpr std::string_view mustBeLongitude = "must be a number from -180 to 180";
inline constexpr std::string_view minPriceAboveMax = "Query parameter 'min_price' must not be greater than 'max_price'";
inline constexpr std::string_view coordinatesTogether = "Query parameters 'user_lat' and 'user_lng' go together";
inline constexpr std::string_view distanceNeedsPosition =
    "Query parameter 'max_distance_km' needs both 'user_lat' and 'user_lng'";

// Why a place is recommended, shown under its card as they are (French in both languages).
inline constexpr std::string_view reasonWellLoved = "Très apprécié des Yaoundéens";
inline constexpr std::string_view reasonDiscover = "À découvrir à Yaoundé";

inline std::string reasonInterest(std::string_view interest)
{
    return "Correspond à votre intérêt : " + std::string(interest);
}

inline std::string queryParamError(std::string_view name, std::string_view problem)
{
    return "Query parameter '" + std::string(name) + "' " + std::string(problem);
}

// "Malformed multipart body: a part has no name".
inline std::string malformedMultipart(std::string_view reason)
{
    return "Malformed multipart body: " + std::string(reason);
}

// "Uploaded file must be one of: image/jpeg, image/png".
inline std::string fileTypeOneOf(std::string_view types)
{
    return "Uploaded file must be one of: " + std::string(types);
}

inline std::string fieldError(std::string_view field, std::string_view problem)
{
    return "Field '" + std::string(field) + "' " + std::string(problem);
}

inline std::string atMost(std::size_t count, std::string_view unit)
{
    return "must be at most " + std::to_string(count) + " " + std::string(unit);
}

inline std::string integerFromTo(std::int64_t low, std::int64_t high)
{
    return "must be an integer from " + std::to_string(low) + " to " + std::to_string(high);
}

inline std::string positiveUpTo(double high)
{
    return "must be a number greater than 0 and at most " + std::to_string(static_cast<std::int64_t>(high));
}

inline std::string atLeast(std::size_t count, std::string_view unit)
{
    return "must be at least " + std::to_string(count) + " " + std::string(unit);
}

} // namespace texts
