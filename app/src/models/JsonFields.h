#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Typed reads of JSON members for the models' fromJson. Each throws ParseError when the member has the
// wrong type (or, for required members, is missing).
namespace JsonFields {

QJsonObject requireObject(const QJsonValue& value, const char* what);
QString requiredString(const QJsonObject& object, const char* key);
// Absent or null gives none.
std::optional<QString> optionalString(const QJsonObject& object, const char* key);
// Absent or null gives an empty list; every element must be a string.
QStringList stringList(const QJsonObject& object, const char* key);

}   // namespace JsonFields
