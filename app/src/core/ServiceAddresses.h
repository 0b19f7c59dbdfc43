#pragma once

#include <QString>
#include <QStringList>

// Addresses of the outside services the client talks to: the map style and imagery servers, the
// routing server, the weather service and the STUN servers of calls. Each is chosen at build time
// (CMake cache variable of the same name) and can be replaced at run time by the environment
// variable KOLAVIA_MAP_STYLE_URL, KOLAVIA_IMAGERY_URL, KOLAVIA_ROUTING_URL, KOLAVIA_WEATHER_URL or
// KOLAVIA_STUN_SERVERS; read once. Base addresses never end with "/".
namespace ServiceAddresses {

// The street style document (MapLibre style format).
QString mapStyleUrl();
// Host of the satellite imagery, e.g. "https://server.arcgisonline.com".
QString imageryBaseUrl();
// An OSRM routing server with one service per kind of travel under /routed-{service}.
QString routingBaseUrl();
// The Open-Meteo forecast API.
QString weatherBaseUrl();
// STUN server URIs ("stun:host:port").
QStringList stunServers();

}   // namespace ServiceAddresses
