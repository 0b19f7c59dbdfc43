/*
 * Parses CSS colour text into QColor and writes colours back as CSS. parse() trims and lowercases
 * the text, then tries hex, then the rgb/rgba/hsl/hsla functions, and only then colour names. For
 * the functions, arguments() splits what is between the parentheses and amount() reads each number
 * or percentage. format() gives hex when the colour is opaque and rgba() otherwise.
 */
#include "widgets/CssColour.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace CssColour {

namespace {

std::optional<QColor> fromHex(QStringView digits)
{
    // Only 3, 4, 6 or 8 digits are accepted. The short form reads one digit per channel and
    // multiplies by 17, so "#f80" gives 255, 136, 0, and a missing fourth channel means opaque.
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    const bool shortForm = digits.size() <= 4;
    QList<int> channels;
    for (qsizetype i = 0; i < digits.size(); i += shortForm ? 1 : 2) {
        bool ok = false;
        const int value = digits.mid(i, shortForm ? 1 : 2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        channels << (shortForm ? value * 17 : value);
    }
    return QColor(channels.at(0), channels.at(1), channels.at(2), channels.size() == 4 ? channels.at(3) : 255);
}

// A number, or a percentage of `whole`; none when it is neither.
std::optional<double> amount(QStringView text, double whole)
{
    const bool percent = text.endsWith(u'%');
    bool ok = false;
    const double value = (percent ? text.chopped(1) : text).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Percentages scale to the channel's range: "50%" of 255 is 127.5, of 1 is 0.5; a plain number
    // is returned as is, and callers clamp it.
    return percent ? value / 100 * whole : value;
}

// The arguments of "name(a, b, c[, d])" or "name(a b c[ / d])".
std::optional<QList<QStringView>> arguments(QStringView text, QStringView name)
{
    if (!text.startsWith(name) || !text.endsWith(u')'))
        return std::nullopt;
    QStringView inside = text.mid(name.size()).trimmed();
    // Spaces may come between the name and "(". Because the name must be followed directly by "(",
    // "rgb" does not match "rgba(...)", whose text continues with "a(".
    if (!inside.startsWith(u'('))
        return std::nullopt;
    inside = inside.mid(1).chopped(1);
    QList<QStringView> parts;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= inside.size(); ++i) {
        // Spaces, commas and slashes all separate, and a run of them counts as one, so "1, 2 /
        // 0.5" and "1 2,0.5" split the same way; the i == size test closes the last argument.
        const bool separator = i == inside.size() || inside.at(i).isSpace() || inside.at(i) == u',' || inside.at(i) == u'/';
        if (separator && start >= 0) {
            parts << inside.mid(start, i - start);
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    // Both the plain and the "a" forms accept three or four arguments; any other count rejects the
    // text.
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    return parts;
}

std::optional<double> alphaOf(const QList<QStringView>& parts)
{
    if (parts.size() < 4)
        return 1.0;
    const auto alpha = amount(parts.at(3), 1);
    if (!alpha)
        return std::nullopt;
    return std::clamp(*alpha, 0.0, 1.0);
}

std::optional<QColor> fromRgb(const QList<QStringView>& parts)
{
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        const auto value = amount(parts.at(i), 255);
        if (!value)
            return std::nullopt;
        // Each channel is clamped to 0..255 and scaled to 0..1 for fromRgbF, so "300" and "120%"
        // both give full intensity.
        channels[i] = std::clamp(*value, 0.0, 255.0) / 255;
    }
    const auto alpha = alphaOf(parts);
    if (!alpha)
        return std::nullopt;
    return QColor::fromRgbF(float(channels[0]), float(channels[1]), float(channels[2]), float(*alpha));
}

std::optional<QColor> fromHsl(const QList<QStringView>& parts)
{
    QStringView hueText = parts.at(0);
    if (hueText.endsWith(u"deg"))
        hueText.chop(3);
    bool ok = false;
    const double hue = hueText.toDouble(&ok);
    const auto saturation = amount(parts.at(1), 1);
    const auto lightness = amount(parts.at(2), 1);
    const auto alpha = alphaOf(parts);
    // Saturation and lightness must be written as percentages; a bare number there rejects the
    // colour even though amount() would read it.
    if (!ok || !std::isfinite(hue) || !saturation || !lightness || !alpha || !parts.at(1).endsWith(u'%')
        || !parts.at(2).endsWith(u'%'))
        return std::nullopt;
    // Hue wraps into 0..360 and then becomes a fraction of a turn; the inner fmod keeps the sign,
    // so -30 gives -30 + 360 = 330, then 0.9167.
    const double turn = std::fmod(std::fmod(hue, 360) + 360, 360) / 360;
    return QColor::fromHslF(float(turn), float(std::clamp(*saturation, 0.0, 1.0)),
                            float(std::clamp(*lightness, 0.0, 1.0)), float(*alpha));
}

}   // namespace

std::optional<QColor> parse(QStringView text, bool namesAllowed)
{
    const QString lower = text.trimmed().toString().toLower();
    const QStringView colour(lower);
    if (colour.startsWith(u'#'))
        return fromHex(colour.mid(1));
    for (const auto& [name, read] : {std::pair{u"rgba", &fromRgb}, std::pair{u"rgb", &fromRgb},
                                     std::pair{u"hsla", &fromHsl}, std::pair{u"hsl", &fromHsl}}) {
        if (const auto parts = arguments(colour, QStringView(name)))
            return read(*parts);
    }
    // Names are tried last and only when the caller allows them.
    if (namesAllowed && QColor::isValidColorName(colour))
        return QColor::fromString(colour);
    return std::nullopt;
}

QString format(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    if (rgb.alpha() == 255)
        return rgb.name(QColor::HexRgb).toLower();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(rgb.red())
        .arg(rgb.green())
        .arg(rgb.blue())
        .arg(QString::number(std::round(rgb.alphaF() * 1000) / 1000, 'g', 3));
}

}   // namespace CssColour
