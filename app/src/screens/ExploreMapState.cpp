/*
 * Builds the city map's markers from a DestinationProvider's list. setDestinations ties the list
 * model's change signals and the provider's loading signal to refresh(), which keeps the places of
 * the screen's own category, rebuilds the stops and the matching m_places for placeAt, and updates
 * waiting. The provider's search-argument signals drive updateNarrowed instead. Changes go through
 * assignAndNotify, whose result decides here whether refresh runs again.
 */
#include "screens/ExploreMapState.h"

#include "core/AppStrings.h"
#include "core/NotifyingAssign.h"
#include "models/CategoryTable.h"

#include <QTextBoundaryFinder>

namespace {

// A name of up to 14 characters shows whole; a longer one shows 13 and the ellipsis, so at most 14
// either way.
constexpr int longestFullLabel = 14;
constexpr int shortenedLabelLength = 13;

// Where each user-perceived character ends, so that an accent or an emoji sequence is never cut in two.
QList<qsizetype> characterEnds(const QString& text)
{
    QList<qsizetype> ends;
    // toNextBoundary returns -1 past the end, so each appended position ends one character; an
    // empty text gives an empty list.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

}   // namespace

ExploreMapState::ExploreMapState(QObject* parent) : QObject(parent)
{
}

void ExploreMapState::setDestinations(DestinationProvider* destinations)
{
    // Setting the same provider again keeps its connections and emits nothing.
    if (m_destinations == destinations)
        return;
    if (m_destinations) {
        // Both the old provider's and its model's connections are dropped, so the old list no
        // longer refreshes this map.
        disconnect(m_destinations, nullptr, this, nullptr);
        disconnect(m_destinations->destinationsModel(), nullptr, this, nullptr);
    }
    m_destinations = destinations;
    if (destinations) {
        DestinationListModel* model = destinations->destinationsModel();
        connect(model, &QAbstractItemModel::modelReset, this, &ExploreMapState::refresh);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ExploreMapState::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ExploreMapState::refresh);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ExploreMapState::refresh);
        connect(model, &QAbstractItemModel::dataChanged, this, &ExploreMapState::refresh);
        connect(destinations, &DestinationProvider::loadingChanged, this, &ExploreMapState::refresh);
        // These change only the search arguments; the new list itself arrives through the model's
        // signals above.
        for (auto changed : {&DestinationProvider::qChanged, &DestinationProvider::categoryChanged,
                             &DestinationProvider::minPriceChanged, &DestinationProvider::maxPriceChanged,
                             &DestinationProvider::maxDistanceKmChanged})
            connect(destinations, changed, this, &ExploreMapState::updateNarrowed);
    }
    Q_EMIT destinationsChanged();
    // Also runs with no provider, which empties the stops and clears waiting and narrowed.
    refresh();
    updateNarrowed();
}

namespace {

// The open-now switch is left out: the map shows closed places too.
bool priceOrDistanceFiltered(const DestinationProvider& destinations)
{
    // A filter counts as soon as its value converts to true.
    return destinations.minPrice() || destinations.maxPrice() || destinations.maxDistanceKm();
}

}   // namespace

void ExploreMapState::updateNarrowed()
{
    // The search text is trimmed, so a text of spaces alone does not count as narrowing.
    const bool narrowed = m_destinations
                          && (!m_destinations->q().trimmed().isEmpty() || m_destinations->category()
                              || priceOrDistanceFiltered(*m_destinations));
    assignAndNotify(this, m_narrowed, narrowed, &ExploreMapState::narrowedChanged);
}

QString ExploreMapState::narrowingText(const QString& languageCode) const
{
    if (!m_narrowed)
        return {};
    const AppStrings strings(languageCode);
    QStringList parts;
    // The category's label comes first, then one title for all price and distance filters; the
    // search text is passed on its own.
    if (const std::optional<QString> category = m_destinations->category())
        parts.append(CategoryTable::label(*category, languageCode));
    if (priceOrDistanceFiltered(*m_destinations))
        parts.append(strings.filtersTitle());
    return strings.mapNarrowedBy(m_destinations->q().trimmed(), parts);
}

void ExploreMapState::showEverything()
{
    if (!m_destinations)
        return;
    SearchArgs everything;
    // The text is set empty and the price and distance filters are reset.
    everything.q = QString();
    everything.resetPriceFilter = true;
    everything.resetDistanceFilter = true;
    m_destinations->search(everything);
}

void ExploreMapState::setFallbackColor(const QColor& color)
{
    // The stops carry the colour, so they are rebuilt only when it changed.
    if (assignAndNotify(this, m_fallbackColor, color, &ExploreMapState::fallbackColorChanged))
        refresh();
}

void ExploreMapState::start()
{
    // Only with an empty list and no search running, so coming back to the map does not search
    // again.
    if (m_destinations && m_destinations->destinations().isEmpty() && !m_destinations->loading())
        m_destinations->search(SearchArgs{});
}

void ExploreMapState::chooseCategory(const QString& key)
{
    std::optional<QString> category;
    // Choosing the key already chosen, or "", leaves no category: choosing "museum" twice shows
    // every place again.
    if (!key.isEmpty() && key != m_category)
        category = key;
    if (assignAndNotify(this, m_category, category, &ExploreMapState::categoryChanged))
        refresh();
}

Destination ExploreMapState::placeAt(int index) const
{
    // An index outside the list gives a default-constructed Destination.
    return index >= 0 && index < m_places.size() ? m_places.at(index) : Destination{};
}

QString ExploreMapState::markerLabel(const QString& name)
{
    const QList<qsizetype> ends = characterEnds(name);
    // ends.size() counts user-perceived characters, not UTF-16 units, so a name made of accents or
    // emoji is measured as it looks.
    if (ends.size() <= longestFullLabel)
        return name;
    // ends.at(12) is where the 13th character ends: a 20-character name keeps its first 13, then
    // "…".
    return name.left(ends.at(shortenedLabelLength - 1)) + QStringLiteral("…");
}

QString ExploreMapState::markerColor(const QString& category, const QColor& fallback)
{
    const QString color = CategoryTable::color(category);
    // HexRgb gives "#rrggbb", dropping any alpha of the fallback.
    return color.isEmpty() ? fallback.name(QColor::HexRgb) : color;
}

QList<Destination> ExploreMapState::placesOf(const QList<Destination>& places, const std::optional<QString>& category)
{
    if (!category)
        return places;
    QList<Destination> kept;
    for (const Destination& place : places) {
        if (place.category == *category)
            kept.append(place);
    }
    return kept;
}

QVariantMap ExploreMapState::stopOf(const Destination& place, const QColor& fallback)
{
    return {{QStringLiteral("latitude"), place.lat},
            {QStringLiteral("longitude"), place.lng},
            {QStringLiteral("label"), markerLabel(place.name)},
            {QStringLiteral("color"), markerColor(place.category, fallback)}};
}

void ExploreMapState::refresh()
{
    const QList<Destination> all = m_destinations ? m_destinations->destinations() : QList<Destination>();
    // Waiting only while loading with nothing listed; a search that runs over shown results keeps
    // the old markers instead.
    assignAndNotify(this, m_waiting, m_destinations && m_destinations->loading() && all.isEmpty(),
                    &ExploreMapState::waitingChanged);

    QList<Destination> places = placesOf(all, m_category);
    QVariantList stops;
    stops.reserve(places.size());
    for (const Destination& place : places)
        stops.append(stopOf(place, m_fallbackColor));
    // m_places and the stops hold the same places in the same order, so placeAt(i) is the place of
    // stop i.
    m_places = std::move(places);
    assignAndNotify(this, m_stops, std::move(stops), &ExploreMapState::stopsChanged);
}
