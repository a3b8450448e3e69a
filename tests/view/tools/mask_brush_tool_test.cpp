// The mask brush tool on its own, through a fake view: attach rules, strokes
// read through the mask's offset, a brush that goes stale, the region brush
// and its one-view-at-a-time rule, and taking back a dot.
#include "measure/engine/mask_editor.h"
#include "view/tools/mask_brush_tool.h"

#include <QSettings>

#include <gtest/gtest.h>
#include <vtkActor2D.h>
#include <vtkActor2DCollection.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cstring>
#include <memory>

namespace {

using qd::view::MaskBrushHooks;
using qd::view::MaskBrushTool;
using qd::view::Point3;

vtkSmartPointer<vtkImageData> grid(int nx, int ny, int nz, int type)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(nx, ny, nz);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(type, 1);
    std::memset(image->GetScalarPointer(), 0,
                static_cast<std::size_t>(image->GetNumberOfPoints()) * image->GetScalarSize());
    return image;
}

qd::dicom::Volume volume()
{
    qd::dicom::Volume v;
    v.image = grid(32, 32, 6, VTK_SHORT);
    v.windowWidth = 400;
    v.windowCenter = 40;
    return v;
}

std::uint8_t labelAt(vtkImageData* mask, int x, int y, int z)
{
    return *static_cast<std::uint8_t*>(mask->GetScalarPointer(x, y, z));
}

// An axial view where one display pixel is one millimetre from the volume's
// origin; everything it is asked to do is counted.
class FakeView final : public qd::view::MaskBrushContext
{
public:
    FakeView() { renderer_ = vtkSmartPointer<vtkRenderer>::New(); }

    const qd::dicom::Volume& volume() const override { return volume_; }
    bool oblique() const override { return oblique_; }
    int axis() const override { return 2; }
    std::optional<Point3> displayToWorld(int x, int y) const override
    {
        if (!volume_.image)
            return std::nullopt;
        return Point3{double(x), double(y), slice_ * volume_.image->GetSpacing()[2]};
    }
    double displayPixelSize() const override { return 1.0; }
    double devicePixelRatio() const override { return 1.0; }
    double windowWidth() const override { return volume_.windowWidth; }
    double windowLevel() const override { return volume_.windowCenter; }
    vtkRenderer* renderer() const override { return renderer_; }
    void requestRender() override { ++renders_; }
    vtkImageData* shownMask() const override { return maskShown_ ? region_.Get() : nullptr; }
    vtkImageData* regionMask() const override { return region_; }
    void showMask(vtkImageData* mask) override
    {
        // as the view does: hiding the mask leaves an empty region image
        maskShown_ = mask != nullptr;
        region_ = mask;
        if (!mask)
            region_ = vtkSmartPointer<vtkImageData>::New();
    }
    void setBrushCursor(bool on) override { cursor_ = on; }
    void brushChanged() override { ++changes_; }
    void maskEdited() override { ++edits_; }

    qd::dicom::Volume volume_ = ::volume();
    bool oblique_ = false;
    int slice_ = 2;
    vtkSmartPointer<vtkRenderer> renderer_;
    vtkSmartPointer<vtkImageData> region_ = vtkSmartPointer<vtkImageData>::New();
    bool maskShown_ = false;
    bool cursor_ = false;
    int renders_ = 0;
    int changes_ = 0;
    int edits_ = 0;
};

std::shared_ptr<qd::measure::MaskEditor> editorOn(vtkImageData* mask)
{
    auto editor = std::make_shared<qd::measure::MaskEditor>();
    editor->attachImage(mask);
    editor->setRadius(1.0);
    return editor;
}

class MaskBrushToolTest : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("pincel/raio")); }

    FakeView view_;
    MaskBrushTool tool_{view_};
};

TEST_F(MaskBrushToolTest, AttachNeedsABoundMaskThatFitsAStraightPlaneAtItsOffset)
{
    struct Case
    {
        const char* name;
        std::array<int, 3> maskDims;
        std::array<int, 3> offset;
        bool oblique;
        bool withVolume;
        bool unbound;
        bool accepted;
    };
    const Case cases[] = {
        {"same grid", {32, 32, 6}, {0, 0, 0}, false, true, false, true},
        {"inside at an offset", {16, 16, 6}, {8, 8, 0}, false, true, false, true},
        {"ends on the last voxel", {16, 16, 6}, {16, 16, 0}, false, true, false, true},
        {"past the image's edge", {16, 16, 6}, {17, 0, 0}, false, true, false, false},
        {"negative offset", {16, 16, 6}, {-1, 0, 0}, false, true, false, false},
        {"smaller grid without an offset", {16, 16, 6}, {0, 0, 0}, false, true, false, false},
        {"oblique plane", {32, 32, 6}, {0, 0, 0}, true, true, false, false},
        {"no volume shown", {32, 32, 6}, {0, 0, 0}, false, false, false, false},
        {"editor without a mask", {32, 32, 6}, {0, 0, 0}, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        MaskBrushTool tool(view);
        view.oblique_ = c.oblique;
        if (!c.withVolume)
            view.volume_ = {};
        auto mask = grid(c.maskDims[0], c.maskDims[1], c.maskDims[2], VTK_UNSIGNED_CHAR);
        auto editor = c.unbound ? std::make_shared<qd::measure::MaskEditor>() : editorOn(mask);
        MaskBrushHooks hooks;
        hooks.offset = c.offset;
        EXPECT_EQ(tool.setMaskBrush(editor, hooks), c.accepted);
        EXPECT_EQ(tool.hasActiveBrush(), c.accepted);
        EXPECT_EQ(view.cursor_, c.accepted);
        EXPECT_EQ(view.changes_, c.accepted ? 1 : 0);
        // the ring is drawn by the view's renderer, hidden until the pointer shows it
        EXPECT_EQ(view.renderer_->GetActors2D()->GetNumberOfItems(), c.accepted ? 1 : 0);
        EXPECT_FALSE(tool.brushOutlineShown());
        if (c.accepted) {
            // no range chosen yet: the view's window, switched off
            EXPECT_FALSE(editor->rangeOn());
            EXPECT_EQ(editor->rangeLow(), -160.0);
            EXPECT_EQ(editor->rangeHigh(), 240.0);
        }
    }
}

TEST_F(MaskBrushToolTest, AStrokePaintsTheVoxelUnderThePointerThroughTheOffset)
{
    auto mask = grid(16, 16, 6, VTK_UNSIGNED_CHAR);
    auto editor = editorOn(mask);
    MaskBrushHooks hooks;
    hooks.offset = {8, 4, 0};
    int boxes = 0;
    std::vector<bool> afterEdits;
    hooks.boxChanged = [&](const qd::measure::MaskBox& box) {
        ++boxes;
        EXPECT_FALSE(box.empty());
    };
    hooks.afterEdit = [&](bool changed) { afterEdits.push_back(changed); };
    ASSERT_TRUE(tool_.setMaskBrush(editor, hooks));

    // off the image: no stroke starts
    EXPECT_FALSE(tool_.beginBrushStroke(40, 10, false));
    EXPECT_FALSE(editor->strokeActive());

    ASSERT_TRUE(tool_.beginBrushStroke(12, 10, false)); // image (12, 10) is mask (4, 6)
    tool_.paintBrushAt(14, 10);
    tool_.endBrushStroke();
    EXPECT_EQ(labelAt(mask, 4, 6, 2), 1);
    EXPECT_EQ(labelAt(mask, 6, 6, 2), 1);
    EXPECT_EQ(labelAt(mask, 12, 6, 2), 0);
    EXPECT_EQ(labelAt(mask, 4, 6, 0), 0); // other slices untouched
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(afterEdits, std::vector<bool>{true});
    EXPECT_EQ(view_.edits_, 1);
    EXPECT_TRUE(tool_.brushOutlineShown());

    // Shift (invert) erases what the stroke passes over
    ASSERT_TRUE(tool_.beginBrushStroke(12, 10, true));
    tool_.endBrushStroke();
    EXPECT_EQ(labelAt(mask, 4, 6, 2), 0);
    EXPECT_EQ(view_.edits_, 2);
}

TEST_F(MaskBrushToolTest, ABrushGoesOnceTheViewShowsAnotherImageOrPlaneAndEndsItsStroke)
{
    for (const bool byPlane : {false, true}) {
        SCOPED_TRACE(byPlane ? "oblique plane" : "another image");
        FakeView view;
        MaskBrushTool tool(view);
        auto mask = grid(32, 32, 6, VTK_UNSIGNED_CHAR);
        std::vector<bool> afterEdits;
        MaskBrushHooks hooks;
        hooks.afterEdit = [&](bool changed) { afterEdits.push_back(changed); };
        ASSERT_TRUE(tool.setMaskBrush(editorOn(mask), hooks));
        ASSERT_TRUE(tool.beginBrushStroke(5, 5, false));
        if (byPlane)
            view.oblique_ = true;
        else
            view.volume_ = volume();
        tool.paintBrushAt(20, 20);
        EXPECT_FALSE(tool.hasActiveBrush());
        EXPECT_FALSE(view.cursor_);
        EXPECT_EQ(labelAt(mask, 20, 20, 2), 0);
        // the stroke cut short still ended, so the owner's numbers stay whole
        EXPECT_EQ(afterEdits, std::vector<bool>{true});
    }
}

TEST_F(MaskBrushToolTest, TheRegionBrushShowsAnEmptyMaskOnTheVolumeGridAndPaintsIt)
{
    ASSERT_TRUE(tool_.setRegionBrush(true));
    ASSERT_TRUE(tool_.regionBrushActive());
    vtkImageData* mask = view_.shownMask();
    ASSERT_NE(mask, nullptr);
    int dims[3];
    mask->GetDimensions(dims);
    EXPECT_EQ(std::vector<int>(dims, dims + 3), (std::vector<int>{32, 32, 6}));
    EXPECT_EQ(mask->GetScalarType(), VTK_UNSIGNED_CHAR);

    const auto before = mask->GetMTime();
    tool_.setMaskBrushRadius(1.0);
    ASSERT_TRUE(tool_.beginBrushStroke(3, 3, false));
    tool_.endBrushStroke();
    EXPECT_EQ(labelAt(mask, 3, 3, 2), 1);
    EXPECT_GT(mask->GetMTime(), before); // the overlay redraws what was painted

    // another mask shown: the region brush no longer paints what is seen
    view_.showMask(grid(32, 32, 6, VTK_UNSIGNED_CHAR));
    EXPECT_FALSE(tool_.beginBrushStroke(3, 3, false));
    EXPECT_FALSE(tool_.hasActiveBrush());

    tool_.setRegionBrush(false);
    EXPECT_FALSE(tool_.hasActiveBrush());
}

TEST_F(MaskBrushToolTest, ARegionEditorPaintsThroughOneViewAtATime)
{
    ASSERT_TRUE(tool_.setRegionBrush(true));
    const auto regionEditor = tool_.maskBrushEditor();
    FakeView other;
    other.volume_ = view_.volume_;
    MaskBrushTool otherTool(other);
    ASSERT_TRUE(otherTool.setMaskBrush(regionEditor, {}));
    tool_.releaseMaskBrush();
    // taking the region brush up again takes it from the other view
    ASSERT_TRUE(tool_.setRegionBrush(true));
    EXPECT_EQ(tool_.maskBrushEditor(), regionEditor);
    EXPECT_FALSE(otherTool.hasActiveBrush());
}

TEST_F(MaskBrushToolTest, ADoubleClickTakesBackOnlyTheDotOfItsFirstClick)
{
    auto mask = grid(32, 32, 6, VTK_UNSIGNED_CHAR);
    auto editor = editorOn(mask);
    editor->setKeepLastStroke(true);
    ASSERT_TRUE(tool_.setMaskBrush(editor, {}));

    // an earlier stroke, then a still dot: the double click takes the dot back
    ASSERT_TRUE(tool_.beginBrushStroke(5, 5, false));
    tool_.paintBrushAt(15, 5);
    tool_.endBrushStroke();
    ASSERT_TRUE(tool_.beginBrushStroke(25, 25, false));
    tool_.endBrushStroke();
    ASSERT_EQ(labelAt(mask, 25, 25, 2), 1);
    tool_.brushDoubleClick();
    EXPECT_EQ(labelAt(mask, 25, 25, 2), 0);
    EXPECT_EQ(labelAt(mask, 10, 5, 2), 1);

    // a first click that painted nothing (a press off the image after a
    // still dot) costs no earlier stroke
    ASSERT_TRUE(tool_.beginBrushStroke(25, 25, false));
    tool_.endBrushStroke();
    tool_.forgetStillStroke();
    EXPECT_FALSE(tool_.beginBrushStroke(40, 40, false));
    const int edits = view_.edits_;
    tool_.brushDoubleClick();
    EXPECT_EQ(labelAt(mask, 25, 25, 2), 1);
    EXPECT_EQ(view_.edits_, edits);
    tool_.beginBrushStroke(25, 25, true); // erased again for the owner's case
    tool_.endBrushStroke();

    // the owner's double-click action wins
    int ownerClicks = 0;
    MaskBrushHooks hooks;
    hooks.doubleClick = [&] { return ++ownerClicks > 0; };
    ASSERT_TRUE(tool_.setMaskBrush(editor, hooks));
    ASSERT_TRUE(tool_.beginBrushStroke(25, 25, false));
    tool_.endBrushStroke();
    tool_.brushDoubleClick();
    EXPECT_EQ(ownerClicks, 1);
    EXPECT_EQ(labelAt(mask, 25, 25, 2), 1);
}

} // namespace
