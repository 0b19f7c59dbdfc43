/*
 * Converts the signed-in user between the backend's JSON members, whose keys are snake_case
 * ("full_name"), and the User struct.
 */
#include "models/User.h"

#include "models/JsonFields.h"

#include <QJsonArray>

User User::fromJson(const QJsonObject& json)
{
    // This is aggregate initialisation, so the values must follow the member order of User: id,
    // fullName, email, preferences, avatar.
    return User{
        JsonFields::requiredString(json, "id"),
        JsonFields::requiredString(json, "full_name"),
        JsonFields::requiredString(json, "email"),
        JsonFields::stringList(json, "preferences"),
        JsonFields::optionalString(json, "avatar"),
    };
}

QJsonObject User::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("email"), email},
        {QStringLiteral("preferences"), QJsonArray::fromStringList(preferences)},
        {QStringLiteral("avatar"), avatar ? QJsonValue(*avatar) : QJsonValue(QJsonValue::Null)},
    };
}
