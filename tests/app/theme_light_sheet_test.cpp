// Light rewriting of dark style sheets, against worked values.
#include "app/theme/light_stylesheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qd::ui::lightenStyleSheet;

TEST(ThemeLightSheet, WorkedConversions)
{
    struct Case
    {
        const char* dark;
        const char* light;
    };
    const Case cases[] = {
        // An inline declaration list (no braces).
        {"color: #e8e8e8; background: #1e1e1e", "color: #0b0d0f; background: #a8afb6"},
        {"QWidget { background-color: #1e1e1e; color: #e8e8e8; border: 1px solid #333333; }",
         "QWidget { background-color: #a8afb6; color: #0b0d0f; border: 1px solid #6c757f; }"},
        // A faint white wash becomes a faint black one; a strong one stays.
        {"QWidget { background: rgba(255,255,255,0.08); }", "QWidget { background: rgba(0,0,0,0.08); }"},
        {"QWidget { background: rgba(255,255,255,0.6); }", "QWidget { background: rgba(255,255,255,0.6); }"},
        // Table entry for the first stop, gradient band for the second.
        {"QWidget { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e2e2e, stop:1 #1a1a1a); }",
         "QWidget { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #b0b6bc, stop:1 #a9afb5); }"},
        {"QFrame { background: rgb(30, 30, 30); color: white; }",
         "QFrame { background: rgba(168,175,182,255); color: #1c2024; }"},
        {"QFrame { background: RGB(30,30,30); }", "QFrame { background: RGB(30,30,30); }"},
        {"QLineEdit { selection-background-color: #2a82da; selection-color: #ffffff; }",
         "QLineEdit { selection-background-color: #236db7; selection-color: #ffffff; }"},
        // Disabled text is mapped without contrast enforcement.
        {"QPushButton:disabled { color: #707070; }", "QPushButton:disabled { color: #5c646c; }"},
        // A translucent coloured fill under text is darkened until white reads
        // on it, then the text is lightened against the blend.
        {"QFrame { background: rgba(42,130,218,0.7); color: #e8e8e8; }",
         "QFrame { background: rgba(32,100,169,0.7); color: #ffffff; }"},
        {"QFrame { background: rgba(42,130,218,0.7); }", "QFrame { background: rgba(42,130,218,0.7); }"},
        {"QFrame { background: #20ffffff; border: 1px solid #20ffffff; }",
         "QFrame { background: #20000000; border: 1px solid #20000000; }"},
        {"QFrame { background: #80ffffff; border: 1px solid #80ffffff; }",
         "QFrame { background: #80ffffff; border: 1px solid #80000000; }"},
        // Separator fills are lines.
        {"QToolBar::separator { background: #3a3a3a; }", "QToolBar::separator { background: #6c757f; }"},
        {"QLabel { color: rgba(255,255,255,0.5); }", "QLabel { color: rgba(28,32,36,0.5); }"},
        // Seven hex digits are no colour; three digits come out as six.
        {"QLabel { border: 1px solid #1e1e1e1; }", "QLabel { border: 1px solid #1e1e1e1; }"},
        {"QLabel { color: #abc; }", "QLabel { color: #3c4147; }"},
        {"", ""},
        {"a { b }", "a { b }"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(lightenStyleSheet(k.dark), k.light) << "dark: " << k.dark;
}

TEST(ThemeLightSheet, ToolGradientsAndTheirVariantsStayDark)
{
    const std::string sheet =
        "QToolBar QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e2e2e, stop:1 "
        "#1a1a1a); }\n"
        "QToolBar QToolButton:hover { color: #e8e8e8; background: #333333; }\n"
        "QLabel { color: #e8e8e8; }\n";
    EXPECT_EQ(lightenStyleSheet(sheet),
              "QToolBar QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
              "stop:0 #2e2e2e, stop:1 #1a1a1a); }\n"
              "QToolBar QToolButton:hover { color: #e8e8e8; background: #333333; }\n"
              "QLabel { color: #0b0d0f; }\n");
}

TEST(ThemeLightSheet, MalformedTextIsCopied)
{
    const char* cases[] = {
        "QLabel { color: #e8e8e8; ",            // no closing brace
        "QLabel { colour #e8e8e8 }",            // no ':'
        "QLabel { border: rgb(1,2) }",          // too few arguments
        "QLabel { border: 1px solid #12345g }", // hex run followed by a letter
    };
    for (const char* sheet : cases)
        EXPECT_EQ(lightenStyleSheet(sheet), sheet) << sheet;
    // A stray '}' before the first rule is part of its selector text.
    EXPECT_EQ(lightenStyleSheet("} QLabel { color: #e8e8e8; }"), "} QLabel { color: #0b0d0f; }");
    // Comments, selectors and other properties survive byte for byte.
    EXPECT_EQ(lightenStyleSheet("/* x: #e8e8e8 */ QLabel#a { font-size: 11px; color: #e8e8e8; }"),
              "/* x: #e8e8e8 */ QLabel#a { font-size: 11px; color: #0b0d0f; }");
}

TEST(ThemeLightSheet, ColourTokens)
{
    using qd::ui::findColourTokens;
    auto tokens = findColourTokens("1px solid #AbC");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].rgb, (qd::ui::Rgb{0xaa, 0xbb, 0xcc}));
    EXPECT_EQ(tokens[0].begin, 10u);
    EXPECT_EQ(tokens[0].end, 14u);

    tokens = findColourTokens("rgba(300, 12.7, 5, 50%) whitesmoke Black offwhite");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_TRUE(tokens[0].functional);
    EXPECT_EQ(tokens[0].rgb, (qd::ui::Rgb{255, 12, 5}));
    EXPECT_EQ(tokens[0].alphaText, " 50%");
    EXPECT_NEAR(tokens[0].alpha, 50 / 255.0, 1e-12);
    EXPECT_EQ(tokens[1].rgb, (qd::ui::Rgb{0, 0, 0}));

    tokens = findColourTokens("#40112233 xrgb(1,2,3) rgb(4,5,6)");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_TRUE(tokens[0].hasAlphaByte);
    EXPECT_EQ(tokens[0].alphaByte, 0x40);
    EXPECT_EQ(tokens[0].rgb, (qd::ui::Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(tokens[1].alphaText, "255");
    EXPECT_EQ(qd::ui::formatColour(tokens[1], qd::ui::Rgb{10, 0, 255}), "rgba(10,0,255,255)");
    EXPECT_EQ(qd::ui::formatColour(tokens[0], qd::ui::Rgb{10, 0, 255}), "#400a00ff");

    // Alpha forms: fraction capped at 1, small integers as is, others /255.
    struct AlphaCase
    {
        const char* value;
        double alpha;
    };
    const AlphaCase alphas[] = {{"rgba(1,2,3,)", 1.0},    {"rgba(1,2,3, 0.35)", 0.35},
                                {"rgba(1,2,3,1.5)", 1.0}, {"rgba(1,2,3,1)", 1.0},
                                {"rgba(1,2,3,0)", 0.0},   {"rgba(1,2,3,128)", 128 / 255.0},
                                {"rgba(1,2,3,999)", 1.0}};
    for (const AlphaCase& a : alphas) {
        tokens = findColourTokens(a.value);
        ASSERT_EQ(tokens.size(), 1u) << a.value;
        EXPECT_NEAR(tokens[0].alpha, a.alpha, 1e-9) << a.value;
    }
}

TEST(ThemeLightSheet, DeclarationsIgnoreSemicolonsInParentheses)
{
    const std::string body = " Color : red; background: url(a;b); broken; x: (open";
    const auto declarations = qd::ui::parseDeclarations(body);
    ASSERT_EQ(declarations.size(), 2u);
    EXPECT_EQ(declarations[0].name, "color");
    EXPECT_EQ(declarations[1].name, "background");
    EXPECT_EQ(body.substr(declarations[1].valueBegin, declarations[1].valueEnd - declarations[1].valueBegin),
              " url(a;b)");

    const auto keys = qd::ui::selectorKeys(" QToolBar QToolButton:hover ,, QLabel#x ");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], "QToolBar QToolButton");
    EXPECT_EQ(keys[1], "QLabel#x");
}

} // namespace
