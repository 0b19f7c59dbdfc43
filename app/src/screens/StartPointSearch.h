#pragma once

#include "models/Destination.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The places a person may start directions from when the device gives no position: a search of the
// catalogue through its own request, never the catalogue store's search (which would narrow the explore
// tab and the city map); the offline copy when the backend cannot be reached. Only the latest search
// counts.
class StartPointSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // {id, name, quartier, latitude, longitude}, at most `maxResults`, best match first.
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    static constexpr int maxResults = 20;

    explicit StartPointSearch(QObject* parent = nullptr);

    QVariantList results() const;
    const QList<Destination>& places() const { return m_places; }
    bool loading() const { return m_loading; }

    Q_INVOKABLE void search(const QString& text);
    QCoro::Task<> searchAsync(QString text);

Q_SIGNALS:
    void resultsChanged();
    void loadingChanged();

private:
    static QList<Destination> searchOfflineCopy(const QString& text);
    void setLoading(bool loading);

    QList<Destination> m_places;
    bool m_loading = false;
    quint64 m_lastSearch = 0;
};
