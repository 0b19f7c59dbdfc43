#pragma once

#include "core/WaitClock.h"
#include "models/Destination.h"
#include "services/WeatherInfo.h"

#include <QCoroTask>
#include <QGeoCoordinate>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The place page's own state: the photos of its gallery and their upload, the weather at the place and
// the user's distance from it. Owned by the page; answers that come after the page closed are dropped.
class DestinationDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Destination destination READ destination WRITE setDestination NOTIFY destinationChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    // Full addresses, ready for NetworkImageSafe.
    Q_PROPERTY(QStringList galleryUrls READ galleryUrls NOTIFY galleryChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged)
    Q_PROPERTY(bool weatherLoading READ weatherLoading NOTIFY weatherChanged)
    Q_PROPERTY(QString weatherIcon READ weatherIcon NOTIFY weatherChanged)
    Q_PROPERTY(QString weatherValue READ weatherValue NOTIFY weatherChanged)
    Q_PROPERTY(QString weatherLabel READ weatherLabel NOTIFY weatherChanged)
    Q_PROPERTY(bool hasDistance READ hasDistance NOTIFY distanceChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY distanceChanged)
    // Null, or {latitude, longitude} for the map.
    Q_PROPERTY(QVariant userPosition READ userPosition NOTIFY distanceChanged)
    // "Fondé en {year}", empty without a year.
    Q_PROPERTY(QString foundedText READ foundedText NOTIFY foundedTextChanged)
    // The place's outside map page when it is a web address; empty otherwise (no button).
    Q_PROPERTY(QString outsideMapUrl READ outsideMapUrl NOTIFY destinationChanged)
    // Where the photo picker opens: the user's Pictures folder, else their home.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)

public:
    explicit DestinationDetailState(QObject* parent = nullptr);

    const Destination& destination() const { return m_destination; }
    // Also takes the place's additional photos as the gallery's start.
    void setDestination(const Destination& destination);
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& languageCode);

    const QStringList& extraPhotos() const { return m_extraPhotos; }
    QStringList galleryPhotos() const;
    QStringList galleryUrls() const;
    bool uploading() const { return m_uploading; }
    bool weatherLoading() const { return m_weatherLoading; }
    QString weatherIcon() const;
    QString weatherValue() const;
    QString weatherLabel() const;
    bool hasDistance() const { return m_distanceKm.has_value(); }
    QString distanceText() const;
    QVariant userPosition() const;
    QString foundedText() const;
    QString outsideMapUrl() const;
    static QUrl picturesFolder();

    // The weather and the position, side by side; once, when the page is first shown.
    Q_INVOKABLE void start();
    QCoro::Task<> loadWeather();
    QCoro::Task<> loadDistance(WaitClock& clock = WaitClock::system());

    // Whether the picker may open: false, with the maximum message, when the place already has its
    // full count of additional photos.
    Q_INVOKABLE bool mayAddPhoto();
    // Sends the picked picture; the gallery takes the backend's new list of additional photos.
    Q_INVOKABLE void uploadPhoto(const QUrl& file);
    QCoro::Task<> uploadPhotoAsync(QUrl file);

Q_SIGNALS:
    void destinationChanged();
    void languageCodeChanged();
    void galleryChanged();
    void uploadingChanged();
    void weatherChanged();
    void distanceChanged();
    void foundedTextChanged();
    // A short message for the bottom of the page.
    void failed(const QString& message);
    // An upload was stored: the new photo is at `page` of the gallery.
    void photoAdded(int page);

private:
    void setUploading(bool uploading);
    void setExtraPhotos(const QStringList& photos);

    Destination m_destination;
    QString m_languageCode = QStringLiteral("fr");
    QStringList m_extraPhotos;
    bool m_uploading = false;
    bool m_weatherLoading = true;
    std::optional<WeatherInfo> m_weather;
    std::optional<double> m_distanceKm;
    std::optional<QGeoCoordinate> m_userPosition;
};
