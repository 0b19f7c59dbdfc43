#pragma once

#include "models/FavoriteChange.h"
#include "models/User.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// What the device keeps of a session beside its token, so that a start without the backend still knows
// who is signed in: the user's record, the favourite ids, and the favourite changes the backend has not
// heard of yet (they belong to this user only). One JSON file in the app's data folder, readable by its
// owner only and replaced whole, so a crash leaves the old record or the new one, never half of each.
struct SessionRecord
{
    User user;
    QStringList favoriteIds;
    QList<FavoriteChange> pendingFavorites;

    QJsonObject toJson() const;
    // Throws ParseError when a member is missing or has the wrong type.
    static SessionRecord fromJson(const QJsonObject& json);

    // None when there is no record, or it cannot be read or parsed (a damaged file counts as absent).
    static std::optional<SessionRecord> read();
    // False when the file could not be written; the previous record then stays as it was.
    static bool write(const SessionRecord& record);
    static void remove();
    static QString filePath();

    bool operator==(const SessionRecord&) const = default;
};
