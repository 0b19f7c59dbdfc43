#include "models/JsonFields.h"

#include "models/ParseError.h"

#include <QJsonArray>

#include <string>

namespace JsonFields {

namespace {

[[noreturn]] void fail(const char* key, const char* expected)
{
    throw ParseError(std::string("\"") + key + "\" is not " + expected);
}

}   // namespace

QJsonObject requireObject(const QJsonValue& value, const char* what)
{
    if (!value.isObject())
        fail(what, "an object");
    return value.toObject();
}

QString requiredString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        fail(key, "a string");
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(key, "a string");
    return value.toString();
}

QStringList stringList(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        fail(key, "a list");
    QStringList list;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isString())
            fail(key, "a list of strings");
        list.append(element.toString());
    }
    return list;
}

}   // namespace JsonFields
