#pragma once

#include <array>
#include <chrono>

// The fixed values of the client in one place: time-outs, preference keys, defaults and rates.
namespace AppConstants {

using namespace std::chrono_literals;

// Backend client
inline constexpr std::chrono::milliseconds connectTimeout = 10s;
inline constexpr std::chrono::milliseconds receiveTimeout = 15s;
// Past the connect time-out with no sign of a connection, how long the server's port is given to take
// one before the request is given up (ConnectWatch).
inline constexpr std::chrono::milliseconds connectProbeTimeout = 3s;

// Session token
inline constexpr char keyringService[] = "kolavia";
inline constexpr char tokenEntry[] = "token";
inline constexpr char tokenFallbackFile[] = "kolavia/token";   // under the XDG data folder
// Tokens signed out of while the backend could not be told, one per line, until it has been.
inline constexpr char revocationsEntry[] = "revocations";
inline constexpr char revocationsFallbackFile[] = "kolavia/revocations";
// A keyring that has not answered by then is treated as absent for the rest of the run.
inline constexpr std::chrono::milliseconds keyringTimeout = 5s;
// The user's record and favourites beside the token, for a start without the backend
inline constexpr char sessionRecordFile[] = "kolavia/session.json";   // under the XDG data folder

// While the backend cannot be reached: the pauses between light attempts to reach it again
inline constexpr std::chrono::milliseconds reconnectFirstPause = 2s;
inline constexpr std::chrono::milliseconds reconnectLongestPause = 60s;

// The live socket: the pause before each new attempt after it closed or failed
inline constexpr std::chrono::milliseconds liveReconnectPause = 4s;

// Start-up
inline constexpr std::chrono::milliseconds minimumStartupDuration = 900ms;

// Preferences
inline constexpr char themeModeKey[] = "theme_mode";
inline constexpr char languageCodeKey[] = "language_code";
inline constexpr char currencyKey[] = "currency";
inline constexpr char onboardingSeenKey[] = "onboarding_seen_v1";
// Where the user last dropped the home screen's floating menu button: its side and its height.
inline constexpr char menuButtonEdgeKey[] = "menu_button_edge_v1";
inline constexpr char menuButtonYKey[] = "menu_button_y_v1";
inline constexpr char edgeLeft[] = "left";
inline constexpr char edgeRight[] = "right";

inline constexpr char themeSystem[] = "system";
inline constexpr char themeLight[] = "light";
inline constexpr char themeDark[] = "dark";
inline constexpr char french[] = "fr";
inline constexpr char english[] = "en";
inline constexpr char currencyFcfa[] = "FCFA";
inline constexpr char currencyUsd[] = "USD";
inline constexpr char currencyEur[] = "EUR";

// Approximate display rates; prices stay in FCFA on the server.
inline constexpr double usdPerFcfa = 0.001639344262295082;    // 1/610
inline constexpr double eurPerFcfa = 0.0015267175572519084;   // 1/655

// Place catalogue
// The copy of the catalogue in both languages, {"fr": [...], "en": [...]}; the older one-language copy
// (an array) is still read when the newer is missing, and dropped once the newer is written.
inline constexpr char offlineCacheKey[] = "offline_destinations_cache_v2";
inline constexpr char offlineCacheV1Key[] = "offline_destinations_cache_v1";
inline constexpr char offlineCacheDateKey[] = "offline_destinations_cache_date_v1";
inline constexpr int recommendationLimit = 10;
// A place without coordinates stands at the centre of Yaoundé.
inline constexpr double defaultLat = 3.848;
inline constexpr double defaultLng = 11.5021;

// Filters sheet: the price range slider and the radius slider
inline constexpr double priceSliderMax = 50000;
inline constexpr double radiusDefaultKm = 5.0;

// Device position
inline constexpr std::chrono::milliseconds positionTimeout = 8s;

// QR scanner: the camera's frames are read one at a time, at most this often
inline constexpr std::chrono::milliseconds qrFrameReadInterval = 200ms;

// Outside services: each limit holds for connecting and again for receiving
inline constexpr std::chrono::milliseconds weatherTimeout = 8s;
inline constexpr std::chrono::milliseconds routingTimeout = 10s;

// Network pictures
inline constexpr int imageCacheCapacity = 150;
inline constexpr int imageAttempts = 3;
inline constexpr std::chrono::milliseconds imageRetryStep = 600ms;   // wait = failed attempts x step
inline constexpr std::chrono::milliseconds imageConnectTimeout = 6s;
inline constexpr std::chrono::milliseconds imageReceiveTimeout = 10s;
inline constexpr char imageProviderId[] = "netcache";

// Place page
inline constexpr int maxExtraPhotos = 4;
inline constexpr std::chrono::milliseconds galleryAutoplayInterval = 4s;
inline constexpr std::chrono::milliseconds galleryResumeDelay = 5s;   // after the last touch
inline constexpr int nearbyLimit = 6;
inline constexpr double nearbyMaxKm = 3.0;
// A photo of a few megabytes on a slow link still goes out; only a stalled upload gives up.
inline constexpr std::chrono::milliseconds photoUploadTimeout = 60s;

// Forms
inline constexpr int minPasswordLength = 6;
inline constexpr int minNameLength = 2;
inline constexpr std::array<const char*, 16> interestKeys{
    "food", "culture", "nature", "history", "art", "shopping", "nightlife", "family",
    "relax", "romance", "photo", "sport", "wildlife", "hiking", "luxury", "events"};

}   // namespace AppConstants
