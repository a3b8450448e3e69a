// The process-wide light/dark theme flag and the pure colour functions that
// derive the light theme from dark-theme colours (WCAG 2 contrast measure).
#pragma once

#include <cstdint>
#include <string>

namespace qd::ui {

// An opaque colour; alpha never travels with it.
struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of a CSS-style 0xRRGGBB literal (red in the high byte).
constexpr Rgb rgbFromHex(std::uint32_t hex)
{
    return Rgb{static_cast<std::uint8_t>((hex >> 16) & 0xFF), static_cast<std::uint8_t>((hex >> 8) & 0xFF),
               static_cast<std::uint8_t>(hex & 0xFF)};
}

// Theme flag: true while the light theme is active. Readable from any thread;
// only the theme switch writes it.
bool isLightTheme();
// Mode 1 means light; every other mode means dark.
void setLightTheme(int mode);

// The word under which a theme mode is stored: "claro" or "escuro".
const char* themeName(int mode);
// 1 for "claro", "light" or "branco" (trimmed, ASCII case ignored), else 0.
int themeFromName(const std::string& word);

double relativeLuminance(Rgb colour);
double contrastRatio(Rgb a, Rgb b);
// max(r, g, b) - min(r, g, b); 16 or less is near-grey, 17 or more coloured.
int chroma(Rgb colour);
inline bool isNearGrey(Rgb colour)
{
    return chroma(colour) <= 16;
}
// A channel computed in double: nearest integer (halves away from zero),
// clamped to 0..255.
std::uint8_t roundChannel(double value);

// The least move of colour towards black or white (to within 2^-24) that
// reaches the target contrast against background; black or white, whichever
// contrasts more, when the target cannot be reached.
Rgb ensureContrast(Rgb colour, Rgb background, double target);
// Light counterpart of a fill, background or painted colour.
Rgb lightCounterpart(Rgb colour, bool forGradient = false);
// Light counterpart of a border, grid line, outline or pen colour.
Rgb lightLineColor(Rgb colour);
// A text colour that stays legible on a light background.
Rgb lightTextColor(Rgb colour, Rgb background, double target);

} // namespace qd::ui
