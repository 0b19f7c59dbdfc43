/*
 * Holds the place page's state and runs its background jobs. setDestination() seeds the additional
 * photos from the place. galleryPhotos() combines them with the main image, and galleryUrls()
 * resolves them for display. start() launches loadWeather() and loadDistance() side by side, and
 * uploadPhotoAsync() posts a picked file and replaces the additional photos with the backend's
 * list. Each coroutine holds a QPointer to this object and drops its result if the object was
 * destroyed meanwhile; displayed texts are built on each read from the current language code.
 */
#include "screens/DestinationDetailState.h"

#include "core/ApiClient.h"
#include "core/ApiConstants.h"
#include "core/ApiError.h"
#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "core/NotifyingAssign.h"
#include "screens/GalleryPhotos.h"
#include "screens/WeatherTile.h"
#include "services/LocationService.h"
#include "services/PhotoUploadForm.h"
#include "services/WeatherService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

QString photosPath(const QString& id)
{
    // The id is percent-encoded so that it stays a single path segment whatever characters it
    // holds.
    return QStringLiteral("/destinations/%1/photos").arg(QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

// The backend's list of additional photos; none when the answer does not read as one.
std::optional<QStringList> photosOf(const QJsonValue& body)
{
    const QJsonValue images = body.toObject().value(QLatin1String("images"));
    // A missing or null images key reads as an empty list. A body that is not an object, or an
    // images value that is not an array, gives none.
    if (!body.isObject() || (!images.isUndefined() && !images.isNull() && !images.isArray()))
        return std::nullopt;
    QStringList photos;
    for (const QJsonValue& image : images.toArray()) {
        // One bad entry spoils the whole list: {"images": ["a.jpg", 3]} gives none rather than
        // ["a.jpg"].
        if (!image.isString())
            return std::nullopt;
        photos.append(image.toString());
    }
    return photos;
}

// The backend's own words when it refused with a `detail`, else the upload's failure text.
QString uploadFailureText(const std::exception_ptr& failure, const AppStrings& strings)
{
    // A null exception means the request answered but its body was unreadable, so the generic text
    // applies.
    if (!failure)
        return strings.placePhotoUploadFailed();
    try {
        // The exception is rethrown only to inspect its type.
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        const QJsonValue detail = error.body().toObject().value(QLatin1String("detail"));
        // An empty or non-string detail, a body that is not an object, or any other exception type
        // falls back to the generic text.
        if (error.body().isObject() && detail.isString() && !detail.toString().isEmpty())
            return detail.toString();
    } catch (...) {
    }
    return strings.placePhotoUploadFailed();
}

}   // namespace

DestinationDetailState::DestinationDetailState(QObject* parent) : QObject(parent) {}

void DestinationDetailState::setDestination(const Destination& destination)
{
    // Without this check, setting an equal destination would also throw away photos uploaded in
    // this page.
    if (m_destination == destination)
        return;
    m_destination = destination;
    // A new destination replaces any photos uploaded here with the destination's own list.
    m_extraPhotos = destination.images;
    Q_EMIT destinationChanged();
    Q_EMIT galleryChanged();
    Q_EMIT foundedTextChanged();
}

void DestinationDetailState::setLanguageCode(const QString& languageCode)
{
    // The weather, distance and founded texts are all built from the language, so each of their
    // signals fires after a real change.
    if (!assignAndNotify(this, m_languageCode, languageCode, &DestinationDetailState::languageCodeChanged))
        return;
    Q_EMIT weatherChanged();
    Q_EMIT distanceChanged();
    Q_EMIT foundedTextChanged();
}

QStringList DestinationDetailState::galleryPhotos() const
{
    return ::galleryPhotos(m_destination.image, m_extraPhotos);
}

QStringList DestinationDetailState::galleryUrls() const
{
    QStringList urls;
    for (const QString& photo : galleryPhotos())
        urls.append(ApiConstants::resolveImageUrl(photo));
    return urls;
}

QString DestinationDetailState::weatherIcon() const
{
    const AppStrings strings(m_languageCode);
    // The loading tile is used until loadWeather() has answered, even if the answer turns out
    // empty; after that, WeatherTile::of receives the optional as it is.
    return (m_weatherLoading ? WeatherTile::loading(strings) : WeatherTile::of(m_weather, strings)).iconName;
}

QString DestinationDetailState::weatherValue() const
{
    const AppStrings strings(m_languageCode);
    return (m_weatherLoading ? WeatherTile::loading(strings) : WeatherTile::of(m_weather, strings)).value;
}

QString DestinationDetailState::weatherLabel() const
{
    const AppStrings strings(m_languageCode);
    return (m_weatherLoading ? WeatherTile::loading(strings) : WeatherTile::of(m_weather, strings)).label;
}

QString DestinationDetailState::distanceText() const
{
    // Empty until a position has been obtained; hasDistance reports the same condition to QML.
    if (!m_distanceKm)
        return {};
    return AppStrings(m_languageCode).placeDistanceFromYou().arg(LocationService::formatKm(*m_distanceKm));
}

QVariant DestinationDetailState::userPosition() const
{
    if (!m_userPosition)
        return {};
    return QVariantMap{{QStringLiteral("latitude"), m_userPosition->latitude()},
                       {QStringLiteral("longitude"), m_userPosition->longitude()}};
}

QString DestinationDetailState::foundedText() const
{
    if (!m_destination.foundedYear)
        return {};
    return AppStrings(m_languageCode).placeFoundedIn().arg(*m_destination.foundedYear);
}

QString DestinationDetailState::outsideMapUrl() const
{
    // The address comes from the catalogue and goes to the desktop's URL handler: only a web page may
    // open that way, never a local file or a program's own scheme.
    const QUrl url(m_destination.mapsUrl.value_or(QString()), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // StrictMode makes a malformed address invalid instead of repairing it. The scheme test
    // ignores case, and an address with no host is refused as well.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url.toString();
}

void DestinationDetailState::start()
{
    // Both coroutines start at once, and start() returns without waiting for either of them.
    loadWeather();
    loadDistance();
}

QCoro::Task<> DestinationDetailState::loadWeather()
{
    QPointer<DestinationDetailState> self(this);
    const std::optional<WeatherInfo> weather =
        co_await WeatherService::fetchCurrent(m_destination.lat, m_destination.lng);
    if (!self)
        co_return;
    m_weather = weather;
    // Cleared even when the service found nothing, so the tile stops showing its loading state.
    m_weatherLoading = false;
    Q_EMIT weatherChanged();
}

QCoro::Task<> DestinationDetailState::loadDistance(WaitClock& clock)
{
    QPointer<DestinationDetailState> self(this);
    const std::optional<QGeoCoordinate> position = co_await LocationService::getCurrentPosition(clock);
    // Without a position the distance simply stays empty, and no error is shown.
    if (!self || !position)
        co_return;
    m_distanceKm = LocationService::haversineKm(position->latitude(), position->longitude(), m_destination.lat,
                                                m_destination.lng);
    m_userPosition = position;
    Q_EMIT distanceChanged();
}

bool DestinationDetailState::mayAddPhoto()
{
    // Only the additional photos are counted; the main image is not included.
    if (m_extraPhotos.size() < AppConstants::maxExtraPhotos)
        return true;
    Q_EMIT failed(AppStrings(m_languageCode).placeMaxPhotos());
    return false;
}

QUrl DestinationDetailState::picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the platform reports no Pictures folder or the path is
    // not a directory.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QUrl::fromLocalFile(pictures);
    return QUrl::fromLocalFile(QDir::homePath());
}

void DestinationDetailState::uploadPhoto(const QUrl& file)
{
    uploadPhotoAsync(file);
}

QCoro::Task<> DestinationDetailState::uploadPhotoAsync(QUrl file)
{
    // Also here, not only before the picker: a second upload may have filled the place meanwhile.
    if (m_uploading || !mayAddPhoto() || !file.isLocalFile())
        co_return;
    QPointer<DestinationDetailState> self(this);
    // Set before the first await, so a second call that arrives meanwhile is turned away by the
    // uploading check above.
    setUploading(true);

    QFile picked(file.toLocalFile());
    // A file that cannot be opened ends the upload without any failed() message.
    if (!picked.open(QIODevice::ReadOnly)) {
        setUploading(false);
        co_return;
    }
    const QByteArray bytes = picked.readAll();
    // The file is closed before the request. Its name is still taken from picked below, through
    // QFileInfo.
    picked.close();

    std::optional<QStringList> photos;
    std::exception_ptr failure;
    try {
        const ApiResponse answer = co_await ApiClient::instance().postMultipart(
            photosPath(m_destination.id), PhotoUploadForm::make(QFileInfo(picked).fileName(), bytes),
            {.receiveTimeout = AppConstants::photoUploadTimeout,
             .sendTimeout = AppConstants::photoUploadTimeout,
             .languageCode = std::nullopt});
        photos = photosOf(answer.body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (photos) {
        // Compares the gallery before and after to find the first photo that was not shown before.
        // Example: before [main, a] and after [main, a, b] gives photoAdded(2); if nothing is new,
        // no page is reported.
        const QStringList before = galleryPhotos();
        setExtraPhotos(*photos);
        const QStringList after = galleryPhotos();
        for (qsizetype page = 0; page < after.size(); ++page) {
            if (!before.contains(after[page])) {
                Q_EMIT photoAdded(int(page));
                break;
            }
        }
    } else
        Q_EMIT failed(uploadFailureText(failure, AppStrings(m_languageCode)));
    // Cleared after both success and failure; when the object was destroyed, the coroutine has
    // already returned above.
    setUploading(false);
}

void DestinationDetailState::setUploading(bool uploading)
{
    assignAndNotify(this, m_uploading, uploading, &DestinationDetailState::uploadingChanged);
}

void DestinationDetailState::setExtraPhotos(const QStringList& photos)
{
    assignAndNotify(this, m_extraPhotos, photos, &DestinationDetailState::galleryChanged);
}
