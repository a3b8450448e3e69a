// Scrolling on a rendered slice view (Xvfb + Mesa): a 1 kHz flood of moves
// turning a rotating projection renders at most once per move and turns at
// most once per frame, ending on the last position; accelerated and
// hold-and-pull scrolling show every slice in turn; the slice bar, the hover
// tooltip and the front-layer window modifiers.
#include "tests/support/slice_gl_support.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using qd::view::SliceView;

// 48×48×`slices` CT, 1 × 1 × 2 mm, with a ramp across x.
qd::dicom::Volume ctVolume(int slices)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(48, 48, slices);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int i = 0; i < 48 * 48 * slices; ++i)
        p[i] = static_cast<short>((i % 48) * 20 - 400);
    return qd::test::axialCtVolume(image);
}

class SliceScroll : public ::testing::Test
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
    }

    void TearDown() override { qd::view::setMouseSettings(saved_); }

    void load(int slices, int slice)
    {
        view_->setVolume(ctVolume(slices), QStringLiteral("TC"));
        view_->setSlice(slice);
        view_->renderNow();
    }

    void mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p), QPointF(view_->mapToGlobal(p)), button, held, mods);
        QCoreApplication::sendEvent(view_.get(), &e);
    }

    void wheel(const QPoint& p, int notches)
    {
        QWheelEvent e(QPointF(p), QPointF(view_->mapToGlobal(p)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view_.get(), &e);
    }

    // Widget position of display (x, y), y upwards.
    QPoint widgetAt(double x, double y) const
    {
        const double dpr = view_->devicePixelRatioF();
        return {static_cast<int>(std::lround(x / dpr)),
                static_cast<int>(std::lround((view_->height() * dpr - 1 - y) / dpr))};
    }

    QPoint widgetPoint(double u, double v) const
    {
        auto* r = view_->renderer();
        r->SetWorldPoint(u, v, view_->sliceCoordinate(), 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        return widgetAt(d[0], d[1]);
    }

    QTemporaryDir dir_;
    qd::view::MouseSettings saved_;
    std::unique_ptr<SliceView> view_;
};

TEST_F(SliceScroll, MoveFloodTurnsTheProjectionAtMostOncePerFrameAndEndsOnTheLastMove)
{
    load(8, 4);
    view_->setRotatingMip(true);
    view_->setTool(15);
    view_->renderNow();
    qd::test::settleEvents(50);

    const QPoint start(20, 128);
    const int moves = 400;
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const quint64 drawsBefore = qd::view::sliceDrawCounters().draws;
    const quint64 scrollSteps = qd::view::sliceDrawCounters().scrollSteps;
    // the clock at each turn (the turned plane is announced before it is drawn)
    std::vector<qint64> applied;
    const auto connection = QObject::connect(view_.get(), &SliceView::obliqueChanged,
                                             [&] { applied.push_back(qd::view::frameClockMs()); });
    for (int i = 1; i <= moves; ++i) {
        mouse(QEvent::MouseMove, start + QPoint(i / 2, 0), Qt::NoButton, Qt::LeftButton);
        qd::test::settleEvents(1);
    }
    QObject::disconnect(connection);
    const quint64 draws = qd::view::sliceDrawCounters().draws - drawsBefore;
    mouse(QEvent::MouseButtonRelease, start + QPoint(moves / 2, 0), Qt::LeftButton, Qt::NoButton);

    // at most one render per move, and the turns paced a frame apart
    EXPECT_LE(draws, static_cast<quint64>(moves));
    ASSERT_GE(applied.size(), 2u);
    EXPECT_LT(applied.size(), static_cast<std::size_t>(moves / 2));
    // one turn per timer shot, plus at most the one the release flushes
    EXPECT_GE(view_->projectionTurnCount(), static_cast<int>(applied.size()));
    EXPECT_LE(view_->projectionTurnCount(), static_cast<int>(applied.size()) + 1);
    // (the pace is kept from the start of each turn; the clock here is read a
    // little later, after the plane was resliced, so single gaps may shrink)
    for (std::size_t i = 1; i < applied.size(); ++i)
        EXPECT_GE(applied[i] - applied[i - 1], 12) << i;
    EXPECT_GE(static_cast<double>(applied.back() - applied.front()) / static_cast<double>(applied.size() - 1),
              15.0);
    // the release applies what was still pending: half a degree per pixel
    EXPECT_NEAR(view_->projectionTurn(), 0.5 * (moves / 2), 1e-9);
    EXPECT_EQ(qd::view::sliceDrawCounters().scrollSteps, scrollSteps); // it turns, never scrolls

    // wheel notches faster than the frames land together as one turn
    const double before = view_->projectionTurn();
    const int countBefore = view_->projectionTurnCount();
    for (int i = 0; i < 5; ++i)
        wheel(start, 1);
    qd::test::settleEvents(60);
    EXPECT_NEAR(view_->projectionTurn() - before, 30.0, 1e-9);
    EXPECT_LE(view_->projectionTurnCount() - countBefore, 2);
    EXPECT_EQ(qd::view::sliceDrawCounters().scrollSteps, scrollSteps);
}

TEST_F(SliceScroll, AcceleratedAndPulledScrollingShowEverySliceInTurn)
{
    load(40, 0);
    view_->setTool(15);
    QSignalSpy changes(view_.get(), &SliceView::sliceChanged);
    auto checkOneAtATime = [&](int from, int direction) {
        int last = from;
        for (const auto& args : changes) {
            const int s = args.at(0).toInt();
            EXPECT_EQ(s, last + direction);
            last = s;
        }
        return last;
    };

    // accelerated: a fast flood queues steps, which the player shows one by one
    qd::view::MouseSettings s;
    s.dragToScroll = 1;
    qd::view::setMouseSettings(s);
    const QPoint top(128, 20);
    mouse(QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 40; ++i) {
        mouse(QEvent::MouseMove, top + QPoint(0, 3 * i), Qt::NoButton, Qt::LeftButton);
        qd::test::settleEvents(1);
    }
    EXPECT_LE(std::abs(view_->slicePlayer().queued()), qd::view::SlicePlayer::kQueueLimit);
    qd::test::settleEvents(250);
    const int reached = checkOneAtATime(0, 1);
    EXPECT_GT(reached, 0);
    mouse(QEvent::MouseButtonRelease, top + QPoint(0, 120), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(view_->slicePlayer().idle());

    // hold and pull: 26 px below the press plays 20 slices a second until the release
    s.dragToScroll = 2;
    qd::view::setMouseSettings(s);
    view_->setSlice(5);
    changes.clear();
    const QPoint c(128, 100);
    mouse(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, c + QPoint(0, 26), Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view_->slicePlayer().velocity(), 20.0);
    // Held, it plays on (a loaded machine draws fewer frames a second).
    EXPECT_TRUE(qd::test::waitFor([&] { return view_->sliceIndex() >= 7; }, 10000));
    mouse(QEvent::MouseButtonRelease, c + QPoint(0, 26), Qt::LeftButton, Qt::NoButton);
    const int stopped = checkOneAtATime(5, 1);
    EXPECT_GE(stopped, 7);
    qd::test::settleEvents(100);
    EXPECT_EQ(view_->sliceIndex(), stopped); // nothing more after the release

    // inside the 6 px dead zone nothing moves
    changes.clear();
    mouse(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, c + QPoint(0, 5), Qt::NoButton, Qt::LeftButton);
    qd::test::settleEvents(100);
    mouse(QEvent::MouseButtonRelease, c + QPoint(0, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SliceScroll, SliceBarTooltipAndFrontLayerModifiers)
{
    auto v = ctVolume(11);
    v.image->SetSpacing(1.0, 1.0, 1.0);
    v.calibration.kind = qd::dicom::kUncalibrated;
    view_->setVolume(v, QStringLiteral("TC"));
    view_->setSlice(5);
    view_->renderNow();

    // a press on the slice bar seeks, even with a measuring tool, and a drag follows
    SliceView::SlicePositionBar bar;
    bar.shown = true;
    bar.first = QStringLiteral("S");
    bar.second = QStringLiteral("I");
    view_->setSlicePositionBar(bar);
    view_->renderNow();
    const auto track = view_->slicePositionTrack();
    ASSERT_GT(track[1], 0.0);
    view_->setTool(3);
    const QPoint left = widgetAt(track[0], track[2]);
    const QPoint right = widgetAt(track[0] + track[1], track[2]);
    mouse(QEvent::MouseButtonPress, left, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view_->sliceIndex(), 0);
    mouse(QEvent::MouseMove, right, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view_->sliceIndex(), 10);
    mouse(QEvent::MouseButtonRelease, right, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(view_->measurements().empty());
    bar.reversed = true; // a reversed bar starts with the last slice
    view_->setSlicePositionBar(bar);
    mouse(QEvent::MouseButtonPress, left, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, left, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view_->sliceIndex(), 10);
    bar.shown = false;
    view_->setSlicePositionBar(bar);
    view_->setSlice(5);

    // hovering a vertex shows the calibration note; TA-GT from another slice
    // counts, a spine labelling does not
    qd::measure::Measurement d;
    d.type = qd::measure::kDistance;
    d.axis = 2;
    d.slice = 5;
    d.points = {{10, 10}, {30, 10}};
    qd::measure::Measurement knee = d;
    knee.type = qd::measure::kKnee;
    knee.slice = 2;
    knee.points = {{10, 30}, {30, 30}, {15, 30}, {15, 34}, {25, 30}, {25, 34}};
    qd::measure::Measurement spine = d;
    spine.type = qd::measure::kSpineLevels;
    spine.points = {{40, 5}, {40, 40}};
    view_->loadMeasurements({d, knee, spine});
    view_->setTool(0);
    view_->renderNow();
    ASSERT_FALSE(view_->measurementText(0).isEmpty());
    EXPECT_TRUE(view_->measurementText(2).isEmpty());
    mouse(QEvent::MouseMove, widgetPoint(30, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view_->toolTip(), view_->measurementText(0));
    mouse(QEvent::MouseMove, widgetPoint(20, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(view_->toolTip().isEmpty());
    mouse(QEvent::MouseMove, widgetPoint(10, 30), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view_->toolTip(), view_->measurementText(1));
    EXPECT_FALSE(view_->toolTip().isEmpty());
    mouse(QEvent::MouseMove, widgetPoint(40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(view_->toolTip().isEmpty());

    // Alt+Meta and its Linux alternative Alt+Control+Shift window (here the
    // image, as no front layer is shown) and never rotate
    const double step = 2000.0 / 256; // CT: a drag across the 256-pixel pane spans 2000 HU
    for (const auto mods :
         {Qt::AltModifier | Qt::MetaModifier, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier}) {
        view_->setWindowLevel(400, 40);
        const QPoint a(128, 128), b(148, 128);
        mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, mods);
        mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, mods);
        EXPECT_NEAR(view_->windowWidth(), 400 + 20 * step, 1e-6) << mods;
        EXPECT_FALSE(view_->hasFrontLayer());
    }
}

} // namespace
