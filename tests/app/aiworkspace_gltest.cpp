// The AI workspace under a real X server: its grid renders a loaded series
// (the grab is an image, not black) while the window system never maps its
// host window, and the reading grid on screen is left as it was.
#include "app/mainwindow/main_window.h"
#include "tests/app/window_fixture.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QImage>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qd::app::MainWindow;

int brightest(const QImage& image)
{
    int best = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            best = std::max(best, qGray(rgb.pixel(x, y)));
    return best;
}

TEST(AiWorkspaceDrawn, GridRendersOffScreenAndIsNeverMapped)
{
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QTemporaryDir dir;
    qd::test::writePhantomCt(dir.path());
    MainWindow window;
    window.show();
    qd::test::openInWindow(window, {dir.path()});
    qd::view::ViewerGrid* reading = window.viewerGrid();
    const std::string readingSeries = reading->pane(0)->volume().seriesUid;

    window.ensureAiWorkspace();
    QWidget* host = window.aiHost();
    host->resize(800, 600);
    host->show();
    auto* aiGrid = host->findChild<qd::view::ViewerGrid*>(QStringLiteral("gradeSovra"));
    ASSERT_NE(aiGrid, nullptr);
    bool loaded = false;
    window.runInAiWorkspace([&] {
        window.loadSeries(
            0, [&](bool ok) { loaded = ok; }, 0);
    });
    ASSERT_TRUE(qd::test::waitFor([&] { return loaded && aiGrid->pane(0)->hasVolume(); }));
    EXPECT_FALSE(window.workspaceShown());
    EXPECT_EQ(window.viewerGrid(), reading);
    EXPECT_EQ(reading->pane(0)->volume().seriesUid, readingSeries);

    // Rendered: the phantom's body is bright in the grab of the AI pane.
    const QImage grab = aiGrid->pane(0)->grabFramebuffer();
    ASSERT_FALSE(grab.isNull());
    EXPECT_GT(brightest(grab), 60);

    // Never on screen: Qt keeps it unexposed and the X server has it unmapped
    // (or not at all).
    EXPECT_TRUE(host->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_TRUE(!host->windowHandle() || !host->windowHandle()->isExposed());
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), host->windowTitle()});
    if (xwininfo.waitForFinished(10000)) {
        const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
        EXPECT_FALSE(out.contains(QStringLiteral("IsViewable"))) << out.toStdString();
    }
}

} // namespace
