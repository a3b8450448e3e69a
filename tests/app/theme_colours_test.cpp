// Light-theme colour mapping and contrast search, against worked values.
#include "app/theme/light_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using qd::ui::Rgb;

Rgb c(const char* hex)
{
    unsigned value = 0;
    std::sscanf(hex + 1, "%x", &value);
    return qd::ui::rgbFromHex(value);
}

std::string hex(Rgb rgb)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    return buffer;
}

TEST(ThemeColours, ThemeWordsAndFlag)
{
    using qd::ui::themeFromName;
    EXPECT_EQ(themeFromName(" Claro\n"), 1);
    EXPECT_EQ(themeFromName("LIGHT"), 1);
    EXPECT_EQ(themeFromName("Branco"), 1);
    for (const char* dark : {"clara", "dark", "escuro", "", "claro.", "CLARÓ"})
        EXPECT_EQ(themeFromName(dark), 0) << dark;

    EXPECT_STREQ(qd::ui::themeName(1), "claro");
    EXPECT_STREQ(qd::ui::themeName(0), "escuro");
    EXPECT_STREQ(qd::ui::themeName(2), "escuro");

    ASSERT_FALSE(qd::ui::isLightTheme()); // the process starts dark
    qd::ui::setLightTheme(1);
    EXPECT_TRUE(qd::ui::isLightTheme());
    qd::ui::setLightTheme(2);
    EXPECT_FALSE(qd::ui::isLightTheme());
}

TEST(ThemeColours, LuminanceAndContrast)
{
    EXPECT_DOUBLE_EQ(qd::ui::relativeLuminance(c("#000000")), 0.0);
    EXPECT_NEAR(qd::ui::relativeLuminance(c("#ffffff")), 1.0, 1e-12);
    EXPECT_NEAR(qd::ui::contrastRatio(c("#000000"), c("#ffffff")), 21.0, 1e-9);
    EXPECT_NEAR(qd::ui::contrastRatio(c("#ffffff"), c("#000000")), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(qd::ui::contrastRatio(c("#777777"), c("#777777")), 1.0);
}

TEST(ThemeColours, EnsureContrast)
{
    using qd::ui::ensureContrast;
    // No target: unchanged even at 1:1.
    EXPECT_EQ(hex(ensureContrast(c("#ffffff"), c("#ffffff"), 0)), "#ffffff");
    EXPECT_EQ(hex(ensureContrast(c("#ffffff"), c("#ffffff"), -1)), "#ffffff");
    // Already enough: unchanged.
    EXPECT_EQ(hex(ensureContrast(c("#000000"), c("#ffffff"), 4.5)), "#000000");
    // The least darkening that reaches 4.5:1 on white.
    EXPECT_EQ(hex(ensureContrast(c("#ffffff"), c("#ffffff"), 4.5)), "#767676");
    EXPECT_EQ(hex(ensureContrast(c("#777777"), c("#ffffff"), 4.5)), "#767676");
    // Unreachable: the better of the two searches, here black.
    EXPECT_EQ(hex(ensureContrast(c("#808080"), c("#767676"), 21)), "#000000");
    // The report editor's amber buttons in the light theme.
    EXPECT_EQ(hex(ensureContrast(c("#f5b041"), c("#a6adb4"), 3)), "#76541f");
    EXPECT_EQ(hex(ensureContrast(c("#f5d58a"), c("#a6adb4"), 3)), "#67593a");
}

TEST(ThemeColours, LightCounterpart)
{
    struct Case
    {
        const char* in;
        bool gradient;
        const char* out;
    };
    const Case cases[] = {
        {"#000000", false, "#000000"}, {"#1e1e1e", false, "#a8afb6"}, // table entries win, also for gradients
        {"#262626", true, "#a9c4c0"},  {"#333333", false, "#6c757f"},
        {"#1a1a1a", false, "#b7bdc3"}, // near-black grey: flat fill
        {"#1a1a1a", true, "#a9afb5"},  // and gradient band
        {"#2b2b2b", false, "#a8aeb4"}, // lower clamp
        {"#050505", false, "#c0c6cc"}, // upper clamp 204
        {"#777777", false, "#777777"}, // mid grey keeps its value
        {"#ffcc00", false, "#ffcc00"}, // already light
        {"#4a90d9", false, "#3e79b7"}, // darkened to 4.5:1 on white
        {"#1f3a5f", false, "#afbfd4"}, // pale tint of the same hue
    };
    for (const Case& k : cases)
        EXPECT_EQ(hex(qd::ui::lightCounterpart(c(k.in), k.gradient)), k.out)
            << k.in << " gradient " << k.gradient;
}

TEST(ThemeColours, LightLineColor)
{
    const std::pair<const char*, const char*> cases[] = {
        {"#1f7f7c", "#1f7f7c"}, {"#000000", "#000000"}, {"#333333", "#6c757f"}, {"#585858", "#4b535c"},
        {"#29aeaa", "#03332f"}, {"#444444", "#6c757f"}, {"#777777", "#777777"}, {"#f07a72", "#5c0f08"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(hex(qd::ui::lightLineColor(c(in))), out) << in;

    // Any other coloured line reaches 3:1 against the light panel grey.
    const Rgb panel = c("#aab0b7");
    const Rgb mapped = qd::ui::lightLineColor(c("#4a90d9"));
    EXPECT_GE(qd::ui::contrastRatio(mapped, panel), 3.0);
    EXPECT_NE(hex(mapped), "#4a90d9");
}

TEST(ThemeColours, LightTextColor)
{
    const Rgb panel = c("#a6adb4");
    EXPECT_EQ(hex(qd::ui::lightTextColor(c("#e8e8e8"), panel, 4.5)), "#0b0d0f");
    EXPECT_EQ(hex(qd::ui::lightTextColor(c("#dddddd"), panel, 4.5)), "#313539");
    EXPECT_EQ(hex(qd::ui::lightTextColor(c("#707070"), panel, 0)), "#5c646c");
    // A dark background gets no adaptation at all.
    for (const char* colour : {"#e8e8e8", "#000000", "#f07a72", "#dddddd"})
        EXPECT_EQ(hex(qd::ui::lightTextColor(c(colour), c("#333333"), 4.5)), colour);
}

} // namespace
