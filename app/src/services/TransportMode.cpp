/*
 * Keeps each kind of travel's names in one table row: the key QML uses, the OSRM profile and
 * service words of the request path, the AppStrings getter of its label and its icon name. Every
 * lookup by mode indexes the table by the enum's value, while fromKey scans the rows for a
 * matching key.
 */
#include "services/TransportMode.h"

#include "core/AppStrings.h"

#include <array>

namespace {

struct ModeRow
{
    TransportMode mode;
    const char* key;
    // The routing server runs one OSRM service per kind of travel under /routed-{service}; the profile
    // word names the travel as OSRM's own profiles do.
    const char* profile;
    const char* service;
    QString (AppStrings::*label)() const;
    const char* icon;
};

// Car is the only mode whose two words differ, giving /routed-car/route/v1/driving/...; walk gives
// /routed-foot/route/v1/foot/...
constexpr std::array modeRows{
    ModeRow{TransportMode::Walk, "walk", "foot", "foot", &AppStrings::modeWalk, "directions_walk"},
    ModeRow{TransportMode::Bike, "bike", "bike", "bike", &AppStrings::modeBike, "directions_bike"},
    ModeRow{TransportMode::Car, "car", "driving", "car", &AppStrings::modeCar, "directions_car"},
};

// Indexes by the enum's integer value, so modeRows must list the modes in the enum's order (Walk
// 0, Bike 1, Car 2).
const ModeRow& rowOf(TransportMode mode)
{
    return modeRows[std::size_t(mode)];
}

}   // namespace

namespace TransportModes {

QList<TransportMode> all()
{
    QList<TransportMode> modes;
    for (const ModeRow& row : modeRows)
        modes.append(row.mode);
    return modes;
}

QString key(TransportMode mode)
{
    return QString::fromLatin1(rowOf(mode).key);
}

std::optional<TransportMode> fromKey(const QString& key)
{
    for (const ModeRow& row : modeRows)
        if (key == QLatin1String(row.key))
            return row.mode;
    // The comparison is exact, so an unknown or differently cased key such as "Car" gives none.
    return std::nullopt;
}

QString profileWord(TransportMode mode)
{
    return QString::fromLatin1(rowOf(mode).profile);
}

QString serviceWord(TransportMode mode)
{
    return QString::fromLatin1(rowOf(mode).service);
}

QString label(TransportMode mode, const AppStrings& strings)
{
    return (strings.*rowOf(mode).label)();
}

QString icon(TransportMode mode)
{
    return QString::fromLatin1(rowOf(mode).icon);
}

}   // namespace TransportModes
