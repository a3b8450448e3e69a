// The view modes on a real window drawing with OpenGL (Xvfb + Mesa): MPR and
// 3D entered from the View menu's actions on the generated phantom with the
// MPR cursor on the marker in all three planes, the measurements of the MPR
// panes kept across leaving the MPR, the cine playing and stopping, the
// Projection menu on the MPR panes, and a workspace saved and reopened with
// its layout, slice, window and zoom, and in MPR.
#include "app/mainwindow/main_window.h"
#include "dicom/geometry/volume_geometry.h"
#include "tests/app/startup_env.h"
#include "tests/app/window_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>

namespace {

using qd::app::MainWindow;
using qd::test::waitFor;
using qd::view::SliceView;
namespace sg = qd::tools::samplegen;

class ViewModes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
    }
    void TearDown() override { qunsetenv("QD_DATA_DIR"); }
    QTemporaryDir dir_;

    QString phantom(const QString& name = QStringLiteral("ct"))
    {
        const QString folder = dir_.filePath(name);
        qd::test::writePhantomCt(folder);
        return folder;
    }

    static void trigger(MainWindow& w, const char* name)
    {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
};

// The marker's centre in a view's volume coordinates: Rᵀ (p − t).
std::array<double, 3> markerInVolume(const qd::dicom::Volume& volume)
{
    const auto m = qd::dicom::volumeToPatient(volume);
    const auto c = sg::marker().centre;
    const double d[3] = {c.x - m[3], c.y - m[7], c.z - m[11]};
    std::array<double, 3> local{0, 0, 0};
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 3; ++r)
            local[static_cast<std::size_t>(col)] += m[static_cast<std::size_t>(4 * r + col)] * d[r];
    return local;
}

std::array<double, 3> toPatient(const qd::dicom::Volume& volume, const std::array<double, 3>& p)
{
    const auto m = qd::dicom::volumeToPatient(volume);
    std::array<double, 3> out{m[3], m[7], m[11]};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[static_cast<std::size_t>(r)] +=
                m[static_cast<std::size_t>(4 * r + c)] * p[static_cast<std::size_t>(c)];
    return out;
}

// Pixels of the marker (the only tissue left white at W 400 / L 1800).
int whitePixels(SliceView* view)
{
    view->setWindowLevel(400, 1800);
    auto img = view->grabImage();
    int dims[3];
    img->GetDimensions(dims);
    int n = 0;
    for (int y = 0; y < dims[1]; ++y)
        for (int x = 0; x < dims[0]; ++x) {
            auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
            n += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    return n;
}

TEST_F(ViewModes, MprFromTheMenuPutsTheCursorOnTheMarkerInAllThreePlanes)
{
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    qd::test::openInWindow(window, {phantom()});
    auto* grid = window.viewerGrid();
    ASSERT_TRUE(waitFor([&] { return window.findChild<QAction*>(QStringLiteral("modoMpr"))->isEnabled(); }));
    trigger(window, "modoMpr");
    ASSERT_TRUE(grid->mprMode());
    EXPECT_FALSE(grid->volumePaneInUse());
    EXPECT_EQ(grid->activePane(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window.paneSeries()[static_cast<std::size_t>(i)], window.paneSeries()[0]);
    EXPECT_EQ(window.paneSeries()[3], -1);
    auto* exit = window.findChild<QPushButton*>(QStringLiteral("sairModo"));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isVisible());

    // A click of the cross on pane 0 at the marker moves all three planes.
    SliceView* axial = grid->pane(0);
    const auto local = markerInVolume(axial->volume());
    axial->setSlice(axial->sliceIndexAt(local[2]));
    axial->pickCrosshairAt({local[0], local[1]});
    const double* spacing = axial->volume().image->GetSpacing();
    const auto marker = sg::marker().centre;
    const double expected[3] = {marker.x, marker.y, marker.z};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "pane " << i);
        SliceView* v = grid->pane(i);
        ASSERT_TRUE(v->crosshairShown());
        const auto patient = toPatient(v->volume(), v->crosshairPoint());
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(patient[static_cast<std::size_t>(a)], expected[a], spacing[a] / 2) << "axis " << a;
        EXPECT_NEAR(v->sliceCoordinate(), local[static_cast<std::size_t>(v->axis())],
                    spacing[v->axis()] / 2 + 1e-6);
        EXPECT_GT(whitePixels(v), 4) << "the marker is not on the plane shown";
    }

    // Leaving the MPR keeps a measurement of the coronal pane with its
    // series; entering again gives it back.
    SliceView* coronal = grid->pane(1);
    qd::measure::Measurement m;
    m.axis = coronal->axis();
    m.slice = coronal->sliceIndex();
    m.points = {{local[0] - 10, local[2]}, {local[0] + 10, local[2]}};
    coronal->loadMeasurements({m});
    exit->click();
    ASSERT_FALSE(grid->mprMode());
    EXPECT_FALSE(exit->isVisible());
    trigger(window, "modoMpr");
    ASSERT_TRUE(grid->mprMode());
    EXPECT_EQ(grid->pane(1)->measurements().size(), 1u);

    // The Projection menu projects on all three MPR panes.
    trigger(window, "projecao-1");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid->pane(i)->slabMode(), 1) << i;

    // 3D alone: the 3D bar shows and the exit button does not; MPR + 3D the
    // other way round.
    trigger(window, "modoVolume3d");
    ASSERT_TRUE(grid->volumePaneInUse());
    EXPECT_FALSE(grid->mprMode());
    EXPECT_TRUE(grid->volumeView()->hasVolume());
    EXPECT_FALSE(exit->isVisible());
    auto* bar = grid->findChild<QFrame*>(QStringLiteral("vrBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    window.findChild<QAction*>(QStringLiteral("layout-1x1"))->trigger();
    trigger(window, "modoMpr3d");
    EXPECT_TRUE(grid->mprMode());
    EXPECT_TRUE(grid->volumePaneInUse());
    EXPECT_TRUE(exit->isVisible());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ViewModes, MprRefusesASingleImageAndTheCinePlaysWrapsAndStops)
{
    MainWindow window;
    window.resize(900, 700);
    window.show();
    EXPECT_FALSE(window.enterMpr(false)); // nothing loaded
    qd::test::openInWindow(window, {phantom()});
    SliceView* view = window.viewerGrid()->pane(0);
    const int n = view->sliceCount();
    ASSERT_GT(n, 2);
    view->setSlice(n - 1);
    window.cineStep(1);
    EXPECT_EQ(view->sliceIndex(), 0);
    window.cineStep(-1);
    EXPECT_EQ(view->sliceIndex(), n - 1);

    QSignalSpy steps(view, &SliceView::sliceChanged);
    window.setCineFps(60);
    window.playAction()->trigger();
    ASSERT_TRUE(window.cinePlaying());
    ASSERT_TRUE(waitFor([&] { return steps.size() >= 5; }));
    auto* bar = window.viewerGrid()->findChild<QFrame*>(QStringLiteral("cineBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    window.playAction()->trigger();
    EXPECT_FALSE(window.cinePlaying());
    EXPECT_FALSE(window.playAction()->isChecked());
}

TEST_F(ViewModes, WorkspaceReopensWithItsLayoutSliceWindowAndZoomAndInMpr)
{
    const QString a = phantom(QStringLiteral("a"));
    qd::test::writePhantomCt(dir_.filePath(QStringLiteral("b")), 2, "orvane-ct-b");
    const QStringList paths{a, dir_.filePath(QStringLiteral("b"))};
    double zoom = 0;
    {
        MainWindow window;
        window.resize(1000, 700);
        window.show();
        qd::test::openInWindow(window, paths);
        ASSERT_EQ(window.seriesList().size(), 2u);
        window.chooseGridLayout(1, 2);
        auto* grid = window.viewerGrid();
        ASSERT_TRUE(waitFor([&] { return grid->pane(1)->hasVolume(); }));
        SliceView* right = grid->pane(1);
        right->setSlice(9);
        right->setWindowLevel(321, 45);
        right->setCameraFocus(right->viewState().cameraFocalPoint, right->fitScale() / 2.0);
        grid->setActivePane(1);
        const auto layout = window.captureLayout();
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->frames.size(), 2u);
        ASSERT_TRUE(layout->frames[1].zoom);
        zoom = *layout->frames[1].zoom;
        EXPECT_NEAR(zoom, 2.0, 1e-6);
        EXPECT_FALSE(layout->frames[0].zoom); // never moved: no zoom
        window.saveCurrentWorkspace();
    }
    {
        MainWindow window;
        window.resize(1000, 700);
        window.show();
        qd::test::openInWindow(window, paths);
        auto* grid = window.viewerGrid();
        ASSERT_EQ(grid->rows() * grid->columns(), 2);
        ASSERT_TRUE(waitFor([&] { return grid->pane(1)->hasVolume() && grid->pane(1)->sliceIndex() == 9; }));
        SliceView* right = grid->pane(1);
        EXPECT_DOUBLE_EQ(right->windowWidth(), 321);
        EXPECT_DOUBLE_EQ(right->windowLevel(), 45);
        EXPECT_NEAR(right->fitScale() / right->viewState().parallelScale, zoom, 1e-6);
        EXPECT_EQ(grid->activePane(), 1);

        // Saved in MPR, it reopens in MPR (entered directly, whatever the gate).
        grid->setActivePane(0);
        ASSERT_TRUE(window.enterMpr(false));
        window.saveCurrentWorkspace();
    }
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    qd::test::openInWindow(window, paths);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->mprMode(); }));
    EXPECT_TRUE(window.viewerGrid()->pane(2)->hasVolume());
}

} // namespace
