#pragma once

#include "models/Destination.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The offline copy of the catalogue in the preferences store: the places as a JSON array (each object
// with the keys of Destination::fromJson in a fixed order, without recommendation reasons) and the local
// date and time it was written.
class DestinationCache
{
public:
    // The stored array text; none when there is no copy.
    static std::optional<QString> readText();
    // When the copy was written; none when the date is missing or unreadable.
    static std::optional<QDateTime> readDate();
    // The places of an array text; none when it is not a JSON array of readable places.
    static std::optional<QList<Destination>> decode(const QString& text);

    // Replaces the copy and its date; false when the store could not be written.
    static bool write(const QList<Destination>& places, const QDateTime& now);

    static QString encode(const QList<Destination>& places);
    // ISO-8601 without zone, with milliseconds: 2025-03-05T14:07:09.042
    static QString formatDate(const QDateTime& dateTime);
    static std::optional<QDateTime> parseDate(const QString& text);
};
