// The curve tool and the vessel centre-line tool on a rendered slice view
// (Xvfb + Mesa), driven by real mouse events: points are placed, curve point
// drags are paced to the frame while centre-line drags follow every move, a
// dropped point adds no undo step, and pixel paths follow the screen.
#include "tests/support/slice_gl_support.h"
#include "view/curved/centre_line.h"
#include "view/slice_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::SliceView;

class SliceCurve : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qd::test::useVtkSurfaceFormat(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        qd::view::setSharedCenterline(nullptr, {});
        qd::view::setCenterlineEditing(false);
        view_ = std::make_unique<SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(qd::test::ctVolume(), QStringLiteral("TC"));
        view_->setSlice(3);
        view_->renderNow();
    }

    void TearDown() override { qd::view::setSharedCenterline(nullptr, {}); }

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

    void click(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

TEST_F(SliceCurve, CurvePointsArePlacedAndTheirDragIsPacedToTheFrame)
{
    view_->setTool(9);
    QSignalSpy changed(view_.get(), &SliceView::curveChanged);
    click(widgetPoint(4, 4));
    click(widgetPoint(20, 4));
    click(widgetPoint(20, 20));
    ASSERT_EQ(view_->curvePoints().size(), 3u);
    EXPECT_TRUE(view_->curvePlacing());
    EXPECT_EQ(changed.count(), 3);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &enter);
    EXPECT_FALSE(view_->curvePlacing());
    EXPECT_EQ(view_->rebuildCurve(), 3);

    // A flood of moves without the event loop turning applies nothing; the
    // release applies the newest position once.
    changed.clear();
    const QPoint from = widgetPoint(20, 4);
    const QPoint to = widgetPoint(26, 10);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 40; ++i)
        mouse(QEvent::MouseMove, from + (to - from) * i / 40, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(changed.count(), 1);
    const auto target = planeAt(to);
    EXPECT_NEAR(view_->curvePoints()[1][0], target[0], 1e-9);
    EXPECT_NEAR(view_->curvePoints()[1][1], target[1], 1e-9);
    EXPECT_EQ(view_->curvePoints().size(), 3u);

    // Locked, the path takes no clicks.
    view_->setCurveLocked(true);
    click(widgetPoint(8, 25));
    EXPECT_EQ(view_->curvePoints().size(), 3u);
}

TEST_F(SliceCurve, CentreLinePointsFollowEveryMoveAndAStillDropAddsNoStep)
{
    view_->setTool(22);
    QSignalSpy edited(view_.get(), &SliceView::centerlineEdited);
    click(widgetPoint(4, 4));
    click(widgetPoint(14, 4));
    click(widgetPoint(24, 4));
    ASSERT_EQ(qd::view::sharedCenterline().size(), 3u);
    EXPECT_EQ(edited.count(), 3);
    const int depth = qd::view::centerlineUndoDepth();

    // Picked up and dropped where it was: no step, no signal.
    click(widgetPoint(14, 4));
    EXPECT_EQ(qd::view::centerlineUndoDepth(), depth);
    EXPECT_EQ(edited.count(), 3);

    // Dragged: the point follows each move at once; the release adds a step.
    const QPoint from = widgetPoint(14, 4);
    const QPoint to = widgetPoint(14, 12);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(qd::view::sharedCenterline()[1][1], planeAt(to)[1], 1e-9);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(qd::view::centerlineUndoDepth(), depth + 1);
    EXPECT_EQ(edited.count(), 4);

    // Shift + click removes a point, but a line of two keeps both.
    click(widgetPoint(4, 4), Qt::ShiftModifier);
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);
    click(widgetPoint(24, 4), Qt::ShiftModifier);
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);
}

TEST_F(SliceCurve, DoubleClickWhileEditingTakesBackOnlyThePointItsFirstClickAdded)
{
    view_->setTool(22);
    click(widgetPoint(4, 4));
    click(widgetPoint(14, 4));
    click(widgetPoint(24, 4));
    qd::view::setCenterlineEditing(true);
    QSignalSpy ended(view_.get(), &SliceView::centerlineEditEnded);
    auto doubleClick = [this](const QPoint& p) {
        click(p);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    };
    // Off the line: the first click inserts a point, the double click takes
    // it back and ends the editing.
    doubleClick(widgetPoint(9, 12));
    EXPECT_EQ(qd::view::sharedCenterline().size(), 3u);
    EXPECT_EQ(ended.count(), 1);
    // On a point right after an insertion: the click only picked the point
    // up, so the insertion stays.
    click(widgetPoint(19, 12));
    ASSERT_EQ(qd::view::sharedCenterline().size(), 4u);
    doubleClick(widgetPoint(4, 4));
    EXPECT_EQ(qd::view::sharedCenterline().size(), 4u);
    EXPECT_EQ(ended.count(), 2);
    qd::view::setCenterlineEditing(false);
}

TEST_F(SliceCurve, PixelAndScreenPathsFollowTheShownImage)
{
    view_->flipHorizontal();
    view_->renderNow();
    QSignalSpy finished(view_.get(), &SliceView::curveFinished);
    ASSERT_TRUE(view_->setCurveFromPixels(5, {{0, 0}, {63, 63}}));
    EXPECT_EQ(view_->sliceIndex(), 5);
    EXPECT_EQ(finished.count(), 1);
    // Column 0 is the left edge as shown, row 0 the top.
    const auto first = widgetPoint(view_->curvePoints()[0][0], view_->curvePoints()[0][1]);
    const auto last = widgetPoint(view_->curvePoints()[1][0], view_->curvePoints()[1][1]);
    EXPECT_LT(first.x(), last.x());
    EXPECT_LT(first.y(), last.y());
    EXPECT_DOUBLE_EQ(view_->curvePoints()[0][0], 31.5); // flipped: the last stored column
    EXPECT_FALSE(view_->setCurveFromPixels(8, {{0, 0}, {1, 1}}));
    EXPECT_FALSE(view_->setCurveFromPixels(2, {{0, 0}}));

    ASSERT_TRUE(view_->setCurveFromScreen({{0.25, 0.5}, {0.75, 0.5}, {2.0, -1.0}}));
    ASSERT_EQ(view_->curvePoints().size(), 3u);
    const QPoint quarter(view_->width() / 4, view_->height() / 2);
    EXPECT_NEAR(view_->curvePoints()[0][0], planeAt(quarter)[0], 1.0);
}

} // namespace
