/*
 * Holds the catalogue state the UI shows: the full list, the subset that passes the open-now
 * switch, the recommendations, and an id-keyed store of every place seen. search and
 * loadRecommendationsAsync each fetch under an increasing ticket, so an answer is applied only if
 * no newer call started meanwhile. A search that gets no usable answer falls back to the device
 * copy from DestinationCache, and an unfiltered one that succeeds rewrites that copy in both
 * languages. Filters are kept in members set by applyArguments and turned into parameters by
 * searchQuery; offline the same filters apply except the radius. clear resets all of it and makes
 * answers still in flight drop themselves.
 */
#include "providers/DestinationProvider.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "core/DecimalText.h"
#include "core/LanguageCode.h"
#include "core/NotifyingAssign.h"
#include "core/TextFold.h"
#include "models/JsonFields.h"
#include "providers/CatalogueAnswers.h"
#include "providers/DestinationCache.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace {

using CatalogueAnswers::addParameter;
using CatalogueAnswers::placesOf;

QUrlQuery recommendationsQuery()
{
    QUrlQuery query;
    // Asks for at most AppConstants::recommendationLimit places.
    addParameter(query, "limit", QString::number(AppConstants::recommendationLimit));
    return query;
}

// An id is one path segment, whatever characters it holds.
QString destinationPath(const QString& id)
{
    // toPercentEncoding also encodes "/", so an id "a/b" becomes "a%2Fb" instead of adding a path
    // level.
    return QStringLiteral("/destinations/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

}   // namespace

DestinationProvider::DestinationProvider(QObject* parent)
    : QObject(parent),
      m_destinations(new DestinationListModel(this)),
      m_visible(new DestinationListModel(this)),
      m_recommendations(new DestinationListModel(this)),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

void DestinationProvider::setPlaces(const QList<Destination>& places)
{
    // Every place is recorded by id, and changed ones announced, before the full list is replaced;
    // the visible subset is then rebuilt from the new list.
    keep(places);
    m_destinations->replace(places);
    updateVisible();
}

// The open-now estimate is taken when the list or the switch changes, so that the rows a person sees
// do not come and go with the clock.
void DestinationProvider::updateVisible()
{
    if (!m_openNowOnly) {
        m_visible->replace(destinations());
        return;
    }
    // One reading of the clock serves every place, so all are judged against the same instant.
    const QDateTime now = m_clock();
    QList<Destination> open;
    for (const Destination& place : destinations()) {
        if (place.isLikelyOpenNow(now))
            open.append(place);
    }
    m_visible->replace(open);
}

void DestinationProvider::setLoading(bool loading)
{
    assignAndNotify(this, m_loading, loading, &DestinationProvider::loadingChanged);
}

void DestinationProvider::setError(std::exception_ptr error)
{
    assignAndNotify(this, m_error, std::move(error), &DestinationProvider::errorChanged);
}

void DestinationProvider::setOffline(bool offline)
{
    assignAndNotify(this, m_isOffline, offline, &DestinationProvider::isOfflineChanged);
}

void DestinationProvider::setOfflineCacheDate(const std::optional<QDateTime>& date)
{
    assignAndNotify(this, m_offlineCacheDate, date, &DestinationProvider::offlineCacheDateChanged);
}

bool DestinationProvider::filtersActive() const
{
    return m_minPrice || m_maxPrice || m_maxDistanceKm || m_openNowOnly;
}

void DestinationProvider::setOpenNowOnly(bool openNowOnly)
{
    const bool wasActive = filtersActive();
    // assignAndNotify returns false for an unchanged value; then nothing is rebuilt and no signal
    // fires.
    if (!assignAndNotify(this, m_openNowOnly, openNowOnly, &DestinationProvider::openNowOnlyChanged))
        return;
    updateVisible();
    // Fires only when the overall state flips, e.g. turning the switch on while no price or radius
    // is set.
    if (filtersActive() != wasActive)
        Q_EMIT filtersActiveChanged();
}

void DestinationProvider::search(const QVariantMap& args)
{
    // The task is not awaited; the search goes on by itself and reports through the properties.
    search(SearchArgs::fromVariantMap(args));
}

QCoro::Task<> DestinationProvider::search(SearchArgs args)
{
    QPointer<DestinationProvider> self(this);
    // Each search takes a new ticket; an answer arriving after a newer search, or after clear,
    // finds a different m_lastSearch and is dropped.
    const quint64 ticket = ++m_lastSearch;
    setLoading(true);
    setError(nullptr);
    // Arguments are merged into the current filters before the query is built, so the query
    // carries the filters already set as well as those passed.
    applyArguments(args);

    const QUrlQuery query = searchQuery();
    // The language is taken before the await, so the copy is filed under the language the request
    // was made in.
    const QString language = ApiClient::instance().languageCode();
    std::optional<QList<Destination>> places;
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/destinations"), query);
        places = placesOf(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    // self is null when the provider was destroyed during the await.
    if (!self || ticket != m_lastSearch)
        co_return;

    // Decided now, from this search's filters, before keepCopy suspends and a later search can
    // change them.
    const bool keepsCopy = places && isUnfilteredCatalogue();
    if (places) {
        setPlaces(*places);
        setOffline(false);
    } else if (!searchOffline()) {
        setError(failure);
    }
    setLoading(false);
    if (keepsCopy)
        co_await keepCopy(*places, query, language);
}

// The copy holds both languages, so that an offline search finds a place by its words in either: the
// catalogue just read, and the same in the other language, asked for now. Best effort: without the
// other language, the copy keeps the one it had (or this one) for it.
QCoro::Task<> DestinationProvider::keepCopy(QList<Destination> places, QUrlQuery query, QString language)
{
    QPointer<DestinationProvider> self(this);
    const bool french = LanguageCode::isFrench(language);
    const QString otherLanguage = QString::fromLatin1(french ? AppConstants::english : AppConstants::french);
    // Built before the co_await: a temporary inside it is destroyed twice by this compiler.
    ApiClient::RequestOptions options;
    // Only the language differs from the request just answered; the query is the same.
    options.languageCode = otherLanguage;
    std::optional<QList<Destination>> other;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/destinations"), query, options);
        other = placesOf(response.body);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!other) {
        const std::optional<DestinationCache::Copy> kept = DestinationCache::read();
        // Fallback order: the other language of the stored copy, else the list just read. E.g. an
        // English search whose French request fails, with no stored copy, writes the English list
        // as both.
        other = kept ? kept->in(otherLanguage) : places;
    }
    // Copy lists French first, so the two lists are placed according to the language just read.
    DestinationCache::Copy copy = french ? DestinationCache::Copy{places, *other} : DestinationCache::Copy{*other, places};
    DestinationCache::write(copy, QDateTime::currentDateTime());
}

void DestinationProvider::applyArguments(const SearchArgs& args)
{
    const bool wasActive = filtersActive();
    // An absent q keeps the current text, while category is always replaced, so an absent category
    // clears it.
    if (args.q)
        assignAndNotify(this, m_q, *args.q, &DestinationProvider::qChanged);
    assignAndNotify(this, m_category, args.category, &DestinationProvider::categoryChanged);
    // A reset wins over any prices passed in the same call.
    if (args.resetPriceFilter) {
        assignAndNotify(this, m_minPrice, std::optional<int>(), &DestinationProvider::minPriceChanged);
        assignAndNotify(this, m_maxPrice, std::optional<int>(), &DestinationProvider::maxPriceChanged);
    } else {
        // An absent bound leaves the current one in place; one bound alone can be cleared only
        // through the reset, which clears both.
        if (args.minPrice)
            assignAndNotify(this, m_minPrice, args.minPrice, &DestinationProvider::minPriceChanged);
        if (args.maxPrice)
            assignAndNotify(this, m_maxPrice, args.maxPrice, &DestinationProvider::maxPriceChanged);
    }
    if (args.resetDistanceFilter)
        assignAndNotify(this, m_maxDistanceKm, std::optional<double>(), &DestinationProvider::maxDistanceKmChanged);
    else if (args.maxDistanceKm)
        assignAndNotify(this, m_maxDistanceKm, args.maxDistanceKm, &DestinationProvider::maxDistanceKmChanged);
    if (filtersActive() != wasActive)
        Q_EMIT filtersActiveChanged();
}

QUrlQuery DestinationProvider::searchQuery() const
{
    QUrlQuery query;
    if (!m_q.isEmpty())
        addParameter(query, "q", m_q);
    if (m_category)
        addParameter(query, "category", *m_category);
    if (m_minPrice)
        addParameter(query, "min_price", QString::number(*m_minPrice));
    if (m_maxPrice)
        addParameter(query, "max_price", QString::number(*m_maxPrice));
    // The radius is sent only with a known location; without one it stays set, and counts in
    // filtersActive, but is not sent.
    if (m_maxDistanceKm && m_userLat && m_userLng) {
        addParameter(query, "user_lat", DecimalText::shortest(*m_userLat));
        addParameter(query, "user_lng", DecimalText::shortest(*m_userLng));
        addParameter(query, "max_distance_km", DecimalText::shortest(*m_maxDistanceKm));
    }
    return query;
}

// The radius takes no part: a nearby subset replaces the copy too.
bool DestinationProvider::isUnfilteredCatalogue() const
{
    // Only such an answer holds the whole catalogue the copy stands for.
    return m_q.isEmpty() && !m_category && !m_minPrice && !m_maxPrice;
}

// The copy filtered by text, category and price; the radius is not applied offline.
bool DestinationProvider::searchOffline()
{
    // readCache also refreshes the date shown in the offline banner.
    const std::optional<DestinationCache::Copy> cached = readCache();
    if (!cached)
        return false;
    QList<Destination> places;
    // The query is folded like the place texts in matchesText and matched in either language;
    // category and price are then checked on the shown form.
    for (const Destination& place : cached->matching(TextFold::fold(m_q), ApiClient::instance().languageCode())) {
        if (m_category && place.category != *m_category)
            continue;
        if (m_minPrice && place.avgPriceFcfa < *m_minPrice)
            continue;
        if (m_maxPrice && place.avgPriceFcfa > *m_maxPrice)
            continue;
        places.append(place);
    }
    setPlaces(places);
    setOffline(true);
    // True means the list now shows the copy, even when no place matched.
    return true;
}

std::optional<DestinationCache::Copy> DestinationProvider::readCache()
{
    std::optional<DestinationCache::Copy> copy = DestinationCache::read();
    // Without a copy the date is left as it was.
    if (copy)
        setOfflineCacheDate(DestinationCache::readDate());
    return copy;
}

void DestinationProvider::loadRecommendations()
{
    loadRecommendationsAsync();
}

QCoro::Task<> DestinationProvider::loadRecommendationsAsync()
{
    QPointer<DestinationProvider> self(this);
    // A ticket separate from the searches, so a search never makes recommendations drop their
    // answer.
    const quint64 ticket = ++m_lastRecommendations;
    assignAndNotify(this, m_loadingRecommendations, true, &DestinationProvider::loadingRecommendationsChanged);

    const QUrlQuery query = recommendationsQuery();
    std::optional<QList<Destination>> places;
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/recommendations"), query);
        places = placesOf(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || ticket != m_lastRecommendations)
        co_return;

    // A failure shares the search's error, so the explore tab shows it too until the next search; but a
    // backend out of reach is no fault of the places: the explore tab keeps its offline copy, and the
    // recommendations tab says it shows what it kept.
    const bool unreachable = !places && ApiError::isUnreachable(failure);
    if (places) {
        // The store gets the places without their reasons, while the recommendation rows keep
        // them.
        keep(*places);
        m_recommendations->replace(*places);
    } else if (!unreachable) {
        setError(failure);
    }
    // Set on every completion, so a later success clears the offline mark.
    assignAndNotify(this, m_recommendationsOffline, unreachable, &DestinationProvider::recommendationsOfflineChanged);
    assignAndNotify(this, m_loadingRecommendations, false, &DestinationProvider::loadingRecommendationsChanged);
}

std::optional<Destination> DestinationProvider::byId(const QString& id) const
{
    // Only places brought in by a list, a fetch or a refresh are found; clear empties the store.
    const auto held = m_places.constFind(id);
    if (held == m_places.cend())
        return std::nullopt;
    return *held;
}

QVariant DestinationProvider::place(const QString& id) const
{
    const std::optional<Destination> held = byId(id);
    // An invalid QVariant tells QML there is no such place.
    return held ? QVariant::fromValue(*held) : QVariant();
}

void DestinationProvider::keep(const QList<Destination>& places)
{
    // Taken by value, so clearing the reasons leaves the caller's list untouched.
    for (Destination place : places) {
        // The reasons of a recommendation belong to that list's row, not to the place.
        place.reasons.clear();
        auto held = m_places.find(place.id);
        if (held == m_places.end()) {
            m_places.insert(place.id, std::move(place));
            continue;
        }
        // An equal place emits nothing, so reloading the same data raises no placeChanged.
        if (*held == place)
            continue;
        *held = std::move(place);
        Q_EMIT placeChanged(held->id);
    }
}

QCoro::Task<std::optional<Destination>> DestinationProvider::fetchById(QString id)
{
    std::optional<Destination> place = byId(id);
    // A stored place is returned at once, without a request.
    if (place)
        co_return place;
    QPointer<DestinationProvider> self(this);
    std::optional<Destination> fetched = co_await fetchFromBackend(id);
    // The store is updated only while the provider exists; the fetched place is returned either
    // way.
    if (self && fetched)
        keep({*fetched});
    co_return fetched;
}

void DestinationProvider::refresh(const QString& id)
{
    refreshPlace(id);
}

QCoro::Task<std::optional<Destination>> DestinationProvider::fetchFromBackend(QString id)
{
    std::optional<Destination> place;
    try {
        const ApiResponse response = co_await ApiClient::instance().get(destinationPath(id));
        // Any exception, from the request or from reading the answer, ends in an empty result.
        place = Destination::fromJson(JsonFields::requireObject(response.body, "answer"));
    } catch (...) {
        // Unknown, unreachable or unreadable: no place.
    }
    co_return place;
}

QCoro::Task<> DestinationProvider::refreshPlace(QString id)
{
    QPointer<DestinationProvider> self(this);
    const std::optional<Destination> place = co_await fetchFromBackend(id);
    // Without an answer the next search or reload shows it.
    if (!self || !place)
        co_return;
    // The place goes into both lists, the visible subset is rebuilt from the full list, and the
    // store is updated last.
    m_destinations->update(*place);
    m_recommendations->update(*place);
    updateVisible();
    keep({*place});
}

std::optional<QString> DestinationProvider::errorMessage(const AppStrings& strings) const
{
    if (!m_error)
        return std::nullopt;
    // The text comes from ApiClient, which turns the stored exception into a message.
    return ApiClient::errorMessage(m_error, strings);
}

void DestinationProvider::setUserLocation(double lat, double lng)
{
    // Only stored; the next search sends it, and nothing is fetched now.
    m_userLat = lat;
    m_userLng = lng;
}

QString DestinationProvider::errorText(const QString& languageCode) const
{
    // With no error, QML gets an empty string.
    return errorMessage(AppStrings(languageCode)).value_or(QString());
}

QString DestinationProvider::offlineBannerText(const QString& languageCode) const
{
    const AppStrings strings(languageCode);
    // Without a known date the banner shows no date.
    if (!m_offlineCacheDate)
        return strings.offlineMode();
    const QDate date = m_offlineCacheDate->date();
    // Only the day and month are shown.
    return strings.offlineModeSince(date.day(), date.month());
}

void DestinationProvider::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    // The visible list is rebuilt at once against the new clock.
    updateVisible();
}

void DestinationProvider::clear()
{
    // Bumping both tickets makes any answer still in flight drop itself on arrival.
    ++m_lastSearch;
    ++m_lastRecommendations;
    m_userLat.reset();
    m_userLng.reset();
    SearchArgs noFilters;
    // An empty q, not an absent one, so the text is cleared; the two resets clear prices and
    // radius.
    noFilters.q = QString();
    noFilters.resetPriceFilter = true;
    noFilters.resetDistanceFilter = true;
    applyArguments(noFilters);
    setOpenNowOnly(false);
    setPlaces({});
    m_recommendations->clear();
    // Cleared after setPlaces, since keep only adds or replaces places and never removes one.
    m_places.clear();
    setOffline(false);
    assignAndNotify(this, m_recommendationsOffline, false, &DestinationProvider::recommendationsOfflineChanged);
    setOfflineCacheDate(std::nullopt);
    setError(nullptr);
    setLoading(false);
    assignAndNotify(this, m_loadingRecommendations, false, &DestinationProvider::loadingRecommendationsChanged);
}

QVariant DestinationProvider::minPriceForQml() const
{
    // An absent bound reaches QML as an invalid QVariant.
    return m_minPrice ? QVariant(*m_minPrice) : QVariant();
}

QVariant DestinationProvider::maxPriceForQml() const
{
    return m_maxPrice ? QVariant(*m_maxPrice) : QVariant();
}

QVariant DestinationProvider::maxDistanceKmForQml() const
{
    return m_maxDistanceKm ? QVariant(*m_maxDistanceKm) : QVariant();
}

void DestinationProvider::startSession(bool)
{
    // Clears the text only; no reset is asked, so price and radius filters stay as they are.
    SearchArgs everything;
    everything.q = QString();
    search(everything);
    loadRecommendations();
}

QCoro::Task<> DestinationProvider::reload()
{
    // Both tasks start before either is awaited, so the two requests are in flight together.
    QCoro::Task<> places = search(sameSearch());
    QCoro::Task<> recommendations = loadRecommendationsAsync();
    co_await std::move(places);
    co_await std::move(recommendations);
}

void DestinationProvider::watchDeviceCopy(QObject* context, std::function<void()> changed)
{
    // Both offline flags call the same function, and the connections end when context is
    // destroyed.
    connect(this, &DestinationProvider::isOfflineChanged, context, changed);
    connect(this, &DestinationProvider::recommendationsOfflineChanged, context, std::move(changed));
}
