#pragma once

#include "models/Destination.h"
#include "models/DestinationListModel.h"
#include "providers/DestinationCache.h"
#include "providers/SearchArgs.h"
#include "providers/UserScopedStore.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrlQuery>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <optional>

class AppStrings;

// The place catalogue: every place it has been given, kept once by id (the current search's, the
// recommendations, and the places other screens looked up or handed over), the lists of the current
// search and filters and of the personal recommendations, the search parameters, and an offline copy of
// the unfiltered catalogue that stands in when the backend cannot be reached. Searches may overlap: the last one started decides the list, and `loading` stays
// true until it ends. The three lists are models changed by rows; every other property announces its
// own changes.
class DestinationProvider : public QObject, public UserScopedStore
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DestinationProvider is owned by App")

    Q_PROPERTY(DestinationListModel* destinations READ destinationsModel CONSTANT)
    Q_PROPERTY(DestinationListModel* visibleDestinations READ visibleDestinationsModel CONSTANT)
    Q_PROPERTY(DestinationListModel* recommendations READ recommendationsModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadingRecommendations READ loadingRecommendations NOTIFY loadingRecommendationsChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    // The last recommendations load could not reach the backend: those shown are the ones kept before.
    Q_PROPERTY(bool recommendationsOffline READ recommendationsOffline NOTIFY recommendationsOfflineChanged)
    Q_PROPERTY(QDateTime offlineCacheDate READ offlineCacheDateForQml NOTIFY offlineCacheDateChanged)
    Q_PROPERTY(QString q READ q NOTIFY qChanged)
    Q_PROPERTY(QString category READ categoryForQml NOTIFY categoryChanged)   // empty: none
    Q_PROPERTY(QVariant minPrice READ minPriceForQml NOTIFY minPriceChanged)   // undefined: none
    Q_PROPERTY(QVariant maxPrice READ maxPriceForQml NOTIFY maxPriceChanged)
    Q_PROPERTY(QVariant maxDistanceKm READ maxDistanceKmForQml NOTIFY maxDistanceKmChanged)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY filtersActiveChanged)
    Q_PROPERTY(bool openNowOnly READ openNowOnly WRITE setOpenNowOnly NOTIFY openNowOnlyChanged)

public:
    explicit DestinationProvider(QObject* parent = nullptr);

    const QList<Destination>& destinations() const { return m_destinations->items(); }
    // `destinations`, less the places estimated closed when the list or the switch last changed.
    const QList<Destination>& visibleDestinations() const { return m_visible->items(); }
    const QList<Destination>& recommendations() const { return m_recommendations->items(); }
    DestinationListModel* destinationsModel() const { return m_destinations; }
    DestinationListModel* visibleDestinationsModel() const { return m_visible; }
    DestinationListModel* recommendationsModel() const { return m_recommendations; }
    bool loading() const { return m_loading; }
    bool loadingRecommendations() const { return m_loadingRecommendations; }
    bool hasError() const { return bool(m_error); }
    std::exception_ptr error() const { return m_error; }
    bool isOffline() const { return m_isOffline; }
    bool recommendationsOffline() const { return m_recommendationsOffline; }
    std::optional<QDateTime> offlineCacheDate() const { return m_offlineCacheDate; }
    QString q() const { return m_q; }
    std::optional<QString> category() const { return m_category; }
    std::optional<int> minPrice() const { return m_minPrice; }
    std::optional<int> maxPrice() const { return m_maxPrice; }
    std::optional<double> maxDistanceKm() const { return m_maxDistanceKm; }
    bool filtersActive() const;
    bool openNowOnly() const { return m_openNowOnly; }
    void setOpenNowOnly(bool openNowOnly);

    // Never throws: a failure is kept in `error` unless the offline copy stood in.
    QCoro::Task<> search(SearchArgs args);
    // The arguments that run the current search again: its text and category (the store keeps its
    // prices and radius).
    SearchArgs sameSearch() const
    {
        SearchArgs args;
        args.q = m_q;
        args.category = m_category;
        return args;
    }
    QCoro::Task<> loadRecommendationsAsync();
    // Any place the store holds, whichever list brought it; never asks the backend.
    std::optional<Destination> byId(const QString& id) const;
    // byId, else the backend; none on any failure. A fetched place is kept (not added to a list).
    QCoro::Task<std::optional<Destination>> fetchById(QString id);
    // Keeps these places (less their recommendation reasons) as the copies every page shows; tells
    // placeChanged for each one that differs from the copy held.
    void keep(const QList<Destination>& places);
    // Reads the place again from the backend (its data or photos changed elsewhere), updates it in every
    // list that shows it and tells placeChanged.
    QCoro::Task<> refreshPlace(QString id);
    std::optional<QString> errorMessage(const AppStrings& strings) const;
    // Back to the state of a fresh start, for the next user: no places, no recommendations, no search
    // parameters or position, no error; answers still on their way are dropped. The offline copy stays.
    void clear();

    // The whole catalogue (no text, no filters) and the recommendations; each falls back to the offline
    // copy or what it kept when the backend cannot be reached.
    void startSession(bool confirmed) override;
    void endSession() override { clear(); }
    // The current search and the recommendations, side by side.
    QCoro::Task<> reload() override;
    bool showsDeviceCopy() const override { return m_isOffline || m_recommendationsOffline; }
    void watchDeviceCopy(QObject* context, std::function<void()> changed) override;

    Q_INVOKABLE void search(const QVariantMap& args);
    // The place held under `id`, undefined when the store has none.
    Q_INVOKABLE QVariant place(const QString& id) const;
    Q_INVOKABLE void refresh(const QString& id);
    Q_INVOKABLE void loadRecommendations();
    // Kept for the next search with a radius; no change notification.
    Q_INVOKABLE void setUserLocation(double lat, double lng);
    Q_INVOKABLE QString errorText(const QString& languageCode) const;
    Q_INVOKABLE QString offlineBannerText(const QString& languageCode) const;

    // The clock of the open-now estimate; the local time by default.
    void setClock(std::function<QDateTime()> clock);

Q_SIGNALS:
    void loadingChanged();
    // The copy held under `id` changed.
    void placeChanged(const QString& id);
    void loadingRecommendationsChanged();
    void errorChanged();
    void isOfflineChanged();
    void recommendationsOfflineChanged();
    void offlineCacheDateChanged();
    void qChanged();
    void categoryChanged();
    void minPriceChanged();
    void maxPriceChanged();
    void maxDistanceKmChanged();
    void filtersActiveChanged();
    void openNowOnlyChanged();

private:
    QDateTime offlineCacheDateForQml() const { return m_offlineCacheDate.value_or(QDateTime()); }
    QString categoryForQml() const { return m_category.value_or(QString()); }
    QVariant minPriceForQml() const;
    QVariant maxPriceForQml() const;
    QVariant maxDistanceKmForQml() const;

    void applyArguments(const SearchArgs& args);
    void setPlaces(const QList<Destination>& places);
    void updateVisible();
    void setLoading(bool loading);
    void setError(std::exception_ptr error);
    void setOffline(bool offline);
    void setOfflineCacheDate(const std::optional<QDateTime>& date);
    QUrlQuery searchQuery() const;
    bool isUnfilteredCatalogue() const;
    bool searchOffline();
    std::optional<DestinationCache::Copy> readCache();
    // The place as the backend answers it now; nothing when it is unknown, unreachable or unreadable.
    static QCoro::Task<std::optional<Destination>> fetchFromBackend(QString id);
    QCoro::Task<> keepCopy(QList<Destination> places, QUrlQuery query, QString language);

    QHash<QString, Destination> m_places;   // every place given to the store, by id
    DestinationListModel* m_destinations;
    DestinationListModel* m_visible;
    DestinationListModel* m_recommendations;
    bool m_loading = false;
    quint64 m_lastSearch = 0;   // the number of the last search started; older answers are dropped
    bool m_loadingRecommendations = false;
    quint64 m_lastRecommendations = 0;
    std::exception_ptr m_error;
    QString m_q;
    std::optional<QString> m_category;
    std::optional<int> m_minPrice;
    std::optional<int> m_maxPrice;
    std::optional<double> m_maxDistanceKm;
    std::optional<double> m_userLat;
    std::optional<double> m_userLng;
    bool m_isOffline = false;
    bool m_recommendationsOffline = false;
    std::optional<QDateTime> m_offlineCacheDate;
    bool m_openNowOnly = false;
    std::function<QDateTime()> m_clock;
};
