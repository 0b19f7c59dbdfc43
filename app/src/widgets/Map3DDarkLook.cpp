/*
 * Computes dark paint values for a style's colour properties, and the list of paint changes the
 * page applies. paints() walks the reported layers, skips the drawing's own, and for each known
 * colour property emits either the darkened value or the original one, so applying with `dark` off
 * restores the style. darkened() picks the rule from the property name, and walk() recurses
 * through expressions, converting colour strings through CssColour.
 */
#include "widgets/Map3DDarkLook.h"

#include "widgets/CssColour.h"
#include "widgets/Map3DAnnotations.h"

#include <QJsonObject>

#include <algorithm>
#include <array>

namespace Map3DDarkLook {

namespace {

// Painted colours of the layer types a street style uses.
constexpr std::array groundProperties{"background-color", "fill-color", "fill-outline-color", "line-color",
                                      "fill-extrusion-color", "circle-color", "circle-stroke-color"};
constexpr std::array textProperties{"text-color", "text-halo-color", "icon-color", "icon-halo-color"};

bool isOneOf(const QString& property, const auto& names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return property == QLatin1String(name); });
}

QColor turnedOver(const QColor& colour, bool text)
{
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 0;
    // toHsl() is needed first, so that getHslF() reads HSL components whatever spec the colour
    // had.
    colour.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    // Grey has no hue (Qt says -1).
    hue = std::max(hue, 0.0F);
    // Texts invert their lightness in full, so 0.2 becomes 0.8. Hue, saturation and alpha are
    // kept.
    if (text)
        return QColor::fromHslF(hue, saturation, 1 - lightness, alpha);
    // Grounds map lightness L to 0.08 + (1 − L) × 0.32, so white becomes 0.08 and black 0.40.
    // Saturation is scaled by 0.55.
    return QColor::fromHslF(hue, float(saturation * groundSaturation),
                            float(darkestGround + (1 - lightness) * groundRange), alpha);
}

QJsonValue walk(const QJsonValue& value, bool text, bool whole)
{
    if (value.isString()) {
        const auto colour = CssColour::parse(value.toString(), whole);
        // Strings that do not parse as a colour pass through unchanged.
        return colour ? QJsonValue(CssColour::format(turnedOver(*colour, text))) : value;
    }
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue& item : value.toArray())
            items << walk(item, text, false);
        return items;
    }
    if (value.isObject()) {
        QJsonObject fields = value.toObject();
        for (auto field = fields.begin(); field != fields.end(); ++field)
            field.value() = walk(field.value(), text, false);
        return fields;
    }
    // Numbers, booleans and null are returned as they are.
    return value;
}

}   // namespace

QJsonValue darkened(const QString& property, const QJsonValue& value)
{
    const bool text = isOneOf(property, textProperties);
    if (!text && !isOneOf(property, groundProperties))
        return value;
    // A plain value of a colour property is a colour, even a named one; inside an expression only a
    // written-out colour is.
    return walk(value, text, true);
}

QJsonArray paints(const QJsonArray& styleLayers, bool dark)
{
    QJsonArray changes;
    for (const QJsonValue& entry : styleLayers) {
        // On an entry that is not an object, operator[] yields undefined, so its id is empty and
        // the entry is skipped.
        const QString id = entry[QStringLiteral("id")].toString();
        const QJsonObject paint = entry[QStringLiteral("paint")].toObject();
        if (id.isEmpty() || Map3DAnnotations::isDrawingId(id))
            continue;
        for (auto property = paint.begin(); property != paint.end(); ++property) {
            if (!isOneOf(property.key(), groundProperties) && !isOneOf(property.key(), textProperties))
                continue;
            // With `dark` off, the value is the style's own reported value, which undoes an
            // earlier dark paint.
            changes << QJsonObject{{QStringLiteral("layer"), id},
                                   {QStringLiteral("property"), property.key()},
                                   {QStringLiteral("value"), dark ? darkened(property.key(), property.value())
                                                                  : property.value()}};
        }
    }
    return changes;
}

}   // namespace Map3DDarkLook
