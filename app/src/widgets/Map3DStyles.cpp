/*
 * Builds what the map page loads for each look. The satellite look is an inline version-8 document
 * with one raster source and one layer of the same name. The street look is only its address. The
 * offline ground needs no source at all.
 */
#include "widgets/Map3DStyles.h"

#include "core/ServiceAddresses.h"

#include <QJsonArray>

namespace Map3DStyles {

QJsonObject satellite(const QString& imageryBaseUrl)
{
    const QString name = QStringLiteral("satellite");
    // The raster source lists one tile address, the base joined to the tile path, with 256-pixel
    // tiles and the imagery's credit.
    const QJsonObject source{{QStringLiteral("type"), QStringLiteral("raster")},
                             {QStringLiteral("tiles"), QJsonArray{imageryBaseUrl + QString::fromLatin1(imageryTilePath)}},
                             {QStringLiteral("tileSize"), 256},
                             {QStringLiteral("attribution"), QString::fromUtf8(imageryAttribution)}};
    const QJsonObject layer{{QStringLiteral("id"), name},
                            {QStringLiteral("type"), QStringLiteral("raster")},
                            {QStringLiteral("source"), name}};
    return {{QStringLiteral("version"), 8},
            {QStringLiteral("sources"), QJsonObject{{name, source}}},
            {QStringLiteral("layers"), QJsonArray{layer}}};
}

QJsonValue style(bool satelliteShown)
{
    // The two answers are different JSON kinds, an object for satellite and a string address for
    // streets.
    if (satelliteShown)
        return satellite(ServiceAddresses::imageryBaseUrl());
    return ServiceAddresses::mapStyleUrl();
}

QJsonObject offline()
{
    // A single background layer and an empty source list, so nothing is fetched from outside.
    const QJsonObject ground{{QStringLiteral("id"), QStringLiteral("ground")},
                             {QStringLiteral("type"), QStringLiteral("background")},
                             {QStringLiteral("paint"), QJsonObject{{QStringLiteral("background-color"), QStringLiteral("#eef0e9")}}}};
    return {{QStringLiteral("version"), 8}, {QStringLiteral("sources"), QJsonObject{}}, {QStringLiteral("layers"), QJsonArray{ground}}};
}

}   // namespace Map3DStyles
