#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The two looks of the map: the street style, given by its address, and satellite imagery, an inline
// style document over the imagery server's tiles.
namespace Map3DStyles {

inline constexpr char imageryTilePath[] = "/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/{x}";
inline constexpr char imageryAttribution[] = "Esri, Maxar, Earthstar Geographics";

// The satellite document over the tiles of `imageryBaseUrl` (no trailing "/").
QJsonObject satellite(const QString& imageryBaseUrl);
// What the page loads: the satellite document or the street style's address
// (ServiceAddresses::imageryBaseUrl() and mapStyleUrl()).
QJsonValue style(bool satelliteShown);
// Shown when the street style cannot be loaded (no network, server down): a plain land-coloured ground
// that needs nothing from outside, so the markers, route and position still show. Under the dark theme
// Map3DDarkLook turns it dark like any loaded style.
QJsonObject offline();

}   // namespace Map3DStyles
