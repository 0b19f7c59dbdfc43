#pragma once

#include "models/Destination.h"
#include "providers/DestinationProvider.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The city map: every place of the catalogue's list as a marker, narrowed by a category chosen on this
// screen only (the catalogue's own category is neither read nor changed). The markers follow the
// catalogue, so a search finished elsewhere shows here at once.
class ExploreMapState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(DestinationProvider* destinations READ destinations WRITE setDestinations NOTIFY destinationsChanged)
    // The colour of a place whose category is not in the table: the theme's primary colour.
    Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackColorChanged)
    Q_PROPERTY(QString category READ categoryForQml NOTIFY categoryChanged)   // empty: every category
    // The map view's stops, in the order of the places: {latitude, longitude, label, color}.
    Q_PROPERTY(QVariantList stops READ stops NOTIFY stopsChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    // The catalogue's list is narrowed by a search text, a category or price and distance filters: the
    // map shows fewer places than the city has, and says so (narrowingText).
    Q_PROPERTY(bool narrowed READ narrowed NOTIFY narrowedChanged)

public:
    explicit ExploreMapState(QObject* parent = nullptr);

    DestinationProvider* destinations() const { return m_destinations; }
    void setDestinations(DestinationProvider* destinations);
    QColor fallbackColor() const { return m_fallbackColor; }
    void setFallbackColor(const QColor& color);
    std::optional<QString> category() const { return m_category; }
    const QVariantList& stops() const { return m_stops; }
    // The catalogue is loading and has nothing to show yet.
    bool waiting() const { return m_waiting; }

    bool narrowed() const { return m_narrowed; }

    // Runs a search with no arguments when the catalogue is empty and none is running.
    Q_INVOKABLE void start();
    // "Filtré par : « musée » · Musées" in the language; empty when nothing narrows the catalogue.
    Q_INVOKABLE QString narrowingText(const QString& languageCode) const;
    // Runs the catalogue's search without its text, category, price and distance filters.
    Q_INVOKABLE void showEverything();
    // "" chooses every category; the key already chosen goes back to every category.
    Q_INVOKABLE void chooseCategory(const QString& key);
    // The place of a stop; an empty record outside the list.
    Q_INVOKABLE Destination placeAt(int index) const;

    // A name longer than 14 user-perceived characters becomes its first 13 and "…".
    static QString markerLabel(const QString& name);
    // "#rrggbb": the category's map colour, or `fallback` for a key not in the table.
    static QString markerColor(const QString& category, const QColor& fallback);
    // The places of `category` (every place when none), in their order.
    static QList<Destination> placesOf(const QList<Destination>& places, const std::optional<QString>& category);
    static QVariantMap stopOf(const Destination& place, const QColor& fallback);

Q_SIGNALS:
    void destinationsChanged();
    void fallbackColorChanged();
    void categoryChanged();
    void stopsChanged();
    void waitingChanged();
    void narrowedChanged();

private:
    QString categoryForQml() const { return m_category.value_or(QString()); }
    void refresh();
    void updateNarrowed();

    QPointer<DestinationProvider> m_destinations;
    QColor m_fallbackColor;
    std::optional<QString> m_category;
    QList<Destination> m_places;
    QVariantList m_stops;
    bool m_waiting = false;
    bool m_narrowed = false;
};
