// The measurement drawing style (line width, single colour or palette) read
// once per process from the "medidas/" settings, and measurement colours by
// owner tag, so that one measurement keeps its colour in every view.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qd::view {

using Rgb = std::array<double, 3>; // 0..1

struct MeasurementStyle
{
    bool fixedColour = false;                    // "medidas/modoCor" "fixa" with a valid colour
    Rgb colour{0x8c / 255.0, 1.0, 0x40 / 255.0}; // "medidas/cor"
    double lineWidth = 3.0;                      // "medidas/espessura", 1..6
    int palette = 0;                             // "medidas/paleta", 0..2
};

// Reads the style from the settings now (with the one-time width migration).
MeasurementStyle readMeasurementStyle();
// Loads the style from the settings on first use; later calls return it.
MeasurementStyle& loadMeasurementStyle();

// The preferences change the style in place; the values are clamped as when
// they are read. An invalid colour leaves the colour as it was.
void setMeasurementStyle(const Rgb& colour, double lineWidth);
void setMeasurementColourMode(bool fixedColour, int palette);

// Packed 0xRRGGBB values as colour triples, in order.
std::vector<Rgb> paletteColours(const unsigned* values, std::size_t count);

// Palette 0..2 (the index is clamped).
const std::vector<Rgb>& measurementPalette(int index);

// The single colour in fixed mode; otherwise the palette colour of the
// tag's number (tags are numbered in order of first use, process-wide); an
// empty tag takes the palette's first colour.
Rgb measurementColor(const std::string& ownerTag);

} // namespace qd::view
