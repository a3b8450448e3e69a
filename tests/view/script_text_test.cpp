// Overlay texts in other scripts without a display: which texts VTK's font
// path cannot draw, and the Qt-drawn images that stand in for them: placed as
// VTK places text, right to left where the script runs so, letters joined.
#include "view/text/script_text.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>

#include <vector>

namespace {

// Inter from Debian's package, as the overlays' own copy of it.
constexpr const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Medium.otf";

void useInter(vtkTextProperty* p)
{
    p->SetFontFamily(VTK_FONT_FILE);
    p->SetFontFile(kInter);
    p->SetFontSize(16);
    p->SetColor(1, 1, 1);
}

// Which columns of a text image hold ink.
std::vector<bool> inkColumns(vtkImageData* image)
{
    int d[3];
    image->GetDimensions(d);
    std::vector<bool> columns(static_cast<std::size_t>(d[0]), false);
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x)
            if (static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0))[3] > 100)
                columns[static_cast<std::size_t>(x)] = true;
    return columns;
}

// Runs of inked columns, left to right: their widths.
std::vector<int> inkRuns(const std::vector<bool>& columns)
{
    std::vector<int> runs;
    bool inside = false;
    for (const bool c : columns) {
        if (c && !inside)
            runs.push_back(0);
        if (c)
            ++runs.back();
        inside = c;
    }
    return runs;
}

vtkNew<vtkImageData> drawn(vtkTextProperty* p, const char* text)
{
    vtkNew<vtkImageData> image;
    int box[4];
    EXPECT_TRUE(qd::view::renderQtText(p, text, 96, image, box)) << text;
    return image;
}

TEST(ScriptText, TextsTheFontCannotDrawGoThroughQt)
{
    vtkNew<vtkTextProperty> inter;
    useInter(inter);
    vtkNew<vtkTextProperty> builtIn; // VTK's own Arial: Latin letters only
    builtIn->SetFontFamilyToArial();
    const struct
    {
        const char* text;
        bool inter, builtIn;
    } cases[] = {
        {"SILVA JOAO 12,5 mm", false, false},
        {"BUC JÉRÔME\nÄNEAS RÜDIGER", false, false},
        {"ΔΙΟΝΥΣΙΟΣ", false, true},
        {"ЛЮКCEМБYPГ", false, true},
        {"قباني لنزار", true, true},   // Arabic: shaping, right to left
        {"שרון דבורה", true, true},    // Hebrew: right to left
        {"ﾔﾏﾀﾞ ﾀﾛｳ", true, true},      // half-width katakana
        {"やまだ たろう", true, true}, // hiragana
        {"김희중", true, true},        // Hangul
        {"王 小東", true, true},       // Han
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qd::view::needsQtText(inter, c.text), c.inter);
        EXPECT_EQ(qd::view::needsQtText(builtIn, c.text), c.builtIn);
    }
    // A font that holds Hebrew still cannot order it right to left.
    vtkNew<vtkTextProperty> hebrew;
    hebrew->SetFontFamily(VTK_FONT_FILE);
    hebrew->SetFontFile("/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf");
    EXPECT_TRUE(qd::view::needsQtText(hebrew, "שרון"));
}

TEST(ScriptText, QtDrawnTextStandsWhereVtkPutsIt)
{
    vtkNew<vtkTextProperty> p;
    useInter(p);
    for (int h : {VTK_TEXT_LEFT, VTK_TEXT_CENTERED, VTK_TEXT_RIGHT})
        for (int v : {VTK_TEXT_BOTTOM, VTK_TEXT_CENTERED, VTK_TEXT_TOP})
            for (const char* text : {"Medida Ag", "SILVA JOAO\nP1\n01/02/1960"}) {
                SCOPED_TRACE(testing::Message() << h << " " << v << " " << text);
                p->SetJustification(h);
                p->SetVerticalJustification(v);
                int vtk[4], qt[4];
                ASSERT_TRUE(vtkTextRenderer::GetInstance()->GetBoundingBox(p, vtkStdString(text), vtk, 96));
                ASSERT_TRUE(qd::view::renderQtText(p, text, 96, nullptr, qt));
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR(qt[k], vtk[k], 0.04 * (vtk[1] - vtk[0]) + 2) << k;
            }
}

TEST(ScriptText, HebrewRunsRightToLeftAndArabicLettersJoin)
{
    vtkNew<vtkTextProperty> p;
    useInter(p);
    p->SetFontSize(28);
    // Vav is one narrow stroke, shin a wide letter: written vav first, the
    // vav stands at the right end.
    const auto narrow = inkRuns(inkColumns(drawn(p, "ו")));
    const auto wide = inkRuns(inkColumns(drawn(p, "ש")));
    ASSERT_EQ(narrow.size(), 1u);
    ASSERT_EQ(wide.size(), 1u);
    ASSERT_LT(2 * narrow[0], wide[0]);
    const auto word = inkRuns(inkColumns(drawn(p, "וש")));
    ASSERT_EQ(word.size(), 2u);
    EXPECT_LT(word.back(), (narrow[0] + wide[0]) / 2);
    // Three joined seens are one unbroken stroke; apart, three shapes.
    EXPECT_EQ(inkRuns(inkColumns(drawn(p, "سسس"))).size(), 1u);
    EXPECT_EQ(inkRuns(inkColumns(drawn(p, "س س س"))).size(), 3u);
}

TEST(ScriptText, EveryScriptLeavesInkAndBlocksKeepTheirLines)
{
    vtkNew<vtkTextProperty> p;
    useInter(p);
    for (const char* text : {"قباني لنزار", "שרון דבורה", "ﾔﾏﾀﾞ ﾀﾛｳ", "やまだ たろう", "김희중", "王 小東"}) {
        SCOPED_TRACE(text);
        const auto columns = inkColumns(drawn(p, text));
        const auto inked = std::count(columns.begin(), columns.end(), true);
        EXPECT_GT(inked, static_cast<long>(columns.size() / 2));
    }
    // Three lines are three line steps high, as VTK draws them; the colour
    // and opacity are the property's.
    p->SetOpacity(0.5);
    int one[4], three[4], vtk[4];
    ASSERT_TRUE(qd::view::renderQtText(p, "김희중", 96, nullptr, one));
    ASSERT_TRUE(qd::view::renderQtText(p, "김희중\n김희중\n김희중", 96, nullptr, three));
    ASSERT_TRUE(vtkTextRenderer::GetInstance()->GetBoundingBox(p, vtkStdString("A\nA\nA"), vtk, 96));
    EXPECT_NEAR(three[3] - three[2], vtk[3] - vtk[2], 3);
    EXPECT_GT(three[3] - three[2], 2 * (one[3] - one[2]));
    vtkNew<vtkImageData> image;
    ASSERT_TRUE(qd::view::renderQtText(p, "김", 96, image, one));
    int d[3];
    image->GetDimensions(d);
    int most = 0;
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x) {
            const auto* q = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
            most = std::max<int>(most, q[3]);
            if (q[3] > 0) {
                EXPECT_GT(q[0] + q[1] + q[2], 700);
            }
        }
    EXPECT_NEAR(most, 128, 2);
}

} // namespace
