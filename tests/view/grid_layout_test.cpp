// The viewer grid's arrangements: regular grids, presets, the active pane,
// maximizing and the MPR, volume-only and cinematic modes (offscreen).
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using qd::view::ViewerGrid;

qd::dicom::Volume smallVolume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(16, 12, 10);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.studyUid = "1.2";
    v.seriesUid = "1.2.7";
    v.frameOfReferenceUid = "1.2.9";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    return v;
}

// Row, column, row span and column span of a widget in the grid layout; all
// -1 when it is not in the layout.
std::array<int, 4> cellOf(ViewerGrid& grid, QWidget* w)
{
    const int i = grid.gridLayout()->indexOf(w);
    if (i < 0)
        return {-1, -1, -1, -1};
    int r, c, rs, cs;
    grid.gridLayout()->getItemPosition(i, &r, &c, &rs, &cs);
    return {r, c, rs, cs};
}

int panesInLayout(ViewerGrid& grid)
{
    int n = 0;
    for (QFrame* f : grid.paneFrames())
        n += grid.gridLayout()->indexOf(f) >= 0;
    return n;
}

class GridLayout : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("QD_DATA_DIR", dir_.path().toUtf8()); }
    QTemporaryDir dir_;
};

TEST_F(GridLayout, RegularGridsAreClampedAndFilledRowByRow)
{
    struct Case
    {
        int rows, columns, wantRows, wantColumns;
    };
    const Case cases[] = {{0, 9, 1, 4}, {5, 2, 3, 2}, {2, 3, 2, 3}, {-1, -1, 1, 1}, {3, 4, 3, 4}};
    ViewerGrid grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        grid.setGrid(c.rows, c.columns);
        EXPECT_EQ(grid.rows(), c.wantRows);
        EXPECT_EQ(grid.columns(), c.wantColumns);
        EXPECT_EQ(grid.paneCount(), c.wantRows * c.wantColumns);
        EXPECT_EQ(panesInLayout(grid), grid.paneCount());
        for (int i = 0; i < ViewerGrid::kPaneCount; ++i) {
            if (i < grid.paneCount()) {
                EXPECT_EQ(cellOf(grid, grid.paneFrames()[i]),
                          (std::array<int, 4>{i / c.wantColumns, i % c.wantColumns, 1, 1}));
                EXPECT_FALSE(grid.paneFrames()[i]->isHidden());
            } else {
                EXPECT_TRUE(grid.paneFrames()[i]->isHidden()); // kept, only out of the layout
            }
        }
    }
    // The views are made once and stay the same objects.
    qd::view::SliceView* first = grid.pane(0);
    grid.setGrid(1, 1);
    EXPECT_EQ(grid.pane(0), first);
    EXPECT_EQ(grid.pane(0)->parentWidget(), grid.paneFrames()[0]);
}

TEST_F(GridLayout, PresetsPlacePanesWithTheirStretches)
{
    struct Case
    {
        const char* name;
        int rows, columns;
        std::vector<std::array<int, 4>> cells;
        std::vector<int> rowStretch, columnStretch; // every row and column
    };
    const Case cases[] = {
        {"1+2", 2, 2, {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}, {1, 1}, {2, 1}},
        {"2+1", 2, 2, {{0, 1, 2, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}}, {1, 1}, {1, 2}},
        {"1+3", 2, 3, {{0, 0, 1, 3}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}}, {2, 1}, {1, 1, 1}},
        {"1+3v", 3, 2, {{0, 0, 3, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}, {1, 1, 1}, {3, 1}},
        {"1/2", 2, 2, {{0, 0, 1, 2}, {1, 0, 1, 1}, {1, 1, 1, 1}}, {62, 38}, {1, 1}},
        {"2/1", 2, 2, {{1, 0, 1, 2}, {0, 0, 1, 1}, {0, 1, 1, 1}}, {38, 62}, {1, 1}},
        {"2x2+", 2, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}, {1, 1}, {76, 24}},
        {"2x2r", 2, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}, {1, 1}, {24, 76}},
        {"abc",
         3,
         3,
         {{0, 0, 3, 1}, {0, 1, 3, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}},
         {1, 1, 1},
         {2, 2, 1}},
    };
    ViewerGrid grid;
    grid.setGrid(3, 4); // leaves stretches behind that a preset must clear
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(grid.applyLayoutPreset(QString::fromLatin1(c.name)));
        EXPECT_EQ(grid.presetName(), QString::fromLatin1(c.name));
        EXPECT_EQ(grid.rows(), c.rows);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(grid.paneCount(), static_cast<int>(c.cells.size()));
        EXPECT_EQ(panesInLayout(grid), grid.paneCount());
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(cellOf(grid, grid.paneFrames()[i]), c.cells[i]) << "pane " << i;
        for (std::size_t r = 0; r < c.rowStretch.size(); ++r)
            EXPECT_EQ(grid.gridLayout()->rowStretch(static_cast<int>(r)), c.rowStretch[r]) << "row " << r;
        for (std::size_t k = 0; k < c.columnStretch.size(); ++k)
            EXPECT_EQ(grid.gridLayout()->columnStretch(static_cast<int>(k)), c.columnStretch[k])
                << "column " << k;
        EXPECT_EQ(grid.gridLayout()->rowStretch(3), 0);
        EXPECT_EQ(grid.gridLayout()->columnStretch(4), 0);
    }
    EXPECT_EQ(ViewerGrid::layoutPresetNames().size(), 9);

    // A regular grid clears the name and the uneven stretches.
    grid.setGrid(2, 2);
    EXPECT_TRUE(grid.presetName().isEmpty());
    EXPECT_EQ(grid.gridLayout()->columnStretch(0), grid.gridLayout()->columnStretch(1));
}

TEST_F(GridLayout, UnknownPresetChangesNothingAndKeepsMpr)
{
    ViewerGrid grid;
    QSignalSpy exited(&grid, &ViewerGrid::mprExited);
    grid.enterMpr(smallVolume(), QStringLiteral("Axial"), false);
    ASSERT_TRUE(grid.mprMode());
    for (const char* name : {"2x2", "", "1+2 ", "ABC"})
        EXPECT_FALSE(grid.applyLayoutPreset(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(grid.mprMode());
    EXPECT_EQ(grid.paneCount(), 3);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_TRUE(grid.pane(1)->hasVolume());
}

TEST_F(GridLayout, ActivePaneFollowsTheCount)
{
    ViewerGrid grid;
    QSignalSpy changed(&grid, &ViewerGrid::activeChanged);

    // 2 × 2 with pane 3 active, then 1 × 2: pane 0 becomes active.
    grid.setGrid(2, 2);
    grid.setActivePane(3);
    ASSERT_EQ(changed.count(), 1);
    changed.clear();
    grid.setGrid(1, 2);
    EXPECT_EQ(grid.activePane(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 0);

    // 2 × 2 with pane 1 active, then 1 × 2: pane 1 stays, nothing emitted.
    grid.setGrid(2, 2);
    grid.setActivePane(1);
    changed.clear();
    grid.setGrid(1, 2);
    EXPECT_EQ(grid.activePane(), 1);
    EXPECT_EQ(changed.count(), 0);

    // Indices outside the count are ignored.
    grid.setGrid(1, 3);
    grid.setActivePane(3);
    grid.setActivePane(-1);
    EXPECT_EQ(grid.activePane(), 1);
    grid.setActivePane(1); // the same pane again emits nothing
    EXPECT_EQ(changed.count(), 0);

    // The active frame is coloured, the others dark, beyond the count too.
    EXPECT_EQ(grid.paneFrames()[1]->styleSheet(), QStringLiteral("QFrame { border: 1px solid #33807d; }"));
    EXPECT_EQ(grid.paneFrames()[0]->styleSheet(), QStringLiteral("QFrame { border: 1px solid #2a2a2a; }"));
    EXPECT_EQ(grid.paneFrames()[11]->styleSheet(), QStringLiteral("QFrame { border: 1px solid #2a2a2a; }"));
    // One pane has no frame colour.
    grid.setGrid(1, 1);
    EXPECT_EQ(grid.paneFrames()[0]->styleSheet(),
              QStringLiteral("QFrame { border: 1px solid transparent; }"));

    // A pane's own activation request reaches the grid.
    grid.setGrid(2, 2);
    emit grid.pane(2)->activated();
    EXPECT_EQ(grid.activePane(), 2);
}

TEST_F(GridLayout, MaximizeAndRestore)
{
    ViewerGrid grid;
    QSignalSpy changed(&grid, &ViewerGrid::activeChanged);

    grid.toggleMaximized(2); // a 1 × 1 grid has nothing to maximize
    EXPECT_EQ(grid.maximizedPane(), -1);

    grid.applyLayoutPreset(QStringLiteral("1+3"));
    const auto before = grid.placements();
    grid.toggleMaximized(2);
    EXPECT_EQ(grid.maximizedPane(), 2);
    EXPECT_EQ(grid.activePane(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(panesInLayout(grid), 1);
    EXPECT_EQ(cellOf(grid, grid.paneFrames()[2]), (std::array<int, 4>{0, 0, 1, 1}));
    EXPECT_EQ(grid.gridLayout()->rowStretch(1), 0);
    for (QFrame* f : grid.paneFrames())
        EXPECT_EQ(f->styleSheet(), QStringLiteral("QFrame { border: 1px solid transparent; }"));

    grid.toggleMaximized(7); // any index brings the arrangement back
    EXPECT_EQ(grid.maximizedPane(), -1);
    EXPECT_EQ(grid.presetName(), QStringLiteral("1+3"));
    ASSERT_EQ(grid.placements().size(), before.size());
    EXPECT_EQ(cellOf(grid, grid.paneFrames()[0]), (std::array<int, 4>{0, 0, 1, 3}));
    EXPECT_EQ(cellOf(grid, grid.paneFrames()[2]), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(grid.gridLayout()->rowStretch(0), 2);
    EXPECT_EQ(grid.paneFrames()[2]->styleSheet(), QStringLiteral("QFrame { border: 1px solid #33807d; }"));
    EXPECT_EQ(grid.activePane(), 2);

    // A pane's own maximize request toggles too; out-of-range indices do not.
    emit grid.pane(1)->maximizeRequested();
    EXPECT_EQ(grid.maximizedPane(), 1);
    emit grid.pane(1)->maximizeRequested();
    EXPECT_EQ(grid.maximizedPane(), -1);
    grid.toggleMaximized(12);
    grid.toggleMaximized(-1);
    EXPECT_EQ(grid.maximizedPane(), -1);
}

TEST_F(GridLayout, ReferenceLinesFollowTheSwitchAndTheActivePane)
{
    ViewerGrid grid;
    grid.setGrid(1, 3);
    const qd::dicom::Volume volume = smallVolume();
    for (int i = 0; i < 3; ++i)
        grid.pane(i)->setVolume(volume, QStringLiteral("S"));
    grid.pane(1)->setOrientation(1);
    grid.pane(2)->setOrientation(0);
    grid.pane(5)->setVolume(volume, QStringLiteral("S")); // outside the arrangement

    grid.setReferenceLinesEnabled(false);
    for (int i = 0; i < ViewerGrid::kPaneCount; ++i)
        EXPECT_FALSE(grid.pane(i)->referenceLineShown()) << i;

    grid.setReferenceLinesEnabled(true); // the active pane's lines at once
    EXPECT_FALSE(grid.pane(0)->referenceLineShown());
    EXPECT_TRUE(grid.pane(1)->referenceLineShown());
    EXPECT_TRUE(grid.pane(2)->referenceLineShown());
    EXPECT_FALSE(grid.pane(5)->referenceLineShown());

    grid.setActivePane(2);
    EXPECT_TRUE(grid.pane(0)->referenceLineShown());
    EXPECT_FALSE(grid.pane(2)->referenceLineShown());

    // Another window's view draws its lines here; null clears them.
    qd::view::SliceView outside;
    outside.setVolume(volume, QStringLiteral("S"));
    outside.setOrientation(0);
    grid.showReferenceLinesOf(&outside);
    EXPECT_TRUE(grid.pane(0)->referenceLineShown());
    EXPECT_FALSE(grid.pane(2)->referenceLineShown()); // same plane: no line
    grid.showReferenceLinesOf(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(grid.pane(i)->referenceLineShown());
    grid.updateReferenceLines(-1);
    EXPECT_FALSE(grid.pane(1)->referenceLineShown());
}

TEST_F(GridLayout, MprModeEndsOnceAndEmptiesTheSidePanes)
{
    ViewerGrid grid;
    QSignalSpy exited(&grid, &ViewerGrid::mprExited);
    const qd::dicom::Volume volume = smallVolume();

    grid.enterMpr(volume, QStringLiteral("Axial"), true);
    EXPECT_TRUE(grid.mprMode());
    EXPECT_TRUE(grid.volumePaneInUse());
    EXPECT_EQ(grid.paneCount(), 3);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(cellOf(grid, grid.volumeFrame()), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(cellOf(grid, grid.paneFrames()[2]), (std::array<int, 4>{1, 0, 1, 1}));
    const int axes[3] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid.pane(i)->axis(), axes[i]);
        EXPECT_EQ(grid.pane(i)->volume().image.Get(), volume.image.Get());
        EXPECT_TRUE(grid.pane(i)->crosshairShown());
        EXPECT_FALSE(grid.pane(i)->referenceLineShown()); // none in MPR mode
    }
    // The cursor starts at the centre of the volume: bounds 0..15, 0..11, 0..18.
    EXPECT_EQ(grid.mprCrosshair(), (std::array<double, 3>{7.5, 5.5, 9.0}));
    EXPECT_EQ(grid.pane(0)->sliceIndex(), grid.pane(0)->sliceIndexAt(9.0));

    grid.setGrid(2, 2);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(grid.mprMode());
    EXPECT_FALSE(grid.volumePaneInUse());
    EXPECT_TRUE(grid.volumeFrame()->isHidden());
    EXPECT_TRUE(grid.pane(0)->hasVolume());
    EXPECT_FALSE(grid.pane(0)->crosshairShown());
    EXPECT_EQ(grid.pane(0)->axis(), 2);
    EXPECT_FALSE(grid.pane(1)->hasVolume());
    EXPECT_FALSE(grid.pane(2)->hasVolume());
    grid.setGrid(1, 1);
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(GridLayout, VolumeOnlyAndCinematicTakeTheWholeGrid)
{
    ViewerGrid grid;
    grid.setGrid(2, 2);
    grid.setActivePane(3);

    EXPECT_TRUE(grid.showVolumeOnly(smallVolume(), QStringLiteral("3D")));
    EXPECT_EQ(grid.paneCount(), 0);
    EXPECT_EQ(panesInLayout(grid), 0);
    EXPECT_EQ(cellOf(grid, grid.volumeFrame()), (std::array<int, 4>{0, 0, 1, 1}));
    grid.setActivePane(0); // no indexed panes: ignored
    EXPECT_FALSE(grid.showVolumeOnly(qd::dicom::Volume{}, QStringLiteral("3D")));

    qd::view::CineView* cine = grid.enterCinematic();
    ASSERT_NE(cine, nullptr);
    EXPECT_TRUE(grid.cinematicMode());
    EXPECT_FALSE(grid.volumePaneInUse());
    EXPECT_EQ(cellOf(grid, grid.cinematicFrame()), (std::array<int, 4>{0, 0, 1, 1}));
    QPointer<QFrame> frame = grid.cinematicFrame();
    grid.setGrid(1, 2);
    EXPECT_FALSE(grid.cinematicMode());
    EXPECT_EQ(grid.cinematicView(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull()); // the cinematic frame is the one pane deleted on exit
    EXPECT_EQ(grid.paneCount(), 2);

    grid.ensureSecondVolumePane();
    QFrame* second = grid.secondVolumeFrame();
    grid.ensureSecondVolumePane();
    EXPECT_EQ(grid.secondVolumeFrame(), second);
    EXPECT_TRUE(second->isHidden());
}

} // namespace
