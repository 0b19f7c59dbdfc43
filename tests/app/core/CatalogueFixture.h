#pragma once

// What the catalogue tests share: the catalogue answer of the loopback peer and the offline copy it must
// give (in a header of their own: moc misreads some raw strings in the files it scans for classes), and
// small helpers over places and the stored copy.

#include "core/AppConstants.h"
#include "models/Destination.h"

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace CatalogueFixture {

// Three places with every kind of value the copy must keep: escapes, a real price, integer and real
// positions, nulls, a recommendation score and reasons (which the copy leaves out).
inline const QByteArray catalogue = R"({"results": [
  {"id": "a", "name": "Café \"Le Bar\"", "quartier": "Bastos", "category": "cafe",
   "description": "Ligne 1\nLigne 2\ttab \\ fin \u0001", "tags": ["wifi", "Terrasse"], "image": "/media/a.jpg",
   "images": [], "avg_price_fcfa": 2500.9, "best_time": "Le soir", "popularity": 12, "lat": 3.88, "lng": 11.5,
   "founded_year": 1952.0, "history": null, "maps_url": "geo:3.88,11.5?q=bar&z=1", "score": 3.5,
   "reasons": ["r1"]},
  {"id": "b", "name": "Marché Mokolo", "quartier": "Mokolo", "category": "market", "description": "",
   "tags": [], "image": "", "images": ["/m/1.jpg", "/m/2.jpg"], "avg_price_fcfa": 0, "best_time": "",
   "popularity": 80, "lat": 4, "lng": 11.5021, "founded_year": null, "history": "Ancien marché",
   "maps_url": null},
  {"id": "c", "name": "Night club", "category": "entertainment", "best_time": "Ouvert 24h/24", "tags": ["BAR"],
   "avg_price_fcfa": 60000}
]})";

inline const QString catalogueCopy = QStringLiteral(
    R"([{"id":"a","name":"Café \"Le Bar\"","quartier":"Bastos","category":"cafe",)"
    R"("description":"Ligne 1\nLigne 2\ttab \\ fin \u0001","tags":["wifi","Terrasse"],"image":"/media/a.jpg",)"
    R"("images":[],"avg_price_fcfa":2500,"best_time":"Le soir","popularity":12,"lat":3.88,"lng":11.5,)"
    R"("founded_year":1952,"history":null,"maps_url":"geo:3.88,11.5?q=bar&z=1"},)"
    R"({"id":"b","name":"Marché Mokolo","quartier":"Mokolo","category":"market","description":"","tags":[],)"
    R"("image":"","images":["/m/1.jpg","/m/2.jpg"],"avg_price_fcfa":0,"best_time":"","popularity":80,)"
    R"("lat":4.0,"lng":11.5021,"founded_year":null,"history":"Ancien marché","maps_url":null},)"
    R"({"id":"c","name":"Night club","quartier":"","category":"entertainment","description":"","tags":["BAR"],)"
    R"("image":"","images":[],"avg_price_fcfa":60000,"best_time":"Ouvert 24h/24","popularity":0,)"
    R"("lat":3.848,"lng":11.5021,"founded_year":null,"history":null,"maps_url":null}])");

inline void removeCopy()
{
    QSettings settings;
    settings.remove(QLatin1String(AppConstants::offlineCacheKey));
    settings.remove(QLatin1String(AppConstants::offlineCacheV1Key));
    settings.remove(QLatin1String(AppConstants::offlineCacheDateKey));
    settings.sync();
}

inline QStringList idsOf(const QList<Destination>& places)
{
    QStringList ids;
    for (const Destination& place : places)
        ids.append(place.id);
    return ids;
}

}   // namespace CatalogueFixture
