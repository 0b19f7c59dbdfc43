#pragma once

#include "models/Destination.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A list of places as QML shows it: one row per place, a role per field a card reads and `destination`
// for the whole record. replace() changes only the rows that differ, so a view keeps its scroll
// position and the delegates of the rows that stayed.
class DestinationListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DestinationListModel is owned by a store")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DestinationRole = Qt::UserRole + 1,
        IdRole,   // "placeId": QML reserves "id"
        NameRole,
        QuartierRole,
        CategoryRole,
        DescriptionRole,
        TagsRole,
        ImageUrlRole,
        AvgPriceFcfaRole,
        BestTimeRole,
        ReasonsRole,
    };

    explicit DestinationListModel(QObject* parent = nullptr);

    const QList<Destination>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    // The place of a row; an empty record outside the list.
    Q_INVOKABLE Destination at(int row) const;

    // Rows whose id and record are unchanged stay; a row whose id stays but whose record changed is
    // updated in place; the rest are removed or inserted where they stand. When the places kept from
    // the old list change order, or none is kept, the whole list is replaced (a reset).
    void replace(const QList<Destination>& places);
    void clear() { replace({}); }
    // The rows of this place (by id) take its new record, keeping their reasons; no row is added.
    void update(const Destination& place);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    bool canChangeByRows(const QList<Destination>& places) const;
    void removeRowsMissingFrom(const QList<Destination>& places);
    void insertAndUpdateRows(const QList<Destination>& places);
    void reset(const QList<Destination>& places);

    QList<Destination> m_items;
};
