// Outlined text actors and clean window captures rendered for real (Xvfb +
// Mesa): the outline shows around the text, the text image is rendered once
// per change, the bounding box grows by the outline, captures leave the
// overlays out, and texts in other scripts show their glyphs.
#include "view/text/measure_label_actor.h"
#include "view/text/outlined_text.h"
#include "view/text/screen_font.h"
#include "view/text/script_text.h"

#include <QImage>

#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

namespace {

class TextOutlineGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window_->SetOffScreenRendering(1);
        window_->SetSize(200, 120);
        window_->AddRenderer(renderer_);
        renderer_->SetBackground(0.5, 0.5, 0.5);
    }

    vtkSmartPointer<vtkTextActor> whiteText(const char* text)
    {
        auto actor = qd::view::newOutlinedTextActor();
        actor->SetInput(text);
        actor->GetTextProperty()->SetFontSize(28);
        actor->GetTextProperty()->SetColor(1, 1, 1);
        actor->GetTextProperty()->SetFontFamilyToArial();
        actor->GetTextProperty()->BoldOn();
        actor->SetPosition(20, 40);
        return actor;
    }

    vtkNew<vtkRenderWindow> window_;
    vtkNew<vtkRenderer> renderer_;
};

TEST_F(TextOutlineGl, WhiteTextGetsADarkOutlineAndRendersOncePerChange)
{
    window_->SetDPI(72);
    auto text = whiteText("HIH");
    renderer_->AddActor2D(text);
    const quint64 before = qd::view::outlinedTextRenders();
    window_->Render();
    window_->Render();
    EXPECT_EQ(qd::view::outlinedTextRenders(), before + 1);
    EXPECT_EQ(qd::view::outlineWidthOf(text), 1);

    // The text's own pixels are white and the outline darker than the grey
    // background, both in the capture that keeps the text.
    const QImage image = qd::view::grabWindowImage(window_, {text}, {}, false);
    ASSERT_FALSE(image.isNull());
    int white = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            white += g > 230;
            dark += g < 90;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(dark, 10);

    text->SetInput("HIHI");
    window_->Render();
    EXPECT_EQ(qd::view::outlinedTextRenders(), before + 2);
    text->GetTextProperty()->SetColor(0.1, 0.1, 0.1);
    window_->Render();
    EXPECT_EQ(qd::view::outlinedTextRenders(), before + 3);
}

TEST_F(TextOutlineGl, BoundingBoxGrowsByTheOutlineWidth)
{
    for (int dpi : {72, 144}) {
        SCOPED_TRACE(dpi);
        window_->SetDPI(dpi);
        auto outlined = whiteText("Medida");
        vtkNew<vtkTextActor> plain;
        plain->SetInput("Medida");
        plain->GetTextProperty()->ShallowCopy(outlined->GetTextProperty());
        renderer_->AddActor2D(outlined);
        renderer_->AddActor2D(plain);
        window_->Render();
        const int r = dpi / 72;
        EXPECT_EQ(qd::view::outlineWidthOf(outlined), r);
        EXPECT_EQ(qd::view::outlineWidthOf(plain), 0);
        double a[4], b[4];
        outlined->GetBoundingBox(renderer_, a);
        plain->GetBoundingBox(renderer_, b);
        EXPECT_NEAR((a[1] - a[0]) - (b[1] - b[0]), 2 * r, 1e-9);
        EXPECT_NEAR((a[3] - a[2]) - (b[3] - b[2]), 2 * r, 1e-9);
        renderer_->RemoveActor2D(outlined);
        renderer_->RemoveActor2D(plain);
    }
}

TEST_F(TextOutlineGl, CaptureLeavesOverlaysOutAndRestoresThem)
{
    renderer_->SetBackground(0, 0, 0);
    vtkNew<vtkPlaneSource> plane;
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(plane->GetOutputPort());
    vtkNew<vtkActor> square;
    square->SetMapper(mapper);
    square->GetProperty()->SetColor(0, 0, 1);
    square->GetProperty()->LightingOff();
    renderer_->AddActor(square);
    renderer_->ResetCamera();
    auto text = whiteText("TEXTO");
    text->GetTextProperty()->SetColor(1, 0, 0);
    renderer_->AddActor2D(text);
    vtkNew<vtkRenderer> front;
    front->SetLayer(1);
    window_->SetNumberOfLayers(2);
    window_->AddRenderer(front);
    vtkNew<vtkTextActor> frontText;
    frontText->SetInput("FRENTE");
    frontText->GetTextProperty()->SetFontSize(30);
    frontText->GetTextProperty()->SetColor(0, 1, 0);
    front->AddActor2D(frontText);
    window_->Render();

    const QImage image = qd::view::grabWindowImage(window_, {}, {square}, false);
    // The square was hidden too: the capture is all black and stays whole.
    EXPECT_EQ(image.size(), QSize(200, 120));
    const QImage withSquare = qd::view::grabWindowImage(window_, {}, {}, true);
    ASSERT_FALSE(withSquare.isNull());
    int blue = 0, other = 0;
    for (int y = 0; y < withSquare.height(); ++y)
        for (int x = 0; x < withSquare.width(); ++x) {
            const QColor c = withSquare.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 40 && c.green() < 40)
                ++blue;
            else if (c.red() > 60 || c.green() > 60)
                ++other;
        }
    EXPECT_GT(blue, 100);
    EXPECT_EQ(other, 0); // neither text shows
    // Everything is back afterwards.
    EXPECT_TRUE(text->GetVisibility());
    EXPECT_TRUE(square->GetVisibility());
    EXPECT_TRUE(front->GetDraw());
    EXPECT_TRUE(qd::view::grabWindowImage(nullptr, {}, {}, false).isNull());

    // The line spacing measured on a real renderer stays in its limits.
    vtkNew<vtkTextProperty> p;
    p->SetFontSize(14);
    const double spacing = qd::view::overlayLineSpacing(p, renderer_, 1, 18);
    EXPECT_GE(spacing, 0.85);
    EXPECT_LE(spacing, 3.0);
}

TEST_F(TextOutlineGl, TextsInEveryScriptShowTheirGlyphs)
{
    renderer_->SetBackground(0, 0, 0);
    window_->SetDPI(72);
    window_->SetSize(320, 120);
    const auto lit = [&](vtkTextActor* actor) {
        const QImage image = qd::view::grabWindowImage(window_, {actor}, {}, false);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) > 150;
        return n;
    };
    for (const char* text : {"قباني لنزار", "שרון דבורה", "ﾔﾏﾀﾞ ﾀﾛｳ", "やまだ たろう", "김희중", "王 小東"}) {
        // Measurement labels and outlined overlay texts, in the overlays' font.
        for (const bool outlined : {false, true}) {
            SCOPED_TRACE(testing::Message() << text << (outlined ? " outlined" : " label"));
            vtkSmartPointer<vtkTextActor> actor;
            if (outlined)
                actor = qd::view::newOutlinedTextActor();
            else
                actor = vtkSmartPointer<qd::view::MeasureLabelActor>::New();
            qd::view::applyScreenFont(actor->GetTextProperty(), false);
            actor->GetTextProperty()->SetFontSize(28);
            actor->GetTextProperty()->SetColor(1, 1, 1);
            actor->SetInput(text);
            actor->SetPosition(20, 40);
            renderer_->AddActor2D(actor);
            const quint64 before = qd::view::qtTextRenders();
            window_->Render();
            window_->Render();
            EXPECT_EQ(qd::view::qtTextRenders(), before + 1); // drawn once, then reused
            EXPECT_TRUE(qd::view::ScriptTextActor::SafeDownCast(actor)->drawnByQt());
            EXPECT_GT(lit(actor), 60);
            double box[4];
            actor->GetBoundingBox(renderer_, box);
            EXPECT_GT(box[1] - box[0], 30);
            renderer_->RemoveActor2D(actor);
        }
    }
    // Latin text stays on VTK's own path.
    auto latin = qd::view::newOutlinedTextActor();
    qd::view::applyScreenFont(latin->GetTextProperty(), false);
    latin->SetInput("SILVA JOAO 12,5 mm");
    renderer_->AddActor2D(latin);
    const quint64 before = qd::view::qtTextRenders();
    window_->Render();
    EXPECT_EQ(qd::view::qtTextRenders(), before);
    EXPECT_FALSE(qd::view::ScriptTextActor::SafeDownCast(latin)->drawnByQt());
    EXPECT_GT(lit(latin), 20);
}

} // namespace
