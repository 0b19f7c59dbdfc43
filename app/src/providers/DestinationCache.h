#pragma once

#include "models/Destination.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The offline copy of the catalogue in the preferences store, in both languages: for each, the places as
// a JSON array (each object with the keys of Destination::fromJson in a fixed order, without
// recommendation reasons), and the local date and time it was written. A copy written by an earlier
// version holds one array in one language; it is read as both until the next copy replaces it.
class DestinationCache
{
public:
    struct Copy
    {
        QList<Destination> french;
        QList<Destination> english;

        // The places in that language ("fr" French, anything else English).
        const QList<Destination>& in(const QString& languageCode) const;
        // The places of the language whose texts match every word of `foldedText` in either language,
        // in the copy's order.
        QList<Destination> matching(const QString& foldedText, const QString& languageCode) const;
    };

    // The stored copy; none when there is none or it cannot be read.
    static std::optional<Copy> read();
    // When the copy was written; none when the date is missing or unreadable.
    static std::optional<QDateTime> readDate();
    // The places of an array text; none when it is not a JSON array of readable places.
    static std::optional<QList<Destination>> decode(const QString& text);
    // {"fr": [...], "en": [...]}; none unless both are arrays of readable places.
    static std::optional<Copy> decodeCopy(const QString& text);

    // Replaces the copy and its date (and drops an older one-language copy); false when the store
    // could not be written.
    static bool write(const Copy& copy, const QDateTime& now);

    static QString encode(const QList<Destination>& places);
    static QString encodeCopy(const Copy& copy);
    // ISO-8601 without zone, with milliseconds: 2025-03-05T14:07:09.042
    static QString formatDate(const QDateTime& dateTime);
    static std::optional<QDateTime> parseDate(const QString& text);
};
