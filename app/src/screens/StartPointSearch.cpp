/*
 * Searches for places to start directions from through its own GET /destinations request, keeping
 * at most maxResults of them and exposing them to QML as plain maps. search() starts
 * searchAsync(), which numbers each search. A result is applied only if it belongs to the latest
 * search and the object still exists. When the backend cannot be reached, the offline copy is
 * searched instead.
 */
#include "screens/StartPointSearch.h"

#include "core/ApiClient.h"
#include "core/ApiError.h"
#include "core/NotifyingAssign.h"
#include "core/TextFold.h"
#include "providers/CatalogueAnswers.h"
#include "providers/DestinationCache.h"

#include <QPointer>
#include <QVariantMap>

StartPointSearch::StartPointSearch(QObject* parent) : QObject(parent)
{
}

QVariantList StartPointSearch::results() const
{
    QVariantList results;
    for (const Destination& place : m_places) {
        results.append(QVariantMap{{QStringLiteral("id"), place.id},
                                   {QStringLiteral("name"), place.name},
                                   {QStringLiteral("quartier"), place.quartier},
                                   {QStringLiteral("latitude"), place.lat},
                                   {QStringLiteral("longitude"), place.lng}});
    }
    return results;
}

void StartPointSearch::search(const QString& text)
{
    searchAsync(text);
}

QCoro::Task<> StartPointSearch::searchAsync(QString text)
{
    QPointer<StartPointSearch> self(this);
    // Each search takes a new ticket, so a slower earlier answer finds m_lastSearch has moved on
    // and is dropped, leaving `loading` to the latest search to clear.
    const quint64 ticket = ++m_lastSearch;
    setLoading(true);

    std::optional<QList<Destination>> places;
    std::exception_ptr failure;
    try {
        QUrlQuery query;
        // Blank or whitespace-only text sends no `q` parameter; otherwise the trimmed text is
        // sent.
        if (!text.trimmed().isEmpty())
            CatalogueAnswers::addParameter(query, "q", text.trimmed());
        const ApiResponse response = co_await ApiClient::instance().get(QStringLiteral("/destinations"), query);
        places = CatalogueAnswers::placesOf(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || ticket != m_lastSearch)
        co_return;
    if (!places && ApiError::isUnreachable(failure))
        places = searchOfflineCopy(text);
    // A refusal or an unreadable answer keeps the list shown before.
    if (places) {
        // Keeps the first maxResults places, so 35 matches show as 20.
        m_places = places->mid(0, maxResults);
        Q_EMIT resultsChanged();
    }
    setLoading(false);
}

QList<Destination> StartPointSearch::searchOfflineCopy(const QString& text)
{
    const std::optional<DestinationCache::Copy> cached = DestinationCache::read();
    // With no stored copy the result is an empty list, which still replaces the shown results.
    return cached ? cached->matching(TextFold::fold(text), ApiClient::instance().languageCode()) : QList<Destination>{};
}

void StartPointSearch::setLoading(bool loading)
{
    assignAndNotify(this, m_loading, loading, &StartPointSearch::loadingChanged);
}
