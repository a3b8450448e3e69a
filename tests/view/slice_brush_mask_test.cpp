// The slice view's label-mask overlay and mask brush without a display:
// undo entries that carry the mask shown, the brush's attach rules, the
// view's own region mask, the brush keys and editors whose mask went away.
#include "measure/engine/mask_editor.h"
#include "view/slice_view.h"

#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using qd::view::SliceView;

qd::dicom::Volume volume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(32, 32, 6);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    std::memset(image->GetScalarPointer(), 0, 32 * 32 * 6 * sizeof(short));
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.studyUid = "1.2";
    v.seriesUid = "1.2.1";
    return v;
}

vtkSmartPointer<vtkImageData> maskOn(vtkImageData* image)
{
    auto mask = vtkSmartPointer<vtkImageData>::New();
    mask->SetDimensions(image->GetDimensions());
    mask->SetSpacing(image->GetSpacing());
    mask->SetOrigin(image->GetOrigin());
    mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(mask->GetScalarPointer(), 0, static_cast<std::size_t>(mask->GetNumberOfPoints()));
    return mask;
}

void press(SliceView& view, int key, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&view, &e);
}

class SliceBrushMask : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        QSettings().remove(QStringLiteral("pincel/raio"));
        view_.resize(200, 200);
        view_.setVolume(volume(), QStringLiteral("S"));
        view_.setSlice(2);
    }

    QTemporaryDir dir_;
    SliceView view_;
};

TEST_F(SliceBrushMask, UndoAndRedoBringBackTheMaskThatWasShown)
{
    QSignalSpy segmentation(&view_, &SliceView::segmentationChanged);
    auto a = maskOn(view_.volume().image);
    auto b = maskOn(view_.volume().image);
    qd::view::MaskOverlayStyle green;
    green.labelColours = {{0.1, 0.9, 0.2, 0.5}};
    view_.pushUndoSnapshot(); // as a region is grown: the entry first, then the mask
    view_.showMask(a, {});
    view_.pushUndoSnapshot();
    view_.showMask(b, green);
    // A measurements-only entry leaves the mask alone.
    qd::measure::Measurement m;
    m.points = {{1, 1}, {9, 1}};
    m.slice = 2;
    view_.replaceMeasurements({m});

    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(view_.shownMask(), b.Get());
    EXPECT_EQ(segmentation.count(), 0);
    EXPECT_TRUE(view_.measurements().empty());

    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(view_.shownMask(), a.Get());
    EXPECT_EQ(view_.maskStyle().labelColours.front()[1], 0.55);
    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(view_.shownMask(), nullptr);
    EXPECT_EQ(segmentation.count(), 2);
    EXPECT_FALSE(view_.undoMask());

    ASSERT_TRUE(view_.redoMask());
    EXPECT_EQ(view_.shownMask(), a.Get());
    ASSERT_TRUE(view_.redoMask());
    EXPECT_EQ(view_.shownMask(), b.Get());
    EXPECT_EQ(view_.maskStyle().labelColours.front()[1], 0.9);
    ASSERT_TRUE(view_.redoMask());
    EXPECT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(segmentation.count(), 4);

    for (int i = 0; i < 130; ++i)
        view_.pushUndoSnapshot();
    EXPECT_EQ(view_.undoDepth(), 100);
    EXPECT_EQ(view_.redoDepth(), 0);
}

TEST_F(SliceBrushMask, ABrushNeedsAMaskAVolumeAndAnOffsetInside)
{
    std::vector<std::uint8_t> labels(32 * 32 * 6, 0);
    auto owner = std::make_shared<int>(0);
    auto editor = std::make_shared<qd::measure::MaskEditor>();
    editor->attach(labels.data(), 32, 32, 6, 1.0, 1.0, 2.0, owner);
    QSignalSpy changed(&view_, &SliceView::maskBrushChanged);

    qd::view::MaskBrushHooks negative;
    negative.offset = {0, -1, 0};
    EXPECT_FALSE(view_.setMaskBrush(nullptr, {}));
    EXPECT_FALSE(view_.setMaskBrush(std::make_shared<qd::measure::MaskEditor>(), {}));
    EXPECT_FALSE(view_.setMaskBrush(editor, negative));
    SliceView empty;
    EXPECT_FALSE(empty.setMaskBrush(editor, {}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(view_.hasActiveBrush());

    ASSERT_TRUE(view_.setMaskBrush(editor, {}));
    EXPECT_TRUE(view_.hasActiveBrush());
    EXPECT_FALSE(view_.regionBrushActive());
    EXPECT_EQ(view_.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(changed.count(), 1);

    // Another series shown: the station's mask is not painted over it.
    view_.setVolume(volume(), QStringLiteral("T"));
    EXPECT_FALSE(view_.beginBrushStroke(100, 100, false));
    EXPECT_FALSE(view_.hasActiveBrush());
    EXPECT_EQ(changed.count(), 2);

    // The station frees its mask: the view lets the editor go at the next
    // stroke instead of writing into freed memory.
    ASSERT_TRUE(view_.setMaskBrush(editor, {}));
    owner.reset();
    labels.clear();
    labels.shrink_to_fit();
    EXPECT_FALSE(view_.beginBrushStroke(100, 100, false));
    EXPECT_FALSE(view_.hasActiveBrush());
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(SliceBrushMask, AMaskGridMustFitTheImageAndReadsItsVoxelsThroughTheOffset)
{
    // A value that tells voxels apart: 1000 + image index.
    vtkImageData* image = view_.volume().image;
    auto* voxels = static_cast<short*>(image->GetScalarPointer());
    for (int i = 0; i < 32 * 32 * 6; ++i)
        voxels[i] = static_cast<short>(i % 30000);
    image->Modified();

    struct Case
    {
        int nx, ny, nz;
        std::array<int, 3> offset;
        bool accepted;
    };
    const Case cases[] = {
        {32, 32, 6, {0, 0, 0}, true},  // the image's own grid
        {16, 32, 6, {0, 0, 0}, false}, // smaller, no offset: not the image grid
        {8, 8, 2, {24, 24, 4}, true},  // inside at an offset
        {8, 8, 2, {25, 24, 4}, false}, // one column past the edge
        {8, 8, 3, {0, 0, 4}, false},   // one slice past the end
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> labels(static_cast<std::size_t>(c.nx) * c.ny * c.nz, 0);
        auto editor = std::make_shared<qd::measure::MaskEditor>();
        editor->attach(labels.data(), c.nx, c.ny, c.nz, 1.0, 1.0, 2.0);
        qd::view::MaskBrushHooks hooks;
        hooks.offset = c.offset;
        EXPECT_EQ(view_.setMaskBrush(editor, hooks), c.accepted) << c.nx << " " << c.offset[0];
        view_.releaseMaskBrush();
    }

    // The reader the view gives an offset editor maps mask voxel (1, 2, 1)
    // to image voxel (25, 26, 5); the window becomes the (switched-off) range.
    std::vector<std::uint8_t> labels(8 * 8 * 2, 0);
    auto editor = std::make_shared<qd::measure::MaskEditor>();
    editor->attach(labels.data(), 8, 8, 2, 1.0, 1.0, 2.0);
    qd::view::MaskBrushHooks hooks;
    hooks.offset = {24, 24, 4};
    ASSERT_TRUE(view_.setMaskBrush(editor, hooks));
    EXPECT_TRUE(editor->hasReader());
    EXPECT_FALSE(editor->rangeOn());
    EXPECT_DOUBLE_EQ(editor->rangeLow(), std::floor(view_.windowLevel() - view_.windowWidth() / 2));
    EXPECT_DOUBLE_EQ(editor->rangeHigh(), std::ceil(view_.windowLevel() + view_.windowWidth() / 2));
    view_.releaseMaskBrush();
    const double value = static_cast<double>(((5 * 32 + 26) * 32 + 25) % 30000);
    for (const double low : {value, value + 1}) {
        std::fill(labels.begin(), labels.end(), 0);
        editor->setRange(true, low, low);
        editor->setRadius(0.5);
        editor->beginStroke(false);
        editor->stamp({1.0, 2.0, 1.0}, 2);
        editor->endStroke();
        EXPECT_EQ(labels[(1 * 8 + 2) * 8 + 1], low == value ? 1 : 0) << low;
    }
}

TEST_F(SliceBrushMask, TheRegionBrushPaintsTheMaskShownOnTheVolumeGrid)
{
    ASSERT_TRUE(view_.setRegionBrush(true));
    EXPECT_TRUE(view_.regionBrushActive());
    vtkImageData* mask = view_.shownMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetScalarType(), VTK_UNSIGNED_CHAR);
    EXPECT_EQ(mask->GetDimensions()[2], 6);
    const auto editor = view_.maskBrushEditor();
    EXPECT_TRUE(editor->baselineValid());

    // On again: the same mask and editor.
    ASSERT_TRUE(view_.setRegionBrush(true));
    EXPECT_EQ(view_.shownMask(), mask);
    EXPECT_EQ(view_.maskBrushEditor(), editor);

    // Another mask shown ends the region brush; off leaves the mask shown.
    view_.showMask(maskOn(view_.volume().image), {});
    EXPECT_FALSE(view_.hasActiveBrush());
    ASSERT_TRUE(view_.setRegionBrush(true));
    EXPECT_NE(view_.maskBrushEditor(), editor);
    EXPECT_TRUE(view_.setRegionBrush(false));
    EXPECT_FALSE(view_.hasActiveBrush());
    EXPECT_NE(view_.shownMask(), nullptr);

    // A new series replaces the region mask: the old editor is never used.
    ASSERT_TRUE(view_.setRegionBrush(true));
    view_.setVolume(volume(), QStringLiteral("T"));
    EXPECT_FALSE(view_.beginBrushStroke(100, 100, false));
    EXPECT_FALSE(view_.hasActiveBrush());
}

TEST_F(SliceBrushMask, BracketsStepTheRadiusAndEscapeEndsTheBrush)
{
    ASSERT_TRUE(view_.setRegionBrush(true));
    const double r0 = view_.maskBrushEditor()->radius();
    press(view_, Qt::Key_BracketRight, QStringLiteral("]"));
    const double r1 = view_.maskBrushEditor()->radius();
    EXPECT_GT(r1, r0);
    EXPECT_DOUBLE_EQ(QSettings().value(QStringLiteral("pincel/raio")).toDouble(), r1);
    press(view_, Qt::Key_BracketLeft, QStringLiteral("["));
    press(view_, Qt::Key_BracketLeft, QStringLiteral("["));
    EXPECT_LT(view_.maskBrushEditor()->radius(), r0);

    // The stored radius is the one the next brush starts with.
    ASSERT_TRUE(view_.setRegionBrush(false));
    ASSERT_TRUE(view_.setRegionBrush(true));
    EXPECT_DOUBLE_EQ(view_.maskBrushEditor()->radius(),
                     QSettings().value(QStringLiteral("pincel/raio")).toDouble());

    press(view_, Qt::Key_Escape);
    EXPECT_FALSE(view_.hasActiveBrush());
    EXPECT_EQ(view_.cursor().shape(), Qt::ArrowCursor);
}

} // namespace

namespace {

TEST_F(SliceBrushMask, AnotherSeriesStartsWithAnEmptyHistory)
{
    view_.pushUndoSnapshot();
    view_.showMask(maskOn(view_.volume().image), {});
    ASSERT_EQ(view_.undoDepth(), 1);
    // The same series shown again keeps what can be undone.
    view_.setVolume(view_.volume(), QStringLiteral("S"));
    EXPECT_EQ(view_.undoDepth(), 1);
    // Another series: undo must not bring the first one's mask back over it.
    qd::dicom::Volume other = volume();
    other.seriesUid = "1.2.2";
    view_.setVolume(other, QStringLiteral("T"));
    EXPECT_EQ(view_.undoDepth(), 0);
    EXPECT_EQ(view_.redoDepth(), 0);
}

} // namespace
