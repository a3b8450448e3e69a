// Overlay text pieces without a display: the outline pixels, icon paths, word
// wrapping and cropping, measurement label actors and reuse, screen font and
// measurement style settings, label boxes and dashes.
#include "view/controls/pane_icon.h"
#include "view/render/label_layout.h"
#include "view/render/measure_style.h"
#include "view/text/measure_label_actor.h"
#include "view/text/outlined_text.h"
#include "view/text/screen_font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSettings>

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

namespace {

using Pixels = std::vector<std::uint8_t>;

// A w × h RGBA block with the given opaque pixels in one colour.
Pixels block(int w, int h, std::initializer_list<std::pair<int, int>> on,
             std::array<int, 3> rgb = {255, 255, 255}, int alpha = 255)
{
    Pixels p(static_cast<std::size_t>(w) * h * 4, 0);
    for (auto [x, y] : on) {
        std::uint8_t* q = p.data() + 4 * (static_cast<std::size_t>(y) * w + x);
        q[0] = static_cast<std::uint8_t>(rgb[0]);
        q[1] = static_cast<std::uint8_t>(rgb[1]);
        q[2] = static_cast<std::uint8_t>(rgb[2]);
        q[3] = static_cast<std::uint8_t>(alpha);
    }
    return p;
}

std::array<int, 4> px(const Pixels& out, int width, int x, int y)
{
    const std::uint8_t* q = out.data() + 4 * (static_cast<std::size_t>(y) * width + x);
    return {q[0], q[1], q[2], q[3]};
}

TEST(TextOutline, ColourFollowsTheTextLuma)
{
    struct Case
    {
        std::array<int, 3> text;
        int outline;
    };
    // White and yellow text get black, dark blue and red get white.
    for (const Case& c :
         {Case{{255, 255, 255}, 0}, Case{{255, 255, 0}, 0}, Case{{0, 0, 128}, 255}, Case{{200, 0, 0}, 255}}) {
        const Pixels in = block(3, 3, {{1, 1}}, c.text);
        const Pixels out = qd::view::outlineRgba(in.data(), 3, 3, 12, 2, 1.0, false);
        ASSERT_EQ(out.size(), 7u * 7u * 4u);
        const auto rim = px(out, 7, 3, 1); // two rows above the text pixel
        EXPECT_EQ(rim[0], c.outline);
        EXPECT_EQ(rim[3], static_cast<int>(std::lround(0.85 * 255)));
        const auto centre = px(out, 7, 3, 3);
        EXPECT_EQ(centre[0], c.text[0]);
        EXPECT_EQ(centre[3], 255);
    }
}

TEST(TextOutline, WidthTwoIsARimWithoutCorners)
{
    const Pixels in = block(1, 1, {{0, 0}});
    const Pixels out = qd::view::outlineRgba(in.data(), 1, 1, 4, 2, 1.0, false);
    // Output 5 × 5 with the pixel at (2, 2).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool corner = (x == 0 || x == 4) && (y == 0 || y == 4);
            EXPECT_EQ(px(out, 5, x, y)[3] > 0, !corner) << x << "," << y;
        }
}

TEST(TextOutline, WidthOneIsAShadowToTheLowerRight)
{
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp);
        const Pixels in = block(3, 3, {{1, 1}});
        const Pixels out = qd::view::outlineRgba(in.data(), 3, 3, 12, 1, 1.0, bottomUp);
        // Output 5 × 5, the pixel at (2, 2); "below" on screen is the next row
        // top-down and the previous one bottom-up.
        const int below = bottomUp ? 1 : 3, above = bottomUp ? 3 : 1;
        const int full = static_cast<int>(std::lround(0.85 * 255));
        EXPECT_EQ(px(out, 5, 3, below)[3], full); // lower right: full shadow
        EXPECT_EQ(px(out, 5, 3, 2)[3], static_cast<int>(std::lround(0.85 * (255 * 90 / 255)))); // right
        EXPECT_EQ(px(out, 5, 2, below)[3], static_cast<int>(std::lround(0.85 * (255 * 90 / 255))));
        EXPECT_EQ(px(out, 5, 1, 2)[3], static_cast<int>(std::lround(0.85 * (255 * 60 / 255)))); // left rim
        EXPECT_EQ(px(out, 5, 2, above)[3], static_cast<int>(std::lround(0.85 * (255 * 60 / 255))));
        EXPECT_EQ(px(out, 5, 1, above)[3], 0); // upper left stays clear
    }
}

TEST(TextOutline, OnePixelGapsAreFilledFaintly)
{
    // Two text pixels with a one-pixel gap between them, on one row.
    const Pixels in = block(5, 3, {{1, 1}, {3, 1}});
    const Pixels out = qd::view::outlineRgba(in.data(), 5, 3, 20, 1, 1.0, false);
    // Its dilated alpha is the left neighbour's at 90/255; a gap pixel then
    // gets only 90/255 of that outline strength.
    const int strength = static_cast<int>(std::lround(0.85 * (255 * 90 / 255)));
    EXPECT_EQ(px(out, 7, 3, 2)[3], strength * 90 / 255);
    // The same spot without the right-hand pixel is no gap.
    const Pixels single = block(5, 3, {{1, 1}});
    EXPECT_EQ(px(qd::view::outlineRgba(single.data(), 5, 3, 20, 1, 1.0, false), 7, 3, 2)[3], strength);
}

TEST(TextOutline, OpacityKeepsCoverageAndInvalidInputIsTransparent)
{
    // Text drawn at 0.7: alpha 179 is full coverage.
    const Pixels in = block(3, 3, {{1, 1}}, {255, 255, 255}, 179);
    const Pixels out = qd::view::outlineRgba(in.data(), 3, 3, 12, 2, 0.7, false);
    EXPECT_EQ(px(out, 7, 3, 1)[3], static_cast<int>(std::lround(0.85 * 255))); // outline not weakened
    EXPECT_EQ(px(out, 7, 3, 3)[3], static_cast<int>(std::lround(255 * 0.7)));  // glyph keeps its opacity
    // Opacity 0 counts as 0.05.
    const Pixels faint = block(3, 3, {{1, 1}}, {255, 255, 255}, 10);
    const Pixels zero = qd::view::outlineRgba(faint.data(), 3, 3, 12, 1, 0.0, false);
    const Pixels five = qd::view::outlineRgba(faint.data(), 3, 3, 12, 1, 0.05, false);
    EXPECT_EQ(zero, five);

    const Pixels empty = block(2, 2, {});
    struct Case
    {
        const std::uint8_t* data;
        int w, h, stride;
    };
    for (const Case& c : {Case{nullptr, 2, 2, 8}, Case{empty.data(), 2, 2, 8}, Case{in.data(), 3, 3, 11},
                          Case{in.data(), 0, 3, 12}}) {
        const Pixels o = qd::view::outlineRgba(c.data, c.w, c.h, c.stride, 1, 1.0, false);
        EXPECT_EQ(o.size(), static_cast<std::size_t>(c.w + 2) * (c.h + 2) * 4);
        EXPECT_TRUE(std::all_of(o.begin(), o.end(), [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_TRUE(qd::view::outlineRgba(nullptr, 0, 0, 0, -3, 1.0, false).empty());
}

TEST(TextOutline, QtImagesGrowAndKeepTheirPixelRatio)
{
    QImage text(10, 6, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    text.setPixel(4, 3, qRgba(255, 255, 255, 255));
    text.setDevicePixelRatio(2.0);
    const QImage out = qd::view::outlineImage(text, 2, 1.0);
    EXPECT_EQ(out.size(), QSize(14, 10));
    EXPECT_EQ(out.devicePixelRatio(), 2.0);
    EXPECT_EQ(qAlpha(out.pixel(6, 5)), 255);
    EXPECT_EQ(qRed(out.pixel(6, 3)), 0); // black rim round white text
    EXPECT_GT(qAlpha(out.pixel(6, 3)), 0);
    EXPECT_TRUE(qd::view::outlineImage(QImage(), 1, 1.0).isNull());

    // Drawn text leaves both its colour and its outline on the target.
    QImage target(120, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(qRgb(128, 128, 128));
    {
        QPainter p(&target);
        QFont font;
        font.setPixelSize(20);
        qd::view::drawOutlinedText(p, QRectF(0, 0, 120, 40), Qt::AlignHCenter | Qt::AlignVCenter,
                                   QStringLiteral("Ag\nAg"), font, Qt::white, 0, 1.0);
    }
    int white = 0, dark = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const int g = qGray(target.pixel(x, y));
            white += g > 240;
            dark += g < 40;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(dark, 10);
}

TEST(TextOutline, WrapAndCrop)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF fm(font);
    const int twoWords = static_cast<int>(std::ceil(fm.horizontalAdvance(QStringLiteral("alfa beta")))) + 1;
    EXPECT_EQ(qd::view::wrapText(QStringLiteral("alfa beta gama"), font, twoWords),
              QStringLiteral("alfa beta\ngama"));
    EXPECT_EQ(qd::view::wrapText(QStringLiteral("semespacosnenhum"), font, 5),
              QStringLiteral("semespacosnenhum"));
    EXPECT_EQ(qd::view::wrapText(QStringLiteral("a\n\nb"), font, 100), QStringLiteral("a\n\nb"));
    EXPECT_EQ(qd::view::wrapText(QStringLiteral("x y"), font, 0), QStringLiteral("x y"));

    QImage black(20, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(qd::view::cropToContent(black).size(), QSize(20, 10));
    black.setPixel(3, 4, qRgb(0, 40, 0));
    black.setPixel(12, 6, qRgb(11, 0, 0));
    black.setPixel(15, 9, qRgb(10, 10, 10)); // not above 10
    const QImage cut = qd::view::cropToContent(black);
    EXPECT_EQ(cut.format(), QImage::Format_RGB888);
    EXPECT_EQ(cut.size(), QSize(10, 3));
}

TEST(TextOverlay, PointSizeFollowsDpiAndScale)
{
    // The screen font scale is 100 % in a fresh settings folder.
    EXPECT_EQ(qd::view::overlayPointSize(12, 1, 72), 12);
    EXPECT_EQ(qd::view::overlayPointSize(12, 2, 144), 12);
    EXPECT_EQ(qd::view::overlayPointSize(12, 0, 0), 12);
    EXPECT_EQ(qd::view::overlayPointSize(12, 1, 96), 9);
    EXPECT_EQ(qd::view::overlayPointSize(4, 1, 72), 6);
    vtkNew<vtkTextProperty> p;
    qd::view::styleOverlayTextProperty(p, true, 13, 1, 72);
    EXPECT_EQ(p->GetFontSize(), 13);
    EXPECT_DOUBLE_EQ(p->GetOpacity(), 0.7);
    EXPECT_TRUE(p->GetBold());
    EXPECT_FALSE(p->GetShadow());
    qd::view::styleOverlayTextProperty(nullptr, true, 13, 1, 72);
    EXPECT_DOUBLE_EQ(qd::view::overlayLineSpacing(p, nullptr, 1, 14), 1.15);
}

TEST(IconPath, Grammar)
{
    using qd::view::parseIconPath;
    // Two separate lines.
    const QPainterPath cross = parseIconPath(QStringLiteral("M7 7L17 17M17 7L7 17"));
    ASSERT_EQ(cross.elementCount(), 4);
    EXPECT_TRUE(cross.elementAt(2).isMoveTo());
    const QPainterPath line = parseIconPath(QStringLiteral("M19.938 0.229L2.063 18.104"));
    ASSERT_EQ(line.elementCount(), 2);
    EXPECT_DOUBLE_EQ(line.elementAt(1).x, 2.063);
    // A relative move repeats as relative lines; z closes back to (1, 1).
    const QPainterPath tri = parseIconPath(QStringLiteral("m1 1 2 0 0 2z"));
    ASSERT_GE(tri.elementCount(), 3);
    EXPECT_EQ(QPointF(tri.elementAt(1)), QPointF(3, 1));
    EXPECT_EQ(QPointF(tri.elementAt(2)), QPointF(3, 3));
    EXPECT_EQ(tri.currentPosition(), QPointF(1, 1));
    // Packed numbers.
    const QPainterPath c = parseIconPath(QStringLiteral("M0 0c1.352.98 2.578 2.122 3.65 3.402"));
    ASSERT_EQ(c.elementCount(), 4);
    EXPECT_EQ(QPointF(c.elementAt(1)), QPointF(1.352, 0.98));
    EXPECT_EQ(QPointF(c.elementAt(3)), QPointF(3.65, 3.402));
    EXPECT_EQ(QPointF(parseIconPath(QStringLiteral("M0-4.719")).elementAt(0)), QPointF(0, -4.719));
    // A number after Z ends the path; Q ends it; a missing number reads as 0.
    EXPECT_EQ(parseIconPath(QStringLiteral("M1 1L2 2Z 5 5")).elementCount(), 3);
    EXPECT_EQ(parseIconPath(QStringLiteral("M0 0Q1 1 2 2")).elementCount(), 1);
    const QPainterPath missing = parseIconPath(QStringLiteral("M3 4L5"));
    EXPECT_EQ(missing.currentPosition(), QPointF(5, 0));
    // H and V, relative and absolute; S reflects the last control point.
    const QPainterPath hv = parseIconPath(QStringLiteral("M1 1h2v3H0V0"));
    EXPECT_EQ(QPointF(hv.elementAt(1)), QPointF(3, 1));
    EXPECT_EQ(QPointF(hv.elementAt(2)), QPointF(3, 4));
    EXPECT_EQ(QPointF(hv.elementAt(4)), QPointF(0, 0));
    const QPainterPath s = parseIconPath(QStringLiteral("M0 0C0 1 2 1 2 0S4 -1 4 0"));
    ASSERT_EQ(s.elementCount(), 7);
    EXPECT_EQ(QPointF(s.elementAt(4)), QPointF(2, -1)); // (2,0) mirrored from (2,1)
    // An "e" is a command: no exponents. Odd characters still end the parse.
    EXPECT_EQ(parseIconPath(QStringLiteral("M1e2 3")).elementCount(), 1);
    EXPECT_LE(parseIconPath(QStringLiteral("M1 1#L2 2")).elementCount(), 2);
    // Non-ASCII separators.
    EXPECT_EQ(QPointF(parseIconPath(QString::fromUtf8("M1\u00a02\u2003L3 4")).elementAt(1)), QPointF(3, 4));
}

TEST(IconPath, StrokeHalvesTheAlpha)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        qd::view::strokeIconPath({&p, QColor(255, 0, 0, 200)}, "M0 12L24 12", 4, 0.5);
    }
    const QColor c = image.pixelColor(12, 12);
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 0);
    EXPECT_EQ(c.alpha(), 100);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        qd::view::fillIconPath({&p, QColor(0, 0, 255)}, "M4 4H20V20H4Z");
    }
    EXPECT_EQ(image.pixelColor(12, 12), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
}

TEST(MeasureLabel, TypeAndModificationTime)
{
    auto label = vtkSmartPointer<qd::view::MeasureLabelActor>::New();
    EXPECT_TRUE(label->IsA("MeasureLabelActor"));
    EXPECT_TRUE(label->IsA("vtkActor2D"));
    EXPECT_TRUE(label->IsA("vtkTextActor"));
    EXPECT_STREQ(label->GetClassName(), "MeasureLabelActor");
    auto plain = vtkSmartPointer<vtkTextActor>::New();
    EXPECT_FALSE(plain->IsA("MeasureLabelActor"));

    label->SetInput("12,3 mm");
    const vtkMTimeType t = label->GetMTime();
    label->SetPosition(40, 50);
    label->GetPositionCoordinate()->SetValue(41, 52);
    EXPECT_EQ(label->GetMTime(), t);
    label->SetInput("12,4 mm");
    EXPECT_GT(label->GetMTime(), t);

    vtkNew<vtkTextProperty> p;
    EXPECT_EQ(qd::view::fontFamilyCode(p), 0);
    p->SetFontFamilyToCourier();
    EXPECT_EQ(qd::view::fontFamilyCode(p), 1);
    p->SetFontFamilyToTimes();
    EXPECT_EQ(qd::view::fontFamilyCode(p), 2);
    p->SetFontFamily(VTK_FONT_FILE);
    EXPECT_EQ(qd::view::fontFamilyCode(p), 4);
    p->SetFontFamily(VTK_UNKNOWN_FONT);
    EXPECT_EQ(qd::view::fontFamilyCode(p), 3);
}

TEST(MeasureLabel, UnchangedLabelsAreKept)
{
    auto make = [](const char* text) {
        auto a = vtkSmartPointer<qd::view::MeasureLabelActor>::New();
        a->SetInput(text);
        a->GetTextProperty()->SetFontSize(14);
        a->GetTextProperty()->SetColor(1, 1, 0);
        return a;
    };
    auto old = make("5,0 mm");
    auto moved = make("5,0 mm");
    moved->GetPositionCoordinate()->SetCoordinateSystemToWorld();
    moved->GetPositionCoordinate()->SetValue(3, 4, 5);
    moved->SetVisibility(false);
    auto kept = qd::view::keepLabelActor(old, moved);
    EXPECT_EQ(kept.Get(), old.Get());
    EXPECT_EQ(old->GetPositionCoordinate()->GetCoordinateSystem(), VTK_WORLD);
    EXPECT_DOUBLE_EQ(old->GetPositionCoordinate()->GetValue()[2], 5);
    EXPECT_FALSE(old->GetVisibility());

    auto recoloured = make("5,0 mm");
    recoloured->GetTextProperty()->SetColor(1, 0, 0);
    EXPECT_EQ(qd::view::keepLabelActor(old, recoloured).Get(), recoloured.Get());
    auto bigger = make("5,0 mm");
    bigger->GetTextProperty()->SetFontSize(15);
    EXPECT_EQ(qd::view::keepLabelActor(old, bigger).Get(), bigger.Get());
    auto other = make("5,1 mm");
    EXPECT_EQ(qd::view::keepLabelActor(old, other).Get(), other.Get());
    // Only measurement labels are reused.
    auto plain = vtkSmartPointer<vtkTextActor>::New();
    plain->SetInput("5,0 mm");
    plain->GetTextProperty()->ShallowCopy(old->GetTextProperty());
    auto again = make("5,0 mm");
    EXPECT_EQ(qd::view::keepLabelActor(plain, again).Get(), again.Get());
    EXPECT_EQ(qd::view::keepLabelActor(nullptr, again).Get(), again.Get());
}

class StyleSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings s;
        for (const char* key : {"tela/fonte/familia", "tela/fonte/negrito", "tela/fonte/italico",
                                "tela/fonte/tamanho", "medidas/cor", "medidas/espessura",
                                "medidas/espessuraPadrao3", "medidas/modoCor", "medidas/paleta"})
            s.remove(QString::fromLatin1(key));
    }
    void TearDown() override { SetUp(); }
};

TEST_F(StyleSettings, ScreenFontIsClamped)
{
    struct Case
    {
        QVariant family, size;
        int wantFamily, wantSize;
    };
    for (const Case& c : {Case{7, 40, 3, 60}, Case{-2, 400, 0, 250}, Case{2, 60, 2, 60},
                          Case{QVariant(), QVariant(), 0, 100}}) {
        SetUp();
        QSettings s;
        if (c.family.isValid())
            s.setValue(QStringLiteral("tela/fonte/familia"), c.family);
        if (c.size.isValid())
            s.setValue(QStringLiteral("tela/fonte/tamanho"), c.size);
        const qd::view::ScreenFont f = qd::view::readScreenFontSettings();
        EXPECT_EQ(f.family, c.wantFamily);
        EXPECT_EQ(f.sizePercent, c.wantSize);
    }
}

TEST_F(StyleSettings, MeasurementStyleMigratesOnceAndNeedsAValidColourForFixedMode)
{
    QSettings s;
    s.setValue(QStringLiteral("medidas/espessura"), 2.0);
    EXPECT_DOUBLE_EQ(qd::view::readMeasurementStyle().lineWidth, 3.0);
    EXPECT_TRUE(s.value(QStringLiteral("medidas/espessuraPadrao3")).toBool());
    s.setValue(QStringLiteral("medidas/espessura"), 2.0); // chosen later by the user
    EXPECT_DOUBLE_EQ(qd::view::readMeasurementStyle().lineWidth, 2.0);
    s.setValue(QStringLiteral("medidas/espessura"), 9.0);
    EXPECT_DOUBLE_EQ(qd::view::readMeasurementStyle().lineWidth, 6.0);

    s.setValue(QStringLiteral("medidas/modoCor"), QStringLiteral("fixa"));
    s.setValue(QStringLiteral("medidas/cor"), QStringLiteral("nada-de-cor"));
    EXPECT_FALSE(qd::view::readMeasurementStyle().fixedColour);
    s.setValue(QStringLiteral("medidas/cor"), QStringLiteral("#ff0000"));
    const auto fixed = qd::view::readMeasurementStyle();
    EXPECT_TRUE(fixed.fixedColour);
    EXPECT_EQ(fixed.colour, (qd::view::Rgb{1, 0, 0}));
    s.setValue(QStringLiteral("medidas/paleta"), 5);
    EXPECT_EQ(qd::view::readMeasurementStyle().palette, 2);

    const unsigned values[] = {0x22C7E8, 0xFF0000};
    const auto colours = qd::view::paletteColours(values, 2);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_DOUBLE_EQ(colours[0][0], 0x22 / 255.0);
    EXPECT_DOUBLE_EQ(colours[0][2], 0xE8 / 255.0);
    EXPECT_EQ(colours[1], (qd::view::Rgb{1, 0, 0}));
}

TEST(LabelBoxes, DashesRunOnAcrossSegments)
{
    using D = qd::view::Display2;
    const auto dashes = qd::view::dashSegments({D{0, 0}, D{5, 0}, D{10, 0}}, 6, 4);
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_EQ(dashes[0][0], (D{0, 0}));
    EXPECT_EQ(dashes[0][1], (D{5, 0}));
    EXPECT_EQ(dashes[1][0], (D{5, 0}));
    EXPECT_EQ(dashes[1][1], (D{6, 0}));
    // Longer: the pattern repeats from 10.
    const auto longer = qd::view::dashSegments({D{0, 0}, D{0, 25}}, 6, 4);
    ASSERT_EQ(longer.size(), 3u);
    EXPECT_EQ(longer[2][0], (D{0, 20}));
    EXPECT_EQ(longer[2][1], (D{0, 25}));
    EXPECT_TRUE(qd::view::dashSegments({D{1, 1}}, 6, 4).empty());
    EXPECT_EQ(qd::view::dashSegments({D{0, 0}, D{1, 0}, D{1, 0}, D{2, 2}}, 0, 4).size(), 3u);
    EXPECT_EQ(qd::view::dashSegments({D{0, 0}, D{0, 0}, D{3, 0}}, 6, 4).size(), 1u); // zero length skipped
    // Rounding once left the walk a hair short of a dash end, where it stopped
    // advancing and grew without end.
    const auto fine = qd::view::dashSegments({D{10, 10}, D{50, 10}}, 0.308772, 0.205848);
    EXPECT_GT(fine.size(), 70u);
    EXPECT_LT(fine.size(), 80u);
    EXPECT_DOUBLE_EQ(fine.front()[0][0], 10.0);
    // A pattern far finer than the line is drawn solid rather than walked.
    EXPECT_EQ(qd::view::dashSegments({D{0, 0}, D{1e6, 0}}, 1e-9, 1e-9).size(), 1u);
}

TEST(LabelBoxes, OverlapContextMatchesTheExplicitForm)
{
    const std::vector<qd::view::LabelBox> placed{{90, 90, 60, 30}};
    qd::view::OverlapContext c{&placed, 6, 4, 200};
    EXPECT_DOUBLE_EQ(qd::view::avoidLabelOverlap(c, 96, 92, 48, 20), 90 - 20 - 6);
    qd::view::OverlapContext none;
    none.viewportHeight = 200;
    EXPECT_DOUBLE_EQ(qd::view::avoidLabelOverlap(none, 96, 92, 48, 20), 92);
}

} // namespace
