#pragma once

#include "models/Destination.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrlQuery>

// What every reader of the catalogue shares: the places of a list answer, the text rule of the offline
// search and the encoding of query values.
namespace CatalogueAnswers {

// The `results` array of a list answer, every element a place; throws ParseError otherwise.
QList<Destination> placesOf(const QJsonValue& body);

// The server's rule, so that a place found online is found offline: every word of the folded query
// occurs, anywhere inside a word, in the place's folded name, quartier, description or a tag.
bool matchesText(const Destination& place, const QString& foldedText);

// Values are fully percent-encoded so that "+", "&" or "#" in a search text reach the backend as typed.
void addParameter(QUrlQuery& query, const char* key, const QString& value);

}   // namespace CatalogueAnswers
