/*
 * Implements typed reads of JSON members. Each read throws ParseError with a message naming the
 * key and the expected type. Absent and null count as missing everywhere except requiredString and
 * requireObject, which accept only the exact type. Every number read goes through optionalNumber,
 * and the integer reads add truncation and an int range check on top of it.
 */
#include "models/JsonFields.h"

#include "models/ParseError.h"

#include <QJsonArray>

#include <cmath>
#include <limits>
#include <string>

namespace JsonFields {

namespace {

// Produces messages such as "lat" is not a number. Because the function is [[noreturn]], callers
// need no return after calling it.
[[noreturn]] void fail(const char* key, const char* expected)
{
    throw ParseError(std::string("\"") + key + "\" is not " + expected);
}

bool isAbsent(const QJsonValue& value)
{
    // A member that is present but null is treated as missing, so it gets the fallback instead of
    // a type error.
    return value.isUndefined() || value.isNull();
}

std::optional<double> optionalNumber(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (isAbsent(value))
        return std::nullopt;
    // isDouble is true for every JSON number, integers included, because Qt keeps JSON numbers as
    // double. A numeric string such as "3" is rejected.
    if (!value.isDouble())
        fail(key, "a number");
    return value.toDouble();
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
    // There is no absent case here: a missing or null member fails just like a wrong type.
    if (!value.isString())
        fail(key, "a string");
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        fail(key, "a string");
    return value.toString();
}

QString stringOr(const QJsonObject& object, const char* key, const QString& fallback)
{
    return optionalString(object, key).value_or(fallback);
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
        // A single element that is not a string rejects the whole list; nothing is returned
        // partially.
        if (!element.isString())
            fail(key, "a list of strings");
        list.append(element.toString());
    }
    return list;
}

double numberOr(const QJsonObject& object, const char* key, double fallback)
{
    return optionalNumber(object, key).value_or(fallback);
}

std::optional<int> optionalTruncatedInt(const QJsonObject& object, const char* key)
{
    const std::optional<double> number = optionalNumber(object, key);
    if (!number)
        return std::nullopt;
    // Truncation happens before the range check, so -2.7 gives -2 and 2147483647.5 gives
    // 2147483647 and passes, while 2147483648 fails.
    const double truncated = std::trunc(*number);
    if (truncated < double(std::numeric_limits<int>::min()) || truncated > double(std::numeric_limits<int>::max()))
        fail(key, "a number in range");
    return int(truncated);
}

int truncatedIntOr(const QJsonObject& object, const char* key, int fallback)
{
    return optionalTruncatedInt(object, key).value_or(fallback);
}

void requireNumberIfPresent(const QJsonObject& object, const char* key)
{
    // Only the throw matters here; a valid number is read and then discarded.
    optionalNumber(object, key);
}

}   // namespace JsonFields
