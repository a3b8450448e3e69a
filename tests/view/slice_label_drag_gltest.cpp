// Dragging a measurement's label with real mouse events on a rendered slice
// view (Xvfb + Mesa): the label stays where it was dropped, the measurement
// itself does not move, and undo puts the label back where the drawing
// placed it. The magnifier lens shows its frame and, while a point is
// dragged, the measurement's text.
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkActor2D.h>
#include <vtkImageData.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTextActor.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::SliceView;

class SliceLabelDrag : public ::testing::Test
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
        view_->setVolume(qd::test::ctVolume(), QStringLiteral("TC"));
        view_->setSlice(3);
        view_->setTool(0);
        qd::measure::Measurement m;
        m.type = qd::measure::kDistance;
        m.axis = view_->axis();
        m.slice = 3;
        m.points = {{4.0, 8.0}, {12.0, 8.0}};
        m.ownerTag = "label-drag";
        view_->loadMeasurements({m});
        view_->renderNow();
    }

    // Centre of the label's box in display pixels (y up).
    std::array<double, 2> labelCentre()
    {
        const auto r = view_->labelRects().at(0);
        return {r[0] + r[2] / 2, r[1] + r[3] / 2};
    }

    QPoint widgetPoint(const std::array<double, 2>& display)
    {
        const double dpr = view_->devicePixelRatioF();
        return {static_cast<int>(std::lround(display[0] / dpr)),
                static_cast<int>(std::lround((view_->height() * dpr - 1 - display[1]) / dpr))};
    }

    void mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(p), QPointF(view_->mapToGlobal(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &e);
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

TEST_F(SliceLabelDrag, DroppedLabelStaysAfterRenderAndUndoPutsItBack)
{
    ASSERT_EQ(view_->labelRects().size(), 1u);
    const auto before = labelCentre();
    ASSERT_GT(view_->labelRects()[0][2], 0.0);
    const auto points = view_->measurements()[0].points;

    QSignalSpy changed(view_.get(), &SliceView::measurementsChanged);
    const QPoint a = widgetPoint(before);
    const QPoint b = a + QPoint(-30, 40);
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view_->grabbedHandle(), -3);
    for (int i = 1; i <= 5; ++i)
        mouse(QEvent::MouseMove, a + (b - a) * i / 5, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(changed.count(), 1);

    const auto& m = view_->measurements().at(0);
    EXPECT_TRUE(m.labelMoved);
    EXPECT_EQ(m.points, points) << "dragging the label must not move the measurement";

    // Rendered again (twice, so no placement pass can drift it), the label
    // sits where it was dropped.
    view_->renderNow();
    view_->renderNow();
    const double dpr = view_->devicePixelRatioF();
    const auto after = labelCentre();
    EXPECT_NEAR(after[0] - before[0], -30 * dpr, 2 * dpr);
    EXPECT_NEAR(after[1] - before[1], -40 * dpr, 2 * dpr);

    // A click on the moved label alone changes nothing and leaves no undo step.
    const int depth = view_->undoDepth();
    const QPoint c = widgetPoint(after);
    mouse(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view_->undoDepth(), depth);

    ASSERT_TRUE(view_->undoMeasurements());
    view_->renderNow();
    EXPECT_FALSE(view_->measurements().at(0).labelMoved);
    const auto back = labelCentre();
    EXPECT_NEAR(back[0], before[0], 1.0);
    EXPECT_NEAR(back[1], before[1], 1.0);
}

// Moving the whole measurement carries a moved label with it.
TEST_F(SliceLabelDrag, MovedLabelFollowsTheWholeMeasurement)
{
    const auto centre = labelCentre();
    const QPoint a = widgetPoint(centre);
    const QPoint b = a + QPoint(0, 30);
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(view_->measurements().at(0).labelMoved);
    const auto label = view_->measurements()[0].labelPosition;

    ASSERT_TRUE(view_->grabMeasurement({8.0, 8.0}));
    EXPECT_EQ(view_->grabbedHandle(), -2);
    view_->moveMeasurementHandle({10.0, 11.0});
    view_->releaseMeasurement();
    const auto& m = view_->measurements()[0];
    EXPECT_NEAR(m.labelPosition[0] - label[0], 2.0, 1e-9);
    EXPECT_NEAR(m.labelPosition[1] - label[1], 3.0, 1e-9);
    EXPECT_NEAR(m.points[0][0], 6.0, 1e-9);
}

// The lens renderer is the one on the top layer of the view's window.
vtkRenderer* lensRenderer(SliceView& view)
{
    vtkRendererCollection* all = view.renderWindow()->GetRenderers();
    all->InitTraversal();
    vtkRenderer* top = nullptr;
    while (vtkRenderer* r = all->GetNextItem())
        if (!top || r->GetLayer() > top->GetLayer())
            top = r;
    return top;
}

std::vector<vtkProp*> propsOf(vtkRenderer* r)
{
    std::vector<vtkProp*> out;
    vtkPropCollection* props = r->GetViewProps();
    props->InitTraversal();
    while (vtkProp* p = props->GetNextProp())
        out.push_back(p);
    return out;
}

TEST_F(SliceLabelDrag, LensHasItsFrameFirstAndTheDraggedMeasurementsTextLast)
{
    ASSERT_TRUE(view_->grabMeasurement({4.0, 8.0}));
    ASSERT_EQ(view_->grabbedHandle(), 0);
    view_->moveMeasurementHandle({5.0, 8.0});
    view_->showMagnifierAt(120, 130);
    ASSERT_TRUE(view_->magnifierShown());
    vtkRenderer* lens = lensRenderer(*view_);
    auto props = propsOf(lens);
    ASSERT_GE(props.size(), 2u);
    EXPECT_TRUE(vtkActor2D::SafeDownCast(props.front()) && !vtkTextActor::SafeDownCast(props.front()))
        << "the frame comes first";
    auto* text = vtkTextActor::SafeDownCast(props.back());
    ASSERT_NE(text, nullptr) << "the lens text comes last";
    const QStringList drawn = view_->selectedMeasurementTitle().split(QLatin1Char('\n'));
    const QString lensText = QString::fromUtf8(text->GetInput());
    EXPECT_FALSE(lensText.isEmpty());
    EXPECT_LE(lensText.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(lensText.startsWith(drawn.front())) << lensText.toStdString();
    view_->renderNow();

    // Nothing dragged: the frame stays, the text goes.
    view_->releaseMeasurement();
    view_->showMagnifierAt(120, 130);
    props = propsOf(lens);
    ASSERT_FALSE(props.empty());
    EXPECT_FALSE(vtkTextActor::SafeDownCast(props.back()));
    EXPECT_TRUE(vtkActor2D::SafeDownCast(props.front()));
    view_->renderNow();
}

} // namespace
