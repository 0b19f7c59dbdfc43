/*
 * Turns a catalogue list answer into places, applies the offline text rule across a place's folded
 * texts, and percent-encodes query values before they go into a QUrlQuery.
 */
#include "providers/CatalogueAnswers.h"

#include "core/TextFold.h"
#include "models/JsonFields.h"
#include "models/ParseError.h"

#include <QJsonArray>
#include <QUrl>

namespace CatalogueAnswers {

QList<Destination> placesOf(const QJsonValue& body)
{
    // An absent "results" key gives an undefined value, so it fails the array check below just as
    // a wrong type does.
    const QJsonValue results = JsonFields::requireObject(body, "answer").value(QLatin1String("results"));
    if (!results.isArray())
        throw ParseError("\"results\" is not a list");
    QList<Destination> places;
    const QJsonArray array = results.toArray();
    places.reserve(array.size());
    // The first element that is not an object, or that fromJson cannot read, ends the call with
    // its exception, so no partial list is ever returned.
    for (const QJsonValue element : array)
        places.append(Destination::fromJson(JsonFields::requireObject(element, "results")));
    return places;
}

bool matchesText(const Destination& place, const QString& foldedText)
{
    QStringList texts{TextFold::fold(place.name), TextFold::fold(place.quartier), TextFold::fold(place.description)};
    for (const QString& tag : place.tags)
        texts.append(TextFold::fold(tag));
    // The folded query is split on single spaces; each tag is its own text beside the name,
    // quartier and description.
    return TextFold::containsAllWords(foldedText.split(QLatin1Char(' ')), texts);
}

void addParameter(QUrlQuery& query, const char* key, const QString& value)
{
    // The value is encoded here, and the result is all ASCII, so reading it back as Latin-1 loses
    // nothing.
    query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

}   // namespace CatalogueAnswers
