/*
 * Times DestinationProvider's search against a cached copy written in this process. writeCopy
 * builds `count` places by cycling through the seed catalogue and stores them with
 * DestinationCache::write. run then repeats each fixed query bench::searchRuns times and records,
 * per query, the median time in milliseconds and the number of destinations from the last search.
 * writeCopy has to come first, and the backend must be unreachable: run stops with an error as
 * soon as the provider reports that it is not offline.
 */
#include "OfflineSearchBench.h"

#include "BenchSettings.h"
#include "models/Destination.h"
#include "providers/DestinationCache.h"
#include "providers/DestinationProvider.h"
#include "providers/SearchArgs.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <vector>

namespace {

// One benchmarked search; the label is the text shown in the report and in the error message.
struct Query
{
    const char* label;
    SearchArgs args;
};

// Sets resetPriceFilter so that no price bounds carried by the provider narrow the text search.
SearchArgs text(const char* q)
{
    SearchArgs args;
    args.q = QString::fromUtf8(q);
    args.resetPriceFilter = true;
    return args;
}

// Built on the empty text query, so only the category narrows the result.
SearchArgs category(const char* name)
{
    SearchArgs args = text("");
    args.category = QString::fromUtf8(name);
    return args;
}

// Sets only the query and the bounds, without resetPriceFilter, so the price range is the only
// filter applied.
SearchArgs prices(int min, int max)
{
    SearchArgs args;
    args.q = QString();
    args.minPrice = min;
    args.maxPrice = max;
    return args;
}

const Query queries[] = {
    {"q=musée", text("musée")},
    {"q=yaound (prefix of many)", text("yaound")},
    {"q=marché central (two words)", text("marché central")},
    {"category=restaurant", category("restaurant")},
    {"price 1000-5000 FCFA", prices(1000, 5000)},
    {"whole catalogue", text("")},
};

// Takes the values by copy, so sorting leaves the caller's vector as it was; for an even count it
// is the upper of the two middle values: 20 runs give index 10, the 11th smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

std::optional<QString> OfflineSearchBench::writeCopy(const QString& seedFile, int count)
{
    QFile file(seedFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + seedFile;
    const QJsonArray seed = QJsonDocument::fromJson(file.readAll()).array();
    if (seed.isEmpty())
        return QStringLiteral("no places in ") + seedFile;

    QList<Destination> places;
    places.reserve(count);
    // Any exception raised while reading a seed place ends the whole copy with the "unreadable
    // place" text.
    try {
        for (int i = 0; i < count; ++i) {
            // i modulo the seed size cycles through the catalogue. With a 400-place seed and i =
            // 1234, this is seed place 34, its id gets "-1234" and its name gets " 4" (1234 / 400
            // = 3, plus 1), so every id stays unique.
            Destination place = Destination::fromJson(seed.at(i % seed.size()).toObject());
            place.id += QLatin1Char('-') + QString::number(i);
            place.name += QLatin1Char(' ') + QString::number(i / seed.size() + 1);
            places.append(place);
        }
    } catch (...) {
        return QStringLiteral("unreadable place in ") + seedFile;
    }
    if (!DestinationCache::write(places, QDateTime::currentDateTime()))
        return QStringLiteral("the offline copy could not be written");
    return std::nullopt;
}

std::optional<QString> OfflineSearchBench::run(QList<Figure>& figures)
{
    DestinationProvider provider;
    for (const Query& query : queries) {
        std::vector<double> times;
        for (int run = 0; run < bench::searchRuns; ++run) {
            QElapsedTimer clock;
            clock.start();
            // waitFor blocks until the coroutine finishes, so each time covers the whole search,
            // including the refused attempt to reach the backend.
            QCoro::waitFor(provider.search(query.args));
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            // Checked after every run, not once per query, so a single answer that did not come
            // from the offline copy invalidates the figures.
            if (!provider.isOffline())
                return QStringLiteral("the search for %1 did not answer from the offline copy")
                    .arg(QString::fromUtf8(query.label));
        }
        // The match count comes from the last run; all runs use the same arguments against the
        // same copy.
        figures.append({QString::fromUtf8(query.label), provider.destinations().size(), median(times)});
    }
    return std::nullopt;
}
