/*
 * Saves and loads the signed-in user's record on the device: the user, their favourite ids and the
 * favourite toggles still queued, as one compact JSON object in the generic data folder. read()
 * yields nothing when the file cannot be opened, is not a JSON object or fails to parse, so a
 * damaged record acts like none. write() replaces the whole file at once through QSaveFile and
 * reports any failure as false.
 */
#include "providers/SessionRecord.h"

#include "core/AppConstants.h"
#include "models/JsonFields.h"
#include "models/ParseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QJsonArray changesToJson(const QList<FavoriteChange>& changes)
{
    QJsonArray array;
    for (const FavoriteChange& change : changes)
        array.append(QJsonObject{{QStringLiteral("id"), change.id}, {QStringLiteral("favorite"), change.favorite}});
    return array;
}

QList<FavoriteChange> changesFromJson(const QJsonObject& json)
{
    const QJsonValue value = json.value(QLatin1String("pending_favorites"));
    // A record without this member, or holding null, reads as an empty queue, so such a record
    // still loads.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ParseError("\"pending_favorites\" is not a list");
    QList<FavoriteChange> changes;
    for (const QJsonValue element : value.toArray()) {
        // Each element must be an object with a string id and a boolean favorite; one bad element
        // throws, and read() then drops the whole record.
        const QJsonObject change = JsonFields::requireObject(element, "pending_favorites");
        const QJsonValue favorite = change.value(QLatin1String("favorite"));
        if (!favorite.isBool())
            throw ParseError("\"favorite\" is not true or false");
        changes.append(FavoriteChange{JsonFields::requiredString(change, "id"), favorite.toBool()});
    }
    return changes;
}

}   // namespace

QJsonObject SessionRecord::toJson() const
{
    return QJsonObject{
        {QStringLiteral("user"), user.toJson()},
        {QStringLiteral("favorite_ids"), QJsonArray::fromStringList(favoriteIds)},
        {QStringLiteral("pending_favorites"), changesToJson(pendingFavorites)},
    };
}

SessionRecord SessionRecord::fromJson(const QJsonObject& json)
{
    return SessionRecord{
        User::fromJson(JsonFields::requireObject(json.value(QLatin1String("user")), "user")),
        JsonFields::stringList(json, "favorite_ids"),
        changesFromJson(json),
    };
}

QString SessionRecord::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + QLatin1String(AppConstants::sessionRecordFile);
}

std::optional<SessionRecord> SessionRecord::read()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    try {
        return fromJson(document.object());
    } catch (const ParseError&) {
        return std::nullopt;
    }
}

bool SessionRecord::write(const SessionRecord& record)
{
    const QString path = filePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // Owner execute stays so the owner can still reach the files inside the folder.
    QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner);

    QSaveFile file(path);
    // Narrowed before the first byte is written: the record names the user and their e-mail address.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly))
        return false;
    const QByteArray bytes = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    // QSaveFile writes to a temporary file and replaces the old record only on commit, so a short
    // write leaves the previous record in place.
    return file.write(bytes) == bytes.size() && file.commit();
}

void SessionRecord::remove()
{
    QFile::remove(filePath());
}
