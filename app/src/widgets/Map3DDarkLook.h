#pragma once

#include <QJsonArray>
#include <QJsonValue>

// The map under the dark theme: the colours of the loaded style (the street style or the plain ground;
// satellite imagery stays as it is) turned dark, decided here and applied by the page as paint
// changes. The drawing's own layers keep their colours, so markers stay in their category's colour.
//
// Grounds, areas and lines (background, fill, line, circle and extrusion colours) are turned over in
// lightness into a dark range and muted, so the pale ground becomes near black and darker lines such as
// road casings become the lighter ones; the style's texts and their halos are turned over in full, so
// dark names on pale halos become pale names on dark halos.
namespace Map3DDarkLook {

inline constexpr double darkestGround = 0.08;   // the lightness a white ground becomes
inline constexpr double groundRange = 0.32;     // how far above it a black line may rise
inline constexpr double groundSaturation = 0.55;

// The dark form of one paint value: every colour in it (a plain value, or inside an expression or a
// zoom function) turned dark by the rule of `property`; anything else as it is.
QJsonValue darkened(const QString& property, const QJsonValue& value);
// The paint changes that give the style's layers, as the page reports them ([{"id", "type",
// "paint"}]), the dark look (`dark`) or their own colours back: [{"layer", "property", "value"}] for
// each colour property. Layers of the drawing are left out; malformed entries are skipped.
QJsonArray paints(const QJsonArray& styleLayers, bool dark);

}   // namespace Map3DDarkLook
