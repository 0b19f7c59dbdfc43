/*
 * Holds the filters sheet's own copy of the price range, the radius, the distance switch and the
 * open-now switch. Each setter clamps or compares first, then emits the one `changed` signal,
 * which QML uses to reread every property. init() loads values from the destinations provider each
 * time the sheet opens, and enableDistanceFilterAsync() must get a position before the distance
 * filter turns on. apply() or reset() then hand the result to the provider's search and emit
 * `done`. Apart from the user location sent once a position is found, the provider hears nothing
 * until apply() or reset().
 */
#include "screens/SearchFiltersState.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "core/PriceFormat.h"
#include "services/LocationService.h"

#include <cmath>

namespace {

// Keeps a price within 0..priceSliderMax and maps NaN to 0 explicitly: -5 gives 0, and anything
// above the top gives the top.
double clampedPrice(double price)
{
    return std::isnan(price) ? 0 : qBound(0.0, price, AppConstants::priceSliderMax);
}

// Rounds to the nearest whole unit, halves away from zero, before grouping digits, so 12000.4 and
// 11999.5 both show the digits of 12000.
QString groupedPrice(double value)
{
    return PriceFormat::groupDigits(std::llround(value));
}

}   // namespace

// The range starts fully open (0 to priceSliderMax) with no radius; the default source calls
// LocationService::getCurrentPosition with its default arguments.
SearchFiltersState::SearchFiltersState(QObject* parent)
    : QObject(parent),
      m_priceEnd(AppConstants::priceSliderMax),
      m_positionSource([] { return LocationService::getCurrentPosition(); })
{
}

void SearchFiltersState::setDestinations(DestinationProvider* destinations)
{
    // The same provider again emits nothing, so QML bindings are not needlessly reevaluated.
    if (m_destinations == destinations)
        return;
    m_destinations = destinations;
    Q_EMIT changed();
}

void SearchFiltersState::setPriceStart(double price)
{
    // Clamped before the comparison: a value outside the range that clamps to the current one
    // emits nothing.
    price = clampedPrice(price);
    if (m_priceStart == price)
        return;
    m_priceStart = price;
    Q_EMIT changed();
}

void SearchFiltersState::setPriceEnd(double price)
{
    price = clampedPrice(price);
    if (m_priceEnd == price)
        return;
    m_priceEnd = price;
    Q_EMIT changed();
}

void SearchFiltersState::setOpenNow(bool openNow)
{
    if (m_openNow == openNow)
        return;
    m_openNow = openNow;
    Q_EMIT changed();
}

QString SearchFiltersState::priceStartValue() const
{
    return groupedPrice(m_priceStart);
}

QString SearchFiltersState::priceEndValue() const
{
    if (m_priceEnd >= AppConstants::priceSliderMax)
        return groupedPrice(AppConstants::priceSliderMax) + QLatin1Char('+');
    return groupedPrice(m_priceEnd);
}

QString SearchFiltersState::priceStartText() const
{
    return FrenchOnlyTexts::filterPrice().arg(priceStartValue());
}

QString SearchFiltersState::priceEndText() const
{
    // Uses the open-ended text with the bare grouped maximum rather than priceEndValue(), which
    // already ends in '+'.
    if (m_priceEnd >= AppConstants::priceSliderMax)
        return FrenchOnlyTexts::filterPriceOpenEnded().arg(groupedPrice(AppConstants::priceSliderMax));
    return FrenchOnlyTexts::filterPrice().arg(priceEndValue());
}

QString SearchFiltersState::distanceText() const
{
    // With no radius the slider shows radiusDefaultKm, the same value enableDistanceFilterAsync
    // sets once a position arrives.
    return LocationService::formatKm(m_maxKm.value_or(AppConstants::radiusDefaultKm));
}

void SearchFiltersState::setPositionSource(PositionSource source)
{
    // enableDistanceFilterAsync copies the source before awaiting, so a replacement here does not
    // affect a lookup already running.
    m_positionSource = std::move(source);
}

void SearchFiltersState::init()
{
    // Defaults are restored first, so a provider reporting no minimum or maximum leaves that end
    // open instead of keeping values from an earlier opening.
    m_priceStart = 0;
    m_priceEnd = AppConstants::priceSliderMax;
    m_maxKm.reset();
    if (m_destinations) {
        if (const auto minPrice = m_destinations->minPrice())
            m_priceStart = clampedPrice(*minPrice);
        if (const auto maxPrice = m_destinations->maxPrice())
            m_priceEnd = clampedPrice(*maxPrice);
        // Takes whatever radius the provider has, possibly none, while the distance switch below
        // still starts off.
        m_maxKm = m_destinations->maxDistanceKm();
    }
    m_distanceEnabled = false;
    // The switch shows the filter the list is under, so reopening the sheet never hides it.
    m_openNow = m_destinations && m_destinations->openNowOnly();
    Q_EMIT changed();
}

void SearchFiltersState::setMaxKm(double km)
{
    // An unset optional never equals km, so the first call always stores and emits.
    if (m_maxKm == km)
        return;
    m_maxKm = km;
    Q_EMIT changed();
}

void SearchFiltersState::enableDistanceFilter()
{
    // Starts the coroutine and drops its task, so QML's call returns without waiting for the
    // position.
    enableDistanceFilterAsync();
}

QCoro::Task<> SearchFiltersState::enableDistanceFilterAsync()
{
    // A request while one is in flight is ignored, so only one position lookup runs at a time.
    if (m_locating)
        co_return;
    // The object may be destroyed while suspended; after resuming, members are touched only if
    // `self` is still set.
    QPointer<SearchFiltersState> self(this);
    m_locating = true;
    Q_EMIT changed();

    // The local copy keeps the callable alive in the coroutine frame even if setPositionSource
    // replaces the member during the await.
    const PositionSource source = m_positionSource;
    const std::optional<QGeoCoordinate> position = co_await source();
    if (!self)
        co_return;
    m_locating = false;
    // Without a position the switch stays off, and positionUnavailable follows the `changed` that
    // cleared `locating`.
    if (!position) {
        m_distanceEnabled = false;
        Q_EMIT changed();
        Q_EMIT positionUnavailable();
        co_return;
    }
    // The location goes to the provider right away, not at apply().
    if (m_destinations)
        m_destinations->setUserLocation(position->latitude(), position->longitude());
    m_distanceEnabled = true;
    // Each successful enable sets the radius to the default, replacing any radius init() took from
    // the provider.
    m_maxKm = AppConstants::radiusDefaultKm;
    Q_EMIT changed();
}

void SearchFiltersState::apply()
{
    if (m_destinations) {
        m_destinations->setOpenNowOnly(m_openNow);
        SearchArgs args;
        // Prices are sent as whole numbers, halves rounded away from zero.
        args.minPrice = int(std::lround(m_priceStart));
        args.maxPrice = int(std::lround(m_priceEnd));
        // A radius is sent only while the switch is on; otherwise the arguments carry
        // resetDistanceFilter instead.
        if (m_distanceEnabled)
            args.maxDistanceKm = m_maxKm;
        args.resetDistanceFilter = !m_distanceEnabled;
        m_destinations->search(std::move(args));
    }
    // Emitted even without a provider, so the sheet still closes.
    Q_EMIT done();
}

void SearchFiltersState::reset()
{
    // Local state returns to its defaults and `changed` fires before the provider is told.
    m_priceStart = 0;
    m_priceEnd = AppConstants::priceSliderMax;
    m_maxKm.reset();
    m_distanceEnabled = false;
    m_openNow = false;
    Q_EMIT changed();
    if (m_destinations) {
        m_destinations->setOpenNowOnly(false);
        SearchArgs args;
        // Unlike apply(), no price bounds are sent, only both reset flags.
        args.resetPriceFilter = true;
        args.resetDistanceFilter = true;
        m_destinations->search(std::move(args));
    }
    Q_EMIT done();
}
