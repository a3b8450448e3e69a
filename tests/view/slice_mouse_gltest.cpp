// Mouse input on a rendered slice view (Xvfb + Mesa), sent as real Qt events
// to the widget: a distance drawn with the pointer reads calibrated
// millimetres, a right drag windows, the wheel steps slices and zooms about
// the pointer, and a right click opens the menu.
#include "tests/support/slice_gl_support.h"
#include "view/interaction/slice_interactor_style.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::SliceView;

class SliceMouse : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qd::test::useVtkSurfaceFormat(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        saved_ = qd::view::mouseSettings();
        qd::view::setMouseSettings(qd::view::MouseSettings{});
        view_ = std::make_unique<SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(qd::test::ctVolume(), QStringLiteral("TC"));
        view_->setSlice(3);
        view_->renderNow();
    }

    void TearDown() override { qd::view::setMouseSettings(saved_); }

    static void settle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents();
    }

    // Widget position of an in-plane world point.
    QPoint widgetPoint(double u, double v)
    {
        auto* r = view_->renderer();
        r->SetWorldPoint(u, v, view_->sliceCoordinate(), 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        const double dpr = view_->devicePixelRatioF();
        return {static_cast<int>(std::lround(d[0] / dpr)),
                static_cast<int>(std::lround((view_->height() * dpr - 1 - d[1]) / dpr))};
    }

    // The plane point the view finds under a widget position.
    std::array<double, 2> planeAt(const QPoint& p)
    {
        const double dpr = view_->devicePixelRatioF();
        return *view_->displayToPlanePoint(p.x() * dpr, view_->height() * dpr - 1 - p.y() * dpr);
    }

    void mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p), QPointF(view_->mapToGlobal(p)), button, held, mods);
        QCoreApplication::sendEvent(view_.get(), &e);
    }

    void wheel(const QPoint& p, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(p), QPointF(view_->mapToGlobal(p)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view_.get(), &e);
    }

    // A drag of one button from a to b in `steps` moves.
    void drag(Qt::MouseButton button, const QPoint& a, const QPoint& b, int steps = 4,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, a, button, button, mods);
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, a + (b - a) * i / steps, Qt::NoButton, button, mods);
        mouse(QEvent::MouseButtonRelease, b, button, Qt::NoButton, mods);
    }

    QTemporaryDir dir_;
    qd::view::MouseSettings saved_;
    std::unique_ptr<SliceView> view_;
};

TEST_F(SliceMouse, TheViewRunsTheSliceStyle)
{
    auto* style = vtkInteractorStyle::SafeDownCast(view_->interactor()->GetInteractorStyle());
    ASSERT_NE(qd::view::SliceInteractorStyle::SafeDownCast(style), nullptr);
}

TEST_F(SliceMouse, DistanceDrawnWithThePointerReadsCalibratedMillimetres)
{
    view_->setTool(3);
    QSignalSpy finished(view_.get(), &SliceView::measurementFinished);
    const QPoint a = widgetPoint(2.0, 10.0);
    const QPoint b = widgetPoint(12.0, 10.0);
    drag(Qt::LeftButton, a, b, 6);
    view_->renderNow();

    ASSERT_EQ(view_->measurements().size(), 1u);
    EXPECT_EQ(finished.count(), 1);
    const auto& m = view_->measurements()[0];
    EXPECT_EQ(m.type, qd::measure::kDistance);
    EXPECT_EQ(m.slice, 3);
    // The points are the plane points under the press and the release, in
    // millimetres (0.5 mm voxels: 20 voxels apart is 10 mm, not 20).
    const auto pa = planeAt(a);
    const auto pb = planeAt(b);
    EXPECT_NEAR(m.points[0][0], pa[0], 1e-9);
    EXPECT_NEAR(m.points[1][0], pb[0], 1e-9);
    const double length = std::hypot(pb[0] - pa[0], pb[1] - pa[1]);
    EXPECT_NEAR(length, 10.0, 0.3);
    EXPECT_EQ(view_->measurementLabel(0), QString::number(length, 'f', 1).replace('.', ',') + " mm");

    // a click without a drag is shorter than one voxel and leaves nothing
    drag(Qt::LeftButton, a, a, 1);
    EXPECT_EQ(view_->measurements().size(), 1u);
    EXPECT_FALSE(view_->measurementBeingDrawn());
}

TEST_F(SliceMouse, GrabbingAMeasurementMovesItWithOneUndoStep)
{
    view_->setTool(3);
    drag(Qt::LeftButton, widgetPoint(2.0, 10.0), widgetPoint(12.0, 10.0), 4);
    ASSERT_EQ(view_->measurements().size(), 1u);
    const int depth = view_->undoDepth();
    const auto before = view_->measurements()[0].points;

    // a click on the end point without moving changes nothing, not even undo
    drag(Qt::LeftButton, widgetPoint(12.0, 10.0), widgetPoint(12.0, 10.0), 1);
    EXPECT_EQ(view_->undoDepth(), depth);
    EXPECT_EQ(view_->measurements()[0].points, before);
    EXPECT_EQ(view_->measurements().size(), 1u);

    // dragging the end point moves only it, with one undo step
    QSignalSpy changed(view_.get(), &SliceView::measurementsChanged);
    const QPoint to = widgetPoint(12.0, 14.0);
    drag(Qt::LeftButton, widgetPoint(12.0, 10.0), to, 3);
    EXPECT_EQ(view_->undoDepth(), depth + 1);
    EXPECT_EQ(changed.count(), 1);
    const auto& moved = view_->measurements()[0].points;
    EXPECT_EQ(moved[0], before[0]);
    EXPECT_NEAR(moved[1][1], planeAt(to)[1], 1e-9);
    ASSERT_TRUE(view_->undoMask());
    EXPECT_EQ(view_->measurements()[0].points, before);
}

TEST_F(SliceMouse, SmartMeasureTurnsAStraightStrokeIntoADistance)
{
    view_->setTool(28);
    QSignalSpy hints(view_.get(), &SliceView::smartHint);
    QSignalSpy finished(view_.get(), &SliceView::measurementFinished);
    const QPoint a = widgetPoint(4.0, 8.0);
    const QPoint b = widgetPoint(20.0, 8.0);
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 40; ++i) {
        mouse(QEvent::MouseMove, a + (b - a) * i / 40, Qt::NoButton, Qt::LeftButton);
        settle(2);
    }
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);

    ASSERT_EQ(view_->measurements().size(), 1u);
    EXPECT_EQ(view_->measurements()[0].type, qd::measure::kDistance);
    EXPECT_FALSE(view_->measurementBeingDrawn());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    ASSERT_GE(hints.count(), 1);
    EXPECT_EQ(hints.last().at(0).toString(),
              QStringLiteral("Medir: distância · clique ao lado: ângulo ou eixo curto"));
    ASSERT_TRUE(view_->undoMask());
    EXPECT_TRUE(view_->measurements().empty());
}

TEST_F(SliceMouse, HoverAndRightClickOnAContour)
{
    qd::measure::Measurement polygon;
    polygon.type = qd::measure::kPolygon;
    polygon.axis = 2;
    polygon.slice = 3;
    polygon.points = {{4, 4}, {14, 4}, {14, 14}, {4, 14}};
    view_->loadMeasurements({polygon});
    view_->renderNow();
    QSignalSpy hints(view_.get(), &SliceView::smartHint);

    // hovering a vertex offers the editing hint, once
    mouse(QEvent::MouseMove, widgetPoint(14, 14), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(hints.count(), 1);
    EXPECT_TRUE(hints.at(0).at(0).toString().startsWith(QStringLiteral("Arraste o ponto para corrigir")));
    view_->showHint(QString());
    mouse(QEvent::MouseMove, widgetPoint(30, 30), Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseMove, widgetPoint(4, 4), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(hints.count(), 2); // only the clearing, no second offer within a minute

    // a still right click on a side targets the contour with an insertion point
    qd::view::MouseSettings s;
    s.rightButtonTool = qd::view::kMouseNone;
    qd::view::setMouseSettings(s);
    QSignalSpy menu(view_.get(), &SliceView::contextMenuRequested);
    drag(Qt::RightButton, widgetPoint(9, 4), widgetPoint(9, 4), 1);
    EXPECT_EQ(menu.count(), 1);
    EXPECT_TRUE(view_->contextHitsMeasurement());
    EXPECT_EQ(view_->selectedMeasurement(), 0);
    EXPECT_EQ(view_->contextInsertIndex(), 1);
}

TEST_F(SliceMouse, RightDragWindowsAndOnlyAStillClickOpensTheMenu)
{
    qd::view::MouseSettings s;
    s.rightButtonTool = qd::view::kMouseWindowLevel;
    qd::view::setMouseSettings(s);
    QSignalSpy menu(view_.get(), &SliceView::contextMenuRequested);
    QSignalSpy windowed(view_.get(), &SliceView::windowLevelChanged);
    // CT: a drag across the 256-pixel pane spans 2000 HU of window.
    const double step = 2000.0 / 256;

    const QPoint c(128, 128);
    drag(Qt::RightButton, c, c + QPoint(40, -20), 4); // right widens, up lowers the level
    EXPECT_NEAR(view_->windowWidth(), 400 + 40 * step, 1e-6);
    EXPECT_NEAR(view_->windowLevel(), 40 - 20 * step, 1e-6);
    EXPECT_GE(windowed.count(), 1);
    EXPECT_EQ(menu.count(), 0);

    // never below a width of 1
    view_->setWindowLevel(30, 40);
    drag(Qt::RightButton, c, c + QPoint(-120, 0), 2);
    drag(Qt::RightButton, c, c + QPoint(-120, 0), 2);
    EXPECT_DOUBLE_EQ(view_->windowWidth(), 1.0);

    // a still click (moves under 5 px) opens the menu
    drag(Qt::RightButton, c, c + QPoint(2, 2), 1);
    EXPECT_EQ(menu.count(), 1);

    // Alt + left drag windows whatever the tool
    view_->setWindowLevel(400, 40);
    view_->setTool(3);
    drag(Qt::LeftButton, c, c + QPoint(10, 0), 2, Qt::AltModifier);
    EXPECT_NEAR(view_->windowWidth(), 400 + 10 * step, 1e-6);
    EXPECT_TRUE(view_->measurements().empty());
}

TEST_F(SliceMouse, WheelStepsSlicesAndZoomsAboutThePointerWithControl)
{
    const QPoint c(100, 90);
    wheel(c, -1);
    EXPECT_EQ(view_->sliceIndex(), 4);
    wheel(c, 1);
    wheel(c, 1);
    EXPECT_EQ(view_->sliceIndex(), 2);

    const auto before = planeAt(c);
    const double scale = view_->worldUnitsPerPixel();
    wheel(c, 1, Qt::ControlModifier);
    EXPECT_EQ(view_->sliceIndex(), 2);
    EXPECT_LT(view_->worldUnitsPerPixel(), scale);
    const auto after = planeAt(c);
    EXPECT_NEAR(after[0], before[0], 1e-6);
    EXPECT_NEAR(after[1], before[1], 1e-6);

    qd::view::MouseSettings s;
    s.wheelAction = 0;
    qd::view::setMouseSettings(s);
    wheel(c, 1);
    EXPECT_EQ(view_->sliceIndex(), 2);
}

TEST_F(SliceMouse, ScrollToolDragPassesThroughAllSlices)
{
    view_->setTool(15);
    view_->setSlice(7);
    // 8 slices over 256 px: one slice per 32 px; dragging up goes down the stack
    drag(Qt::LeftButton, QPoint(128, 250), QPoint(128, 2), 16);
    EXPECT_EQ(view_->sliceIndex(), 0);
}

} // namespace
