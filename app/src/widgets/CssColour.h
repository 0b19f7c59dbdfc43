#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

// Colours as MapLibre style documents write them (CSS): "#rgb", "#rgba", "#rrggbb", "#rrggbbaa",
// "rgb()", "rgba()", "hsl()" and "hsla()" with commas or spaces (and "/ alpha"), and, where asked, CSS
// colour names.
namespace CssColour {

// The colour `text` names; none when it is not one. Names ("white") are read only with `namesAllowed`:
// inside an expression a bare word is more often a value to match ("park") than a colour.
std::optional<QColor> parse(QStringView text, bool namesAllowed);
// "#rrggbb" when opaque, else "rgba(r, g, b, a)".
QString format(const QColor& colour);

}   // namespace CssColour
