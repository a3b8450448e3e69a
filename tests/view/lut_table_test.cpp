// Colour-map catalogue and the display lookup table: when a table exists, its
// size, its entries and the calibrated flag.
#include "view/lut/colour_maps.h"
#include "view/lut/display_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qd::view::DisplayTableInput;

TEST(LutColourMaps, AnchorsAndNames)
{
    struct Anchor
    {
        int map;
        int entry;
        qd::view::Rgb8 rgb;
    };
    const Anchor anchors[] = {
        {0, 0, {0, 0, 0}},         {0, 64, {192, 0, 0}},       {0, 128, {255, 129, 0}},
        {0, 255, {255, 255, 255}}, {11, 0, {17, 5, 142}},      {11, 192, {252, 137, 6}},
        {17, 0, {68, 1, 84}},      {17, 128, {33, 145, 140}},  {17, 255, {253, 231, 37}},
        {27, 192, {239, 65, 39}},  {21, 128, {255, 254, 254}},
    };
    for (const Anchor& a : anchors)
        EXPECT_EQ(qd::view::colourMap(a.map)[a.entry], a.rgb) << a.map << " " << a.entry;
    // Between anchors the colours run straight: halfway from 0 to 64 of BlackBody.
    EXPECT_EQ(qd::view::colourMap(0)[32], (qd::view::Rgb8{96, 0, 0}));
    EXPECT_EQ(qd::view::colourMapName(27), QStringLiteral("VR Red Vessels"));
    EXPECT_EQ(qd::view::colourMapName(14), QStringLiteral("PPU Inferno"));
    EXPECT_TRUE(qd::view::colourMapName(28).isEmpty());
    EXPECT_TRUE(qd::view::colourMapName(-1).isEmpty());
}

DisplayTableInput calibratedScreen()
{
    DisplayTableInput in;
    in.calibrationOn = true;
    in.calibrate = [](double x) { return x * x; };
    return in;
}

TEST(LutDisplayTable, WhenATableIsBuiltAndHowBig)
{
    struct Case
    {
        const char* what;
        DisplayTableInput in;
        std::size_t size;
        bool calibrated;
    };
    DisplayTableInput plain;
    DisplayTableInput mono1AndInvert;
    mono1AndInvert.seriesInverted = true;
    mono1AndInvert.userInverted = true;
    DisplayTableInput mono1;
    mono1.seriesInverted = true;
    DisplayTableInput sigmoid;
    sigmoid.sigmoid = true;
    DisplayTableInput ct = calibratedScreen();
    DisplayTableInput ctFusion = calibratedScreen();
    ctFusion.fusionShown = true;
    DisplayTableInput medical = calibratedScreen();
    medical.medicalDisplay = true;
    DisplayTableInput mapOnCalibrated = calibratedScreen();
    mapOnCalibrated.colourMap = 3;
    DisplayTableInput capture = calibratedScreen();
    capture.capturing = true;
    DisplayTableInput colour = calibratedScreen();
    colour.colourSeries = true;
    colour.colourMap = 5;
    DisplayTableInput mapOutOfRange;
    mapOutOfRange.colourMap = 28;

    const Case cases[] = {
        {"plain grey", plain, 0, false},
        {"MONOCHROME1 inverted back", mono1AndInvert, 0, false},
        {"MONOCHROME1", mono1, 256, false},
        {"sigmoid", sigmoid, 1024, false},
        {"calibrated CT", ct, 1024, true},
        {"fusion shown", ctFusion, 0, false},
        {"medical display", medical, 0, false},
        {"colour map", mapOnCalibrated, 256, false},
        {"capture", capture, 0, false},
        {"colour series", colour, 0, false},
        {"map index 28", mapOutOfRange, 0, false},
    };
    for (const Case& c : cases) {
        const auto t = qd::view::buildDisplayTable(c.in);
        EXPECT_EQ(t.entries.size(), c.size) << c.what;
        EXPECT_EQ(t.calibrated, c.calibrated) << c.what;
        EXPECT_EQ(qd::view::makeLookupTable(t) != nullptr, c.size > 0) << c.what;
    }
}

TEST(LutDisplayTable, EntryValues)
{
    DisplayTableInput mono1;
    mono1.seriesInverted = true;
    auto t = qd::view::buildDisplayTable(mono1);
    EXPECT_DOUBLE_EQ(t.entries[0][0], 1.0);
    EXPECT_DOUBLE_EQ(t.entries[255][0], 0.0);
    EXPECT_FALSE(t.useTableRange);

    // Colour map: entry 255 is the map's last colour; entry 128 blends 127/128.
    DisplayTableInput map;
    map.colourMap = 27;
    t = qd::view::buildDisplayTable(map);
    EXPECT_DOUBLE_EQ(t.entries[255][0], 1.0);
    EXPECT_DOUBLE_EQ(t.entries[255][1], 248.0 / 255.0);
    EXPECT_DOUBLE_EQ(t.entries[255][2], 247.0 / 255.0);
    EXPECT_DOUBLE_EQ(t.entries[0][3], 1.0);
    const auto& vr = qd::view::colourMap(27);
    const double v = 128.0 / 255.0 * 255.0;
    const double f = v - 128.0;
    EXPECT_NEAR(t.entries[128][0], ((1 - f) * vr[128][0] + f * vr[129][0]) / 255.0, 1e-12);

    // Sigmoid: 1 % and 99 % at the table's ends of level ± width·ln 99 / 4.
    DisplayTableInput sig;
    sig.sigmoid = true;
    t = qd::view::buildDisplayTable(sig);
    EXPECT_TRUE(t.useTableRange);
    EXPECT_NEAR(t.entries[0][0], 0.01, 1e-4);
    EXPECT_NEAR(t.entries[1023][0], 0.99, 1e-4);
    const auto [lo, hi] = qd::view::sigmoidTableRange(400.0, 40.0);
    EXPECT_NEAR(lo, 40.0 - 400.0 * std::log(99.0) / 4.0, 1e-5);
    EXPECT_NEAR(hi, 40.0 + 400.0 * std::log(99.0) / 4.0, 1e-5);

    // Calibration applied after inversion.
    DisplayTableInput cal = calibratedScreen();
    cal.userInverted = true;
    t = qd::view::buildDisplayTable(cal);
    EXPECT_DOUBLE_EQ(t.entries[0][0], 1.0);
    EXPECT_NEAR(t.entries[1023 - 341][0], std::pow(341.0 / 1023.0, 2), 1e-12);

    // Without a calibration curve the screen counts as uncalibrated.
    DisplayTableInput missing;
    missing.calibrationOn = true;
    EXPECT_FALSE(qd::view::buildDisplayTable(missing).calibrated);
}

} // namespace
