// Painting a mask with the left button on a rendered slice view (Xvfb +
// Mesa), through real Qt events: a stroke paints its whole path, a flood of
// moves paints once per frame with the newest position applied at release,
// Shift erases, a quick second click takes the dot back, a double press
// starts nothing, and a mask freed by its owner mid-stroke is never written.
#include "measure/engine/mask_editor.h"
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using qd::view::SliceView;

// 64 × 64 × 4 CT of 1 mm voxels: voxel (i, j) of a slice sits at (i, j) mm.
qd::dicom::Volume ctVolume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 4);
    image->SetSpacing(1.0, 1.0, 1.0);
    image->AllocateScalars(VTK_SHORT, 1);
    std::memset(image->GetScalarPointer(), 0, 64 * 64 * 4 * sizeof(short));
    return qd::test::axialCtVolume(image);
}

class SliceBrushPaint : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qd::test::useVtkSurfaceFormat(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        view_ = std::make_unique<SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(ctVolume(), QStringLiteral("TC"));
        view_->setSlice(1);
        view_->renderNow();

        // A station's mask on the image grid, shown by the view.
        mask_ = vtkSmartPointer<vtkImageData>::New();
        mask_->SetDimensions(64, 64, 4);
        mask_->SetSpacing(1.0, 1.0, 1.0);
        mask_->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        std::memset(mask_->GetScalarPointer(), 0, 64 * 64 * 4);
        editor_ = std::make_shared<qd::measure::MaskEditor>();
        editor_->attachImage(mask_);
        view_->showMask(mask_, {});
        qd::view::MaskBrushHooks hooks;
        hooks.boxChanged = [this](const qd::measure::MaskBox&) { ++boxes_; };
        ASSERT_TRUE(view_->setMaskBrush(editor_, hooks));
        view_->setMaskBrushRadius(2.0);
    }

    std::uint8_t label(int i, int j) const
    {
        return static_cast<std::uint8_t*>(mask_->GetScalarPointer(i, j, 1))[0];
    }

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

    void mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p), QPointF(view_->mapToGlobal(p)), button, held, mods);
        QCoreApplication::sendEvent(view_.get(), &e);
    }

    // A left drag from a to b; with settle, the event loop runs between moves.
    void stroke(const QPoint& a, const QPoint& b, int steps, bool settle,
                Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, mods);
        for (int i = 1; i <= steps; ++i) {
            mouse(QEvent::MouseMove, a + (b - a) * i / steps, Qt::NoButton, Qt::LeftButton, mods);
            if (settle)
                qd::test::settleEvents(20);
        }
        mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, mods);
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
    vtkSmartPointer<vtkImageData> mask_;
    std::shared_ptr<qd::measure::MaskEditor> editor_;
    int boxes_ = 0;
};

TEST_F(SliceBrushPaint, AStrokePaintsItsPathAndShiftErasesIt)
{
    QSignalSpy edited(view_.get(), &SliceView::maskEdited);
    stroke(widgetPoint(10, 20), widgetPoint(50, 20), 8, true);
    EXPECT_EQ(label(10, 20), 1);
    EXPECT_EQ(label(30, 20), 1);
    EXPECT_EQ(label(50, 20), 1);
    EXPECT_EQ(label(30, 26), 0); // beyond the 2 mm radius
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(editor_->undoDepth(), 1u);

    stroke(widgetPoint(25, 20), widgetPoint(35, 20), 4, true, Qt::ShiftModifier);
    EXPECT_EQ(label(30, 20), 0);
    EXPECT_EQ(label(10, 20), 1);
    EXPECT_EQ(edited.count(), 2);
}

TEST_F(SliceBrushPaint, AFloodOfMovesPaintsOncePerFrameAndReleaseAppliesTheLast)
{
    const QPoint a = widgetPoint(8, 40);
    const QPoint b = widgetPoint(56, 40);
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    const int afterPress = boxes_;
    EXPECT_EQ(afterPress, 1);
    for (int i = 1; i <= 200; ++i)
        mouse(QEvent::MouseMove, a + (b - a) * i / 200, Qt::NoButton, Qt::LeftButton);
    // No frame has passed: the newest move replaced every pending one.
    EXPECT_EQ(boxes_, afterPress);
    EXPECT_EQ(label(56, 40), 0);
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(boxes_, afterPress + 1);
    EXPECT_EQ(label(56, 40), 1);
    EXPECT_EQ(label(32, 40), 1); // the one paint still covers the path
    EXPECT_FALSE(editor_->strokeActive());
}

TEST_F(SliceBrushPaint, AQuickSecondClickTakesTheDotBackAndADoublePressPaintsNothing)
{
    const QPoint p = widgetPoint(30, 30);
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(label(30, 30), 1);
    mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(label(30, 30), 0);
    EXPECT_FALSE(editor_->strokeActive());
    EXPECT_EQ(editor_->undoDepth(), 0u);
}

TEST_F(SliceBrushPaint, ADoubleClickWhoseFirstClickPaintedNothingKeepsTheEarlierDot)
{
    // The first click of the double click is a modifier drag, not a stroke:
    // the dot painted before it is the user's and stays, history and all.
    int column = 20;
    for (Qt::KeyboardModifier mod : {Qt::ControlModifier, Qt::AltModifier}) {
        const QPoint p = widgetPoint(column, 30);
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(label(column, 30), 1);
        const std::size_t depth = editor_->undoDepth();
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mod);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mod);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mod);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mod);
        EXPECT_EQ(label(column, 30), 1) << mod;
        EXPECT_EQ(editor_->undoDepth(), depth) << mod;
        column += 20;
    }
}

TEST_F(SliceBrushPaint, TheRingFollowsThePointerAndShiftShowsNoLens)
{
    mouse(QEvent::MouseMove, widgetPoint(20, 20), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    qd::test::settleEvents(40);
    EXPECT_TRUE(view_->brushOutlineShown());
    EXPECT_FALSE(view_->magnifierShown());
    view_->releaseMaskBrush();
    EXPECT_FALSE(view_->brushOutlineShown());
}

TEST_F(SliceBrushPaint, AMaskFreedMidStrokeIsNeverWritten)
{
    // A station's own buffer, guarded by the handle it keeps with it.
    auto labels = std::make_unique<std::vector<std::uint8_t>>(64 * 64 * 4, 0);
    auto owner = std::make_shared<int>(0);
    auto station = std::make_shared<qd::measure::MaskEditor>();
    station->attach(labels->data(), 64, 64, 4, 1.0, 1.0, 1.0, owner);
    ASSERT_TRUE(view_->setMaskBrush(station, {}));
    mouse(QEvent::MouseButtonPress, widgetPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(station->strokeActive());
    ASSERT_EQ((*labels)[10 + 64 * (10 + 64 * 1)], 1);

    // The station frees its mask while the button is still down.
    owner.reset();
    labels.reset();
    mouse(QEvent::MouseMove, widgetPoint(30, 10), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, widgetPoint(30, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view_->hasActiveBrush());
    EXPECT_FALSE(station->bound());
}

} // namespace
