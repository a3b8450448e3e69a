// Colour-map catalogue. Between the anchor positions 0, 64, 128, 192 and 255
// the entries blend linearly, rounded to the nearest byte.
#include "view/lut/colour_maps.h"

#include <cmath>
#include <vector>

namespace qd::view {
namespace {

struct Anchors
{
    const char* name;
    int rgb[5][3];
};

// clang-format off
const Anchors kAnchors[kColourMapCount] = {
    {"BlackBody", {{0,0,0}, {192,0,0}, {255,129,0}, {255,255,66}, {255,255,255}}},
    {"Flow", {{32,200,255}, {19,19,244}, {0,0,0}, {255,2,0}, {255,255,255}}},
    {"French", {{0,0,0}, {10,158,106}, {226,250,14}, {216,0,4}, {240,254,254}}},
    {"GEcolor", {{0,0,0}, {1,126,127}, {128,0,255}, {255,128,0}, {255,255,255}}},
    {"GrayRainbow", {{0,0,0}, {0,65,255}, {0,255,125}, {195,255,0}, {255,255,255}}},
    {"HotGreen", {{0,0,0}, {0,96,0}, {28,192,0}, {142,255,40}, {254,255,252}}},
    {"HotIron", {{0,0,0}, {128,0,0}, {255,0,0}, {255,128,4}, {255,255,255}}},
    {"HotMetal", {{0,0,0}, {89,0,0}, {179,0,0}, {255,179,0}, {255,255,251}}},
    {"Hue1", {{255,0,3}, {163,63,255}, {126,250,255}, {219,255,190}, {255,251,251}}},
    {"Hue2", {{255,253,253}, {224,190,255}, {127,250,255}, {150,255,64}, {255,29,2}}},
    {"ired", {{255,255,255}, {255,191,191}, {255,127,127}, {255,63,63}, {255,1,1}}},
    {"Jet", {{17,5,142}, {26,131,252}, {136,251,125}, {252,137,6}, {131,12,6}}},
    {"NIH", {{0,0,0}, {0,5,255}, {5,255,5}, {255,81,0}, {255,255,255}}},
    {"Perfusion", {{0,0,0}, {2,60,212}, {2,2,30}, {154,86,0}, {254,254,190}}},
    {"PPU Inferno", {{0,0,4}, {87,16,110}, {188,55,84}, {249,142,9}, {252,255,164}}},
    {"PPU Magma", {{0,0,4}, {81,18,124}, {183,55,121}, {252,137,97}, {252,253,191}}},
    {"PPU Plasma", {{13,8,135}, {126,3,168}, {204,71,120}, {248,149,64}, {240,249,33}}},
    {"PPU Viridis", {{68,1,84}, {59,82,139}, {33,145,140}, {94,201,98}, {253,231,37}}},
    {"Rainbow", {{0,0,0}, {0,0,255}, {128,255,0}, {255,192,0}, {255,3,0}}},
    {"Rainbow2", {{0,0,0}, {0,16,255}, {0,255,157}, {178,255,0}, {255,0,0}}},
    {"Rainbow3", {{124,0,255}, {0,158,254}, {0,254,62}, {225,254,0}, {255,5,0}}},
    {"Ratio", {{0,0,255}, {127,127,255}, {255,254,254}, {255,126,126}, {255,0,0}}},
    {"Spectrum", {{255,0,255}, {0,65,255}, {0,255,125}, {195,255,0}, {255,0,0}}},
    {"Stern", {{0,0,0}, {64,64,127}, {128,128,255}, {192,192,15}, {255,255,255}}},
    {"UCLA", {{0,0,0}, {0,0,221}, {0,170,85}, {238,204,0}, {255,0,0}}},
    {"VR Bones", {{0,0,0}, {112,78,18}, {219,154,36}, {251,196,50}, {255,254,237}}},
    {"VR Muscles-Bones", {{0,0,0}, {171,14,18}, {255,120,16}, {255,230,34}, {255,254,251}}},
    {"VR Red Vessels", {{0,0,0}, {82,0,0}, {165,0,0}, {239,65,39}, {255,248,247}}},
};
// clang-format on

const int kPositions[5] = {0, 64, 128, 192, 255};

ColourMap expand(const Anchors& a)
{
    ColourMap map{};
    for (int seg = 0; seg < 4; ++seg) {
        const int from = kPositions[seg];
        const int to = kPositions[seg + 1];
        for (int i = from; i <= to; ++i) {
            const double t = static_cast<double>(i - from) / (to - from);
            for (int c = 0; c < 3; ++c) {
                const double v = a.rgb[seg][c] + t * (a.rgb[seg + 1][c] - a.rgb[seg][c]);
                map[i][c] = static_cast<std::uint8_t>(std::lround(v));
            }
        }
    }
    return map;
}

const std::vector<ColourMap>& catalogue()
{
    static const std::vector<ColourMap> maps = [] {
        std::vector<ColourMap> out;
        out.reserve(kColourMapCount);
        for (const Anchors& a : kAnchors)
            out.push_back(expand(a));
        return out;
    }();
    return maps;
}

} // namespace

QString colourMapName(int index)
{
    if (index < 0 || index >= kColourMapCount)
        return {};
    return QString::fromLatin1(kAnchors[index].name);
}

const ColourMap& colourMap(int index)
{
    if (index < 0 || index >= kColourMapCount)
        index = 0;
    return catalogue()[static_cast<std::size_t>(index)];
}

} // namespace qd::view
