// Tests that draw need a real OpenGL 3.2 context (Mesa on Xvfb) and VTK
// rendering into it; this checks the display wrapper gives them both.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

TEST(Display, QtCreatesAnOpenGl32CoreContext)
{
    QSurfaceFormat fmt;
    fmt.setVersion(3, 2);
    fmt.setProfile(QSurfaceFormat::CoreProfile);
    QOpenGLContext ctx;
    ctx.setFormat(fmt);
    ASSERT_TRUE(ctx.create());
    QOffscreenSurface surface;
    surface.setFormat(ctx.format());
    surface.create();
    ASSERT_TRUE(ctx.makeCurrent(&surface));
    const auto v = ctx.format().version();
    EXPECT_GE(v.first * 10 + v.second, 32);
}

TEST(Display, VtkRendersTheBackgroundColour)
{
    vtkNew<vtkRenderer> renderer;
    renderer->SetBackground(1.0, 0.0, 0.0);
    vtkNew<vtkRenderWindow> window;
    window->SetOffScreenRendering(1);
    window->SetSize(64, 48);
    window->AddRenderer(renderer);
    window->Render();
    vtkNew<vtkUnsignedCharArray> pixels;
    window->GetRGBACharPixelData(0, 0, 63, 47, 1, pixels);
    ASSERT_EQ(pixels->GetNumberOfTuples(), 64 * 48);
    const unsigned char* p = pixels->GetPointer(0) + 4 * (24 * 64 + 32);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}
