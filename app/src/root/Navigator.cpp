#include "root/Navigator.h"

#include "providers/DestinationProvider.h"

Navigator::Navigator(DestinationProvider* destinations, QObject* parent)
    : QObject(parent), m_destinations(destinations)
{
}

void Navigator::openPlace(const QString& id)
{
    showPlace(id, false);
}

void Navigator::replaceTopWithPlace(const QString& id)
{
    showPlace(id, true);
}

QCoro::Task<> Navigator::showPlace(QString id, bool replaceTop)
{
    if (id.isEmpty() || !m_destinations)
        co_return;
    QPointer<Navigator> self(this);
    // A place the store holds comes back at once; only another one waits for the backend.
    const std::optional<Destination> place = co_await m_destinations->fetchById(id);
    if (!self || !place)
        co_return;
    Q_EMIT placeRequested(id, replaceTop);
}
