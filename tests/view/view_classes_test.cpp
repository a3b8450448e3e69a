// The viewer grid's panes and station frames, and the draw counters.
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {

TEST(ViewerGrid, PanesAreClampedToThreeByFour)
{
    qd::view::ViewerGrid grid;
    EXPECT_NE(grid.pane(11), nullptr);
    EXPECT_EQ(grid.pane(12), nullptr);
    grid.setGridSize(5, 9);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.columns(), 4);
    grid.setActivePane(7);
    EXPECT_EQ(grid.activeView(), grid.pane(7));
    grid.setGridSize(1, 2);
    EXPECT_EQ(grid.activePane(), 0); // pane 7 left the layout
    grid.setActivePane(5);
    EXPECT_EQ(grid.activePane(), 0);
}

TEST(ViewerGrid, StationPaneIsMarkedAndFinished)
{
    QWidget* finished = nullptr;
    qd::view::setStationPaneFinisher([&](QWidget* w) { finished = w; });
    qd::view::ViewerGrid grid;
    auto* panel = new QWidget;
    QWidget* frame = grid.buildStationPane(panel);
    EXPECT_EQ(panel->parentWidget(), frame);
    EXPECT_TRUE(panel->property("qdPainelEstacao").toBool());
    EXPECT_EQ(finished, panel);
    qd::view::setStationPaneFinisher({});
}

TEST(SliceView, StepsCountAndClassNamesAreKnownToQt)
{
    qd::view::SliceView view;
    const quint64 before = qd::view::sliceDrawCounters().scrollSteps;
    view.stepSlices(3);
    view.stepSlices(-1);
    EXPECT_EQ(qd::view::sliceDrawCounters().scrollSteps, before + 2);
    EXPECT_EQ(view.sliceIndex(), 0); // no volume: steps are counted, nothing moves
    EXPECT_STREQ(view.metaObject()->className(), "qd::view::SliceView");
    EXPECT_STREQ(qd::view::VolumeView::staticMetaObject.className(), "qd::view::VolumeView");
    EXPECT_STREQ(qd::view::CineView::staticMetaObject.className(), "qd::view::CineView");
    EXPECT_STREQ(qd::view::ViewerGrid::staticMetaObject.className(), "qd::view::ViewerGrid");
}

} // namespace
