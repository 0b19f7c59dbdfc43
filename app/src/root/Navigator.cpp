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
    const bool held = m_destinations->byId(id).has_value();
    if (!held) {
        const bool known = (co_await m_destinations->fetchById(id)).has_value();
        if (!self || !known)
            co_return;
    }
    Q_EMIT placeRequested(id, replaceTop);
}
