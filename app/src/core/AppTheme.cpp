/*
 * Builds the light and dark palettes from a seed green through CIELAB LCh tonal palettes: each
 * role is the seed's hue at a chosen lightness, with chroma reduced until it fits sRGB. Each
 * palette is computed once into a function static. The AppTheme object keeps the palette being
 * left, the one targeted and the one shown; a QVariantAnimation blends the first two into the
 * third and emits changed on each step. The mode decides the target: "dark" and "light" force one,
 * any other value follows the platform's window colour, re-read on every application palette
 * change.
 */
#include "AppTheme.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Tonal palettes: colours of one hue and chroma at a chosen CIELAB lightness ("tone", 0 black to
// 100 white), the way a Material colour scheme is generated from its seed.
struct Lch
{
    // CIELAB L*, from 0 (black) to 100 (white); chroma is the distance from grey in the a*b*
    // plane.
    double lightness;
    double chroma;
    double hue;   // radians
};

// CIE constants: below kEpsilon the Lab function uses its linear segment instead of the cube root.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;
// D65 reference white, with Y taken as 1.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

double toLinear(double channel)
{
    // sRGB decoding from a gamma-encoded channel to linear light; fromLinear is its inverse.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double fromLinear(double channel)
{
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055;
}

double labF(double t)
{
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    const double cube = f * f * f;
    return cube > kEpsilon ? cube : (116.0 * f - 16.0) / kKappa;
}

Lch toLch(const QColor& color)
{
    const double r = toLinear(color.redF());
    const double g = toLinear(color.greenF());
    const double b = toLinear(color.blueF());
    // sRGB-to-XYZ matrix with each coordinate divided by the white point. For white (1, 1, 1), x,
    // y and z all come to 1, so fy is 1, L is 100 and chroma is 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ;
    const double fy = labF(y);
    const double a = 500.0 * (labF(x) - fy);
    const double bb = 200.0 * (fy - labF(z));
    // Hue from atan2 is in radians within (-π, π].
    return {116.0 * fy - 16.0, std::hypot(a, bb), std::atan2(bb, a)};
}

// Linear sRGB of an LCh colour; channels outside [0, 1] mean the colour is out of gamut.
std::array<double, 3> toLinearRgb(const Lch& lch)
{
    // Inverse of toLch: back from LCh to XYZ, then through the XYZ-to-linear-sRGB matrix.
    const double fy = (lch.lightness + 16.0) / 116.0;
    const double fx = fy + lch.chroma * std::cos(lch.hue) / 500.0;
    const double fz = fy - lch.chroma * std::sin(lch.hue) / 200.0;
    const double x = labFInverse(fx) * kWhiteX;
    const double y = labFInverse(fy);
    const double z = labFInverse(fz) * kWhiteZ;
    return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

bool inGamut(const std::array<double, 3>& rgb)
{
    // The 1e-4 margin absorbs rounding, so a grey whose channel computes a hair above 1 still
    // counts as in gamut.
    return std::all_of(rgb.begin(), rgb.end(), [](double c) { return c >= -1e-4 && c <= 1.0 + 1e-4; });
}

// The colour of `hue` and at most `chroma` at `tone`: chroma is reduced until it fits in sRGB.
QColor tone(double hue, double chroma, double toneValue)
{
    // If the full chroma fits it is kept. Otherwise 24 halvings narrow [0, chroma]; low only ever
    // takes a value that tested in gamut. For chroma 40 the final interval is 40 / 2^24, about
    // 2.4e-6 wide.
    double low = 0.0;
    double high = chroma;
    if (!inGamut(toLinearRgb({toneValue, high, hue}))) {
        for (int step = 0; step < 24; ++step) {
            const double middle = (low + high) / 2.0;
            (inGamut(toLinearRgb({toneValue, middle, hue})) ? low : high) = middle;
        }
        high = low;
    }
    const auto rgb = toLinearRgb({toneValue, high, hue});
    // Clamped because in-gamut channels may still stray by up to the 1e-4 margin.
    return QColor::fromRgbF(float(std::clamp(fromLinear(rgb[0]), 0.0, 1.0)),
                            float(std::clamp(fromLinear(rgb[1]), 0.0, 1.0)),
                            float(std::clamp(fromLinear(rgb[2]), 0.0, 1.0)));
}

// The seed and the chroma of each palette derived from it.
const QColor kSeed(0x1B, 0x7A, 0x3D);
// These two are used as colours as they are, not as palette seeds. Every palette below shares the
// seed's hue and differs only in chroma.
const QColor kSecondary(0xF9, 0x73, 0x16);
const QColor kTertiary(0xFC, 0xD1, 0x16);
constexpr double kSecondaryPaletteChroma = 20.0;
constexpr double kNeutralChroma = 5.0;
constexpr double kNeutralVariantChroma = 10.0;

struct TonalPalettes
{
    // The primary palette is capped at the seed's own chroma; tone() can only lower it.
    double hue = toLch(kSeed).hue;
    double primaryChroma = toLch(kSeed).chroma;

    QColor primary(double t) const { return tone(hue, primaryChroma, t); }
    QColor secondary(double t) const { return tone(hue, kSecondaryPaletteChroma, t); }
    QColor neutral(double t) const { return tone(hue, kNeutralChroma, t); }
    QColor neutralVariant(double t) const { return tone(hue, kNeutralVariantChroma, t); }
};

// The colour is taken by value, so the caller's colour keeps its alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Interpolates sRGB components and alpha linearly; progress at or beyond either end returns that
// end colour exactly.
QColor mix(const QColor& from, const QColor& to, double progress)
{
    if (progress <= 0.0)
        return from;
    if (progress >= 1.0)
        return to;
    const auto lerp = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

}   // namespace

void AppTheme::installFonts()
{
    // Characters that DejaVu Sans has no glyph for fall back to Noto Color Emoji.
    QFont::insertSubstitution(QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Color Emoji"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(bodyFontSize());
    QGuiApplication::setFont(font);
}

AppTheme::Palette AppTheme::lightPalette()
{
    // Built on the first call only; each later call copies the cached palette. Light roles use
    // primary tone 40, containers 90 and their text 10.
    static const Palette palette = [] {
        const TonalPalettes tones;
        Palette p;
        p.primary = tones.primary(40);
        p.onPrimary = Qt::white;
        p.primaryContainer = tones.primary(90);
        p.onPrimaryContainer = tones.primary(10);
        p.secondary = kSecondary;
        p.secondaryContainer = tones.secondary(90);
        p.onSecondaryContainer = tones.secondary(10);
        p.tertiary = kTertiary;
        p.error = failure();
        p.background = QColor(0xF7, 0xF9, 0xF6);
        p.surface = tones.neutral(98);
        p.surfaceContainer = tones.neutral(94);
        p.onSurface = tones.neutral(10);
        p.onSurfaceVariant = tones.neutralVariant(30);
        p.outline = tones.neutralVariant(50);
        p.outlineVariant = tones.neutralVariant(80);
        p.inverseSurface = tones.neutral(20);
        p.onInverseSurface = tones.neutral(95);
        p.card = Qt::white;
        p.cardBorder = withAlpha(Qt::black, 0.06);
        p.navigationBar = Qt::white;
        p.navigationIndicator = withAlpha(yellow(), 0.35);
        p.titleBar = Qt::white;
        p.titleBarForeground = darkestGreen();
        p.headerStart = p.primary;
        p.headerEnd = QColor(0x2F, 0xA3, 0x5C);
        // A shade deeper than the flag green #1B7A3D, so the banner's lighter white texts stay legible.
        p.heroStart = QColor(0x00, 0x6B, 0x30);
        p.heroEnd = QColor(0x0F, 0x52, 0x29);
        p.sideBar = Qt::white;
        // Black at 54 % (45 % before) for the rows not chosen.
        p.sideBarText = withAlpha(Qt::black, 0.54);
        p.sideBarAccent = green();
        return p;
    }();
    return palette;
}

AppTheme::Palette AppTheme::darkPalette()
{
    // Mirrors the light tones: primary 80 with text at 20, containers 30 with text at 90.
    static const Palette palette = [] {
        const TonalPalettes tones;
        Palette p;
        p.primary = tones.primary(80);
        p.onPrimary = tones.primary(20);
        p.primaryContainer = tones.primary(30);
        p.onPrimaryContainer = tones.primary(90);
        p.secondary = kSecondary;
        p.secondaryContainer = tones.secondary(30);
        p.onSecondaryContainer = tones.secondary(90);
        p.tertiary = kTertiary;
        p.error = QColor(0xF2, 0xB8, 0xB5);
        p.background = QColor(0x0B, 0x1B, 0x12);
        p.surface = tones.neutral(6);
        p.surfaceContainer = tones.neutral(12);
        p.onSurface = tones.neutral(90);
        p.onSurfaceVariant = tones.neutralVariant(80);
        p.outline = tones.neutralVariant(60);
        p.outlineVariant = tones.neutralVariant(30);
        p.inverseSurface = tones.neutral(90);
        p.onInverseSurface = tones.neutral(20);
        p.card = QColor(0x12, 0x2A, 0x1B);
        p.cardBorder = withAlpha(Qt::white, 0.06);
        p.navigationBar = darkestGreen();
        p.navigationIndicator = withAlpha(yellow(), 0.35);
        p.titleBar = darkestGreen();
        p.titleBarForeground = Qt::white;
        // The primary colour of this palette is a light mint under which white cannot be read: the header
        // starts from the same hue at the lightness where its white title can.
        p.headerStart = tones.primary(61);
        p.headerEnd = QColor(0x0F, 0x52, 0x29);
        p.heroStart = QColor(0x14, 0x3D, 0x21);
        p.heroEnd = QColor(0x0B, 0x23, 0x16);
        p.sideBar = QColor(0x0C, 0x1E, 0x13);
        p.sideBarText = withAlpha(Qt::white, 0.54);
        // The flag green lightened until it reads on the dark side bar.
        p.sideBarAccent = QColor(0x49, 0xA2, 0x61);
        return p;
    }();
    return palette;
}

AppTheme::Palette AppTheme::blend(const Palette& from, const Palette& to, double progress)
{
    Palette p;
    // Blends role by role through pointers to members. A Palette field missing from this list
    // stays a default QColor in the result.
    const auto each = [&](QColor Palette::*role) { p.*role = mix(from.*role, to.*role, progress); };
    for (auto role : {&Palette::primary, &Palette::onPrimary, &Palette::primaryContainer,
                      &Palette::onPrimaryContainer, &Palette::secondary, &Palette::secondaryContainer,
                      &Palette::onSecondaryContainer, &Palette::tertiary, &Palette::error,
                      &Palette::background, &Palette::surface, &Palette::surfaceContainer,
                      &Palette::onSurface, &Palette::onSurfaceVariant, &Palette::outline,
                      &Palette::outlineVariant, &Palette::inverseSurface, &Palette::onInverseSurface,
                      &Palette::card, &Palette::cardBorder, &Palette::navigationBar,
                      &Palette::navigationIndicator, &Palette::titleBar, &Palette::titleBarForeground,
                      &Palette::headerStart, &Palette::headerEnd, &Palette::heroStart, &Palette::heroEnd,
                      &Palette::sideBar, &Palette::sideBarText, &Palette::sideBarAccent})
        each(role);
    return p;
}

AppTheme::AppTheme(QObject* parent)
    : QObject(parent)
{
    // Starts on the platform's scheme without animating: all three palettes are the same.
    m_dark = platformPrefersDark();
    m_now = m_to = m_from = m_dark ? darkPalette() : lightPalette();
    // Progress runs from 0 to 1 over themeAnimationMs, 200 ms.
    m_transition.setDuration(themeAnimationMs());
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    // Each animation step rebuilds the shown palette and notifies every colour property through
    // the one changed signal.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_now = blend(m_from, m_to, value.toDouble());
        Q_EMIT changed();
    });
    // With no application object yet, platform scheme changes are not followed.
    if (qApp)
        qApp->installEventFilter(this);
}

void AppTheme::setMode(const QString& mode)
{
    // Setting the same mode again emits nothing.
    if (mode == m_mode)
        return;
    m_mode = mode;
    updateDark();
    // Emitted even when the effective palette stays the same, since mode itself notifies through
    // changed.
    Q_EMIT changed();
}

bool AppTheme::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, never consumed.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        updateDark();
    return QObject::eventFilter(watched, event);
}

bool AppTheme::platformPrefersDark()
{
    // Lightness is 0–255. A window colour of #303030 has lightness 48 and counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void AppTheme::updateDark()
{
    // Any mode other than "dark" or "light", such as "system", follows the platform.
    const bool dark = m_mode == QLatin1String("dark")
                      || (m_mode != QLatin1String("light") && platformPrefersDark());
    if (dark == m_dark)
        return;
    m_dark = dark;
    // Starting from the colours shown at this moment, a reversal mid-animation continues smoothly
    // instead of jumping; stop then start resets progress to 0.
    m_from = m_now;
    m_to = dark ? darkPalette() : lightPalette();
    m_transition.stop();
    m_transition.start();
    Q_EMIT changed();
}
