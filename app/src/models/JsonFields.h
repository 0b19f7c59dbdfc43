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
// Absent or null gives `fallback`.
QString stringOr(const QJsonObject& object, const char* key, const QString& fallback);
// Absent or null gives an empty list; every element must be a string.
QStringList stringList(const QJsonObject& object, const char* key);
// A number (integer or real); absent or null gives `fallback`.
double numberOr(const QJsonObject& object, const char* key, double fallback);
// A number truncated toward zero; it must fit an int. Absent or null gives `fallback` (or none).
int truncatedIntOr(const QJsonObject& object, const char* key, int fallback);
std::optional<int> optionalTruncatedInt(const QJsonObject& object, const char* key);
// Checks the type of a member the model does not keep: absent, null or a number.
void requireNumberIfPresent(const QJsonObject& object, const char* key);

}   // namespace JsonFields
