// Light-theme colour mapping: table entries for the dark theme's own greys
// and tones, contrast searches for everything else.
#include "app/theme/light_colours.h"

#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qd::ui {
namespace {

std::atomic<int> lightThemeFlag{0};

constexpr Rgb kBlack = rgbFromHex(0x000000);
constexpr Rgb kWhite = rgbFromHex(0xffffff);

struct Pair
{
    std::uint32_t from;
    std::uint32_t to;
};

// Dark greys of the interface and their light counterparts.
constexpr Pair kFillTable[] = {
    {0x171717, 0xbec3c9}, {0x1e1e1e, 0xa8afb6}, {0x202020, 0xb3b9bf},
    {0x212121, 0xbec3c9}, {0x242424, 0xaab0b7}, {0x262626, 0xa9c4c0},
    {0x2e2e2e, 0xb0b6bc}, {0x333333, 0x6c757f}, {0x3a3a3a, 0xa6adb4},
};

// The light theme's own dark tones and the two teal accents: already right
// for lines on a light background.
constexpr std::uint32_t kLineKeep[] = {0x000000, 0x3d2600, 0x5c0f08, 0x03301f, 0x03332f,
                                       0x032f50, 0x4b535c, 0x6c757f, 0x1f7f7c, 0x33807d};

constexpr Pair kLineTable[] = {
    {0x333333, 0x6c757f}, {0x585858, 0x4b535c}, {0xe0a840, 0x3d2600}, {0xf07a72, 0x5c0f08},
    {0x29aeaa, 0x03332f}, {0x75d8af, 0x03301f}, {0x8fd0ff, 0x032f50},
};

// Text tones that are already light-theme text colours.
constexpr std::uint32_t kTextKeep[] = {0x3d2600, 0x5c0f08, 0x0b0d0f, 0x16191c, 0x03301f,
                                       0x22272c, 0x03332f, 0x032f50, 0x5c646c};

constexpr Pair kTextTable[] = {
    {0xe8e8e8, 0x0b0d0f}, {0xcccccc, 0x16191c}, {0xa0a0a0, 0x22272c},
    {0x707070, 0x5c646c}, {0xe0a840, 0x3d2600}, {0xf07a72, 0x5c0f08},
    {0x75d8af, 0x03301f}, {0x8fd0ff, 0x032f50}, {0x29aeaa, 0x03332f},
};

template <std::size_t N> bool lookup(const Pair (&table)[N], Rgb colour, Rgb& out)
{
    for (const Pair& p : table) {
        if (rgbFromHex(p.from) == colour) {
            out = rgbFromHex(p.to);
            return true;
        }
    }
    return false;
}

template <std::size_t N> bool contains(const std::uint32_t (&list)[N], Rgb colour)
{
    return std::any_of(std::begin(list), std::end(list),
                       [&](std::uint32_t c) { return rgbFromHex(c) == colour; });
}

double linearChannel(std::uint8_t c)
{
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

Rgb bisect(Rgb colour, Rgb background, double target, bool darken)
{
    double lo = 0.0;
    double hi = 1.0;
    Rgb best = darken ? kBlack : kWhite;
    for (int step = 0; step < 24; ++step) {
        const double t = (lo + hi) * 0.5;
        auto move = [&](std::uint8_t c) {
            return darken ? roundChannel(c * t) : roundChannel(c + (255.0 - c) * (1.0 - t));
        };
        const Rgb candidate{move(colour.r), move(colour.g), move(colour.b)};
        if (contrastRatio(candidate, background) >= target) {
            best = candidate;
            lo = t;
        } else {
            hi = t;
        }
    }
    return best;
}

// CSS hue-to-channel rule for one position x of the hue circle.
double hueToChannel(double p, double q, double x)
{
    if (x < 0.0)
        x += 1.0;
    if (x > 1.0)
        x -= 1.0;
    if (x < 1.0 / 6.0)
        return p + (q - p) * 6.0 * x;
    if (x < 0.5)
        return q;
    if (x < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - x) * 6.0;
    return p;
}

// A very dark coloured fill becomes a pale tint of the same hue: saturation
// at most 0.3, lightness 0.76.
Rgb paleTint(Rgb colour)
{
    const double r = colour.r / 255.0;
    const double g = colour.g / 255.0;
    const double b = colour.b / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (mx + mn) / 2.0;
    const double d = mx - mn;
    double s = 0.0;
    double h = 0.0;
    if (d > 0.0) {
        s = l > 0.5 ? d / (2.0 - mx - mn) : d / (mx + mn);
        if (mx == r)
            h = (g - b) / d + (g < b ? 6.0 : 0.0);
        else if (mx == g)
            h = (b - r) / d + 2.0;
        else
            h = (r - g) / d + 4.0;
        h /= 6.0;
    }
    const double sat = std::min(s, 0.3);
    if (sat <= 0.0)
        return Rgb{194, 194, 194};
    const double q = 0.76 + sat - 0.76 * sat;
    const double p = 1.52 - q;
    return Rgb{roundChannel(hueToChannel(p, q, h + 1.0 / 3.0) * 255.0),
               roundChannel(hueToChannel(p, q, h) * 255.0),
               roundChannel(hueToChannel(p, q, h - 1.0 / 3.0) * 255.0)};
}

} // namespace

bool isLightTheme()
{
    return lightThemeFlag.load() == 1;
}

void setLightTheme(int mode)
{
    lightThemeFlag.exchange(mode == 1 ? 1 : 0);
}

const char* themeName(int mode)
{
    return mode == 1 ? "claro" : "escuro";
}

int themeFromName(const std::string& word)
{
    const std::string w = qd::dicom::toAsciiLower(qd::dicom::trimAscii(word));
    return (w == "claro" || w == "light" || w == "branco") ? 1 : 0;
}

double relativeLuminance(Rgb colour)
{
    return 0.2126 * linearChannel(colour.r) + 0.7152 * linearChannel(colour.g) +
           0.0722 * linearChannel(colour.b);
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int chroma(Rgb colour)
{
    return std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b});
}

std::uint8_t roundChannel(double value)
{
    const long v = std::lround(value);
    return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
}

Rgb ensureContrast(Rgb colour, Rgb background, double target)
{
    if (target <= 0.0)
        return colour;
    if (contrastRatio(colour, background) >= target)
        return colour;
    const bool darkenFirst = relativeLuminance(background) > 0.4;
    const Rgb first = bisect(colour, background, target, darkenFirst);
    const double firstRatio = contrastRatio(first, background);
    if (firstRatio >= target)
        return first;
    const Rgb second = bisect(colour, background, target, !darkenFirst);
    return contrastRatio(second, background) > firstRatio ? second : first;
}

Rgb lightCounterpart(Rgb colour, bool forGradient)
{
    if (colour == kBlack)
        return colour;
    Rgb mapped;
    if (lookup(kFillTable, colour, mapped))
        return mapped;
    const double l = relativeLuminance(colour);
    if (l > 0.4)
        return colour;
    if (l >= 0.08)
        return isNearGrey(colour) ? colour : ensureContrast(colour, kWhite, 4.5);
    if (!isNearGrey(colour))
        return paleTint(colour);
    // Near-black greys: the darker the input, the lighter the result, with a
    // slight blue cast; gradient stops stay in a narrow band so that a dark
    // gradient becomes a faint light one.
    const int avg = (colour.r + colour.g + colour.b) / 3;
    const int a = 36 - avg;
    const int grey =
        forGradient ? std::clamp(180 + a / 8, 180, 182) : std::clamp(183 + (5 * a) / 4, 180, 204);
    return Rgb{static_cast<std::uint8_t>(grey - 12), static_cast<std::uint8_t>(grey - 6),
               static_cast<std::uint8_t>(grey)};
}

Rgb lightLineColor(Rgb colour)
{
    if (contains(kLineKeep, colour))
        return colour;
    Rgb mapped;
    if (lookup(kLineTable, colour, mapped))
        return mapped;
    if (!isNearGrey(colour))
        return ensureContrast(colour, rgbFromHex(0xaab0b7), 3.0);
    return relativeLuminance(colour) < 0.1 ? rgbFromHex(0x6c757f) : colour;
}

Rgb lightTextColor(Rgb colour, Rgb background, double target)
{
    if (relativeLuminance(background) <= 0.4)
        return colour;
    Rgb mapped = colour;
    if (!contains(kTextKeep, colour) && !lookup(kTextTable, colour, mapped)) {
        if (isNearGrey(colour) && relativeLuminance(colour) > 0.3) {
            const int avg = (colour.r + colour.g + colour.b) / 3;
            const int v = roundChannel((255 - avg) * 0.614 + 28);
            mapped = Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(std::min(v, 251) + 4),
                         static_cast<std::uint8_t>(std::min(v, 247) + 8)};
        }
    }
    return ensureContrast(mapped, background, target);
}

} // namespace qd::ui
