// The 28 named colour maps of the slice views and fusion layers: 256 RGB
// entries each, passing through the catalogue's five anchor colours.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace qd::view {

using Rgb8 = std::array<std::uint8_t, 3>;
using ColourMap = std::array<Rgb8, 256>;

constexpr int kColourMapCount = 28;

// Index 0..27; any other index gives an empty name and the first map.
QString colourMapName(int index);
const ColourMap& colourMap(int index);

} // namespace qd::view
