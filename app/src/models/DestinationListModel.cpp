#include "models/DestinationListModel.h"

#include <QSet>

namespace {

QStringList idsOf(const QList<Destination>& places)
{
    QStringList ids;
    ids.reserve(places.size());
    for (const Destination& place : places)
        ids.append(place.id);
    return ids;
}

// The ids of `places` that `kept` holds too, in the order of `places`.
QStringList idsKeptIn(const QList<Destination>& places, const QSet<QString>& kept)
{
    QStringList ids;
    for (const Destination& place : places) {
        if (kept.contains(place.id))
            ids.append(place.id);
    }
    return ids;
}

bool hasRepeatedIds(const QStringList& ids)
{
    return QSet<QString>(ids.begin(), ids.end()).size() != ids.size();
}

}   // namespace

DestinationListModel::DestinationListModel(QObject* parent) : QAbstractListModel(parent)
{
}

Destination DestinationListModel::at(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : Destination();
}

void DestinationListModel::replace(const QList<Destination>& places)
{
    if (places == m_items)
        return;
    const int before = count();
    if (canChangeByRows(places)) {
        removeRowsMissingFrom(places);
        insertAndUpdateRows(places);
    } else {
        reset(places);
    }
    if (count() != before)
        Q_EMIT countChanged();
}

// Rows can follow the change when ids are unique on both sides and the places both lists hold keep
// their order; a list that shares no place with the old one (and is not empty on either side) is a
// new list.
bool DestinationListModel::canChangeByRows(const QList<Destination>& places) const
{
    const QStringList oldIds = idsOf(m_items);
    const QStringList newIds = idsOf(places);
    if (hasRepeatedIds(oldIds) || hasRepeatedIds(newIds))
        return false;
    if (m_items.isEmpty() || places.isEmpty())
        return true;
    const QSet<QString> oldSet(oldIds.begin(), oldIds.end());
    const QSet<QString> newSet(newIds.begin(), newIds.end());
    const QStringList keptInOldOrder = idsKeptIn(m_items, newSet);
    return !keptInOldOrder.isEmpty() && keptInOldOrder == idsKeptIn(places, oldSet);
}

// From the end, so that the rows still to visit keep their numbers; each run of rows goes at once.
void DestinationListModel::removeRowsMissingFrom(const QList<Destination>& places)
{
    const QStringList newIds = idsOf(places);
    const QSet<QString> kept(newIds.begin(), newIds.end());
    int row = count() - 1;
    while (row >= 0) {
        if (kept.contains(m_items.at(row).id)) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && !kept.contains(m_items.at(row).id))
            --row;
        const int first = row + 1;
        beginRemoveRows(QModelIndex(), first, last);
        m_items.remove(first, last - first + 1);
        endRemoveRows();
    }
}

// The rows left are the kept places in their new order: walking the new list, a place either is the
// row already standing at its position or starts a run of places to insert there.
void DestinationListModel::insertAndUpdateRows(const QList<Destination>& places)
{
    int row = 0;
    while (row < places.size()) {
        if (row < m_items.size() && m_items.at(row).id == places.at(row).id) {
            if (m_items.at(row) != places.at(row)) {
                m_items[row] = places.at(row);
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            ++row;
            continue;
        }
        int end = row;
        while (end < places.size() && (row >= m_items.size() || places.at(end).id != m_items.at(row).id))
            ++end;
        beginInsertRows(QModelIndex(), row, end - 1);
        for (int i = row; i < end; ++i)
            m_items.insert(i, places.at(i));
        endInsertRows();
        row = end;
    }
}

void DestinationListModel::reset(const QList<Destination>& places)
{
    beginResetModel();
    m_items = places;
    endResetModel();
}

int DestinationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DestinationListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Destination& place = m_items.at(index.row());
    switch (role) {
    case DestinationRole: return QVariant::fromValue(place);
    case IdRole: return place.id;
    case NameRole: return place.name;
    case QuartierRole: return place.quartier;
    case CategoryRole: return place.category;
    case DescriptionRole: return place.description;
    case TagsRole: return place.tags;
    case ImageUrlRole: return place.imageUrl();
    case AvgPriceFcfaRole: return place.avgPriceFcfa;
    case BestTimeRole: return place.bestTime;
    case ReasonsRole: return place.reasons;
    default: return {};
    }
}

QHash<int, QByteArray> DestinationListModel::roleNames() const
{
    return {
        {DestinationRole, "destination"},
        {IdRole, "placeId"},
        {NameRole, "name"},
        {QuartierRole, "quartier"},
        {CategoryRole, "category"},
        {DescriptionRole, "description"},
        {TagsRole, "tags"},
        {ImageUrlRole, "imageUrl"},
        {AvgPriceFcfaRole, "avgPriceFcfa"},
        {BestTimeRole, "bestTime"},
        {ReasonsRole, "reasons"},
    };
}

void DestinationListModel::update(const Destination& place)
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items[row].id != place.id)
            continue;
        // Why a place is recommended belongs to the row of the recommendations, not to the place.
        Destination updated = place;
        updated.reasons = m_items[row].reasons;
        if (m_items[row] == updated)
            continue;
        m_items[row] = std::move(updated);
        const QModelIndex changed = index(int(row));
        Q_EMIT dataChanged(changed, changed);
    }
}
