// Mask editor: brush footprints and rules, run-length history records,
// undo/redo/take-back/restore with their limits, and bindings that go away.
#include "measure/engine/mask_editor.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <memory>
#include <numeric>

using namespace qd::measure;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kN = 20; // 20 × 20 × 5 voxels of 1 mm

struct Fixture
{
    std::vector<std::uint8_t> mask = std::vector<std::uint8_t>(kN * kN * 5, 0);
    MaskEditor editor;

    Fixture()
    {
        editor.attach(mask.data(), kN, kN, 5, 1, 1, 1);
        editor.setRadius(0.5); // one voxel per footprint
    }
    std::uint8_t& at(int x, int y, int z) { return mask[(z * kN + y) * kN + x]; }
    bool dot(double x, double y, double z, bool invert = false)
    {
        editor.beginStroke(invert);
        editor.strokeTo({x, y, z}, 2);
        return editor.endStroke();
    }
    int count() const
    {
        return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](auto v) { return v; }));
    }
};

} // namespace

TEST(MeasureMaskEditor, RunLengthFormats)
{
    Bytes b;
    appendVarint(b, 300);
    EXPECT_EQ(b, (Bytes{0xAC, 0x02}));
    for (std::uint64_t v : {std::uint64_t{0}, std::uint64_t{127}, std::uint64_t{128}, std::uint64_t{1} << 40,
                            ~std::uint64_t{0}}) {
        Bytes e;
        appendVarint(e, v);
        std::size_t pos = 0;
        std::uint64_t back = 1;
        ASSERT_TRUE(readVarint(e, pos, back));
        EXPECT_EQ(back, v);
        EXPECT_EQ(pos, e.size());
    }
    std::size_t pos = 0;
    std::uint64_t v = 0;
    EXPECT_FALSE(readVarint(Bytes{0x80, 0x80}, pos, v)); // runs past the end
    pos = 0;
    EXPECT_FALSE(readVarint(Bytes(11, 0x80), pos, v)); // longer than ten bytes

    // Voxels 10, 11, 12 and 20 from 0 to 1.
    std::vector<std::uint8_t> line(30, 0);
    MaskEditor editor;
    editor.attach(line.data(), 30, 1, 1, 1, 1, 1);
    const MaskEditor::Record r = editor.encodeChanges({{20, 0, 1}, {11, 0, 1}, {10, 0, 1}, {12, 0, 1}});
    EXPECT_EQ(r.bytes, (Bytes{0x0A, 0x03, 0x00, 0x01, 0x07, 0x01, 0x00, 0x01}));
    EXPECT_EQ(r.box, (MaskBox{10, 0, 0, 20, 0, 0}));

    std::vector<std::uint8_t> seven{0, 0, 2, 2, 2, 0, 5};
    editor.attach(seven.data(), 7, 1, 1, 1, 1, 1);
    editor.storeBaseline();
    EXPECT_TRUE(editor.baselineValid());
    EXPECT_EQ(editor.baselineBytes(), (Bytes{0x02, 0x03, 0x02, 0x01, 0x01, 0x05}));
}

TEST(MeasureMaskEditor, BrushFootprintsAndRules)
{
    Fixture f;
    // A brush far smaller than the voxel still paints the voxel under it.
    f.editor.setRadius(0.01);
    EXPECT_EQ(f.editor.radius(), 0.5);
    EXPECT_TRUE(f.dot(5.2, 5.4, 2.3));
    EXPECT_EQ(f.at(5, 5, 2), 1);
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.editor.added(), 1u);

    // Painting over voxels that hold the label changes nothing.
    EXPECT_FALSE(f.dot(5, 5, 2));
    EXPECT_EQ(f.editor.version(), 1);
    EXPECT_EQ(f.editor.undoDepth(), 1u);

    // A radius-1 disc is a plus of five voxels; spread 1 makes it a cylinder
    // over three slices (clipped at the edge of the grid).
    f.editor.setRadius(1.0);
    f.editor.setSpread(1);
    EXPECT_TRUE(f.dot(10, 10, 4));
    EXPECT_EQ(f.count(), 1 + 5 * 2);
    f.editor.setSpread(99);
    EXPECT_EQ(f.editor.spread(), 20);
    f.editor.setSpread(0);

    // Another label: kept unless painting over others is allowed.
    f.at(15, 15, 0) = 7;
    f.editor.setRadius(0.5);
    f.editor.setPaintOverOtherLabels(false);
    EXPECT_FALSE(f.dot(15, 15, 0));
    EXPECT_EQ(f.at(15, 15, 0), 7);
    // Erasing own label only leaves it too, but erases the label.
    f.editor.setEraseOwnLabelOnly(true);
    EXPECT_FALSE(f.dot(15, 15, 0, true));
    EXPECT_EQ(f.at(15, 15, 0), 7);
    EXPECT_TRUE(f.dot(5, 5, 2, true));
    EXPECT_EQ(f.at(5, 5, 2), 0);
    EXPECT_EQ(f.editor.removed(), 1u);
    f.editor.setEraseOwnLabelOnly(false);
    f.editor.setEraser(true);
    EXPECT_TRUE(f.dot(15, 15, 0)); // the eraser mode, no Shift
    EXPECT_EQ(f.at(15, 15, 0), 0);
    EXPECT_TRUE(f.dot(15, 15, 0, true)); // Shift inverts it back to painting
    EXPECT_EQ(f.at(15, 15, 0), 1);
}

TEST(MeasureMaskEditor, RangeRule)
{
    Fixture f;
    f.editor.setRange(true, 19, 10); // stored as 10..19
    EXPECT_TRUE(f.dot(1, 1, 0));     // no reader: painted without the test
    f.editor.setReader([](std::int64_t i) { return static_cast<double>(i % kN); }); // value = x
    for (int x : {9, 10, 15, 19})
        f.dot(x, 3, 0);
    EXPECT_EQ(f.at(9, 3, 0), 0);
    EXPECT_EQ(f.at(10, 3, 0), 1); // both ends included
    EXPECT_EQ(f.at(15, 3, 0), 1);
    EXPECT_EQ(f.at(19, 3, 0), 1);
    f.editor.setRange(true, 10, 18);
    EXPECT_FALSE(f.dot(19, 4, 0));
    f.editor.setReader([](std::int64_t) { return std::nan(""); });
    EXPECT_FALSE(f.dot(12, 12, 0));
    f.editor.setRange(false, std::nan(""), 1); // not finite: ignored
    EXPECT_FALSE(f.dot(12, 12, 0));
}

TEST(MeasureMaskEditor, StrokeInterpolatesOnlyWithinASlice)
{
    Fixture f;
    f.editor.beginStroke(false);
    f.editor.strokeTo({2, 2, 1}, 2);
    const MaskBox box = f.editor.strokeTo({12, 2, 1}, 2);
    EXPECT_EQ(box, (MaskBox{3, 2, 1, 12, 2, 1}));
    f.editor.strokeTo({12, 10, 3}, 2); // another slice: one footprint only
    EXPECT_TRUE(f.editor.endStroke());
    EXPECT_EQ(f.count(), 11 + 1);
    EXPECT_EQ(f.at(12, 10, 3), 1);
    EXPECT_EQ(f.at(12, 6, 3), 0);
    EXPECT_EQ(f.at(12, 6, 2), 0);
    // Points far outside the grid paint nothing and do not overflow.
    f.editor.beginStroke(false);
    EXPECT_TRUE(f.editor.strokeTo({1e12, -1e12, 1}, 2).empty());
    EXPECT_TRUE(f.editor.strokeTo({std::nan(""), 0, 1}, 2).empty());
    EXPECT_FALSE(f.editor.endStroke());
}

TEST(MeasureMaskEditor, UndoRedoTakeBackAndRestore)
{
    Fixture f;
    f.at(0, 0, 0) = 3; // the automatic result
    f.editor.storeBaseline();
    const auto baseline = f.mask;

    std::vector<std::tuple<std::int64_t, int, int>> seen;
    const MaskListener listen = [&](std::int64_t i, std::uint8_t o, std::uint8_t n) {
        seen.emplace_back(i, o, n);
    };
    f.editor.beginStroke(false);
    f.editor.strokeTo({4, 4, 0}, 2);
    f.editor.strokeTo({6, 4, 0}, 2);
    ASSERT_TRUE(f.editor.endStroke(listen));
    EXPECT_EQ(seen.size(), 3u);
    ASSERT_TRUE(f.dot(9, 9, 1));
    EXPECT_EQ(f.editor.version(), 2);
    const auto twoStrokes = f.mask;

    MaskBox box;
    seen.clear();
    ASSERT_TRUE(f.editor.undo(&box, listen));
    EXPECT_EQ(box, (MaskBox{9, 9, 1, 9, 9, 1}));
    EXPECT_EQ(seen, (decltype(seen){{(1 * kN + 9) * kN + 9, 1, 0}}));
    EXPECT_EQ(f.editor.version(), 1);
    ASSERT_TRUE(f.editor.undo(&box));
    EXPECT_EQ(f.mask, baseline);
    EXPECT_FALSE(f.editor.undo());
    ASSERT_TRUE(f.editor.redo());
    ASSERT_TRUE(f.editor.redo());
    EXPECT_EQ(f.mask, twoStrokes);
    EXPECT_EQ(f.editor.version(), 2);
    ASSERT_TRUE(f.editor.undo());
    EXPECT_TRUE(f.editor.canRedo()); // undo keeps the redo stack

    // A stroke that changes nothing keeps the redo stack; a real one empties it.
    EXPECT_FALSE(f.dot(4, 4, 0));
    EXPECT_TRUE(f.editor.canRedo());
    ASSERT_TRUE(f.dot(15, 15, 4));
    EXPECT_FALSE(f.editor.canRedo());

    // Take-back of the last stroke, once, also removing it from undo.
    const std::size_t depth = f.editor.undoDepth();
    ASSERT_TRUE(f.editor.undoLastStroke(&box));
    EXPECT_EQ(f.at(15, 15, 4), 0);
    EXPECT_EQ(f.editor.undoDepth(), depth - 1);
    EXPECT_FALSE(f.editor.undoLastStroke());

    // Refused while stroking.
    f.editor.beginStroke(false);
    EXPECT_FALSE(f.editor.undo());
    EXPECT_FALSE(f.editor.restore());
    f.editor.endStroke();

    // Restore makes the mask the baseline again as one undoable record and
    // empties redo.
    f.at(0, 0, 0) = 0;
    ASSERT_TRUE(f.editor.undo());
    ASSERT_TRUE(f.editor.canRedo());
    ASSERT_TRUE(f.editor.restore(&box));
    EXPECT_EQ(f.mask, baseline);
    EXPECT_EQ(f.editor.version(), 0);
    EXPECT_FALSE(f.editor.canRedo());
    EXPECT_FALSE(f.editor.restore()); // nothing differs
    ASSERT_TRUE(f.editor.undo());
    EXPECT_NE(f.mask, baseline);
}

TEST(MeasureMaskEditor, HistoryLimits)
{
    {
        Fixture f;
        for (int i = 0; i < 105; ++i)
            ASSERT_TRUE(f.dot(i % kN, (i / kN) % kN, 0));
        EXPECT_EQ(f.editor.undoDepth(), 100u);
        const auto& records = f.editor.undoRecords();
        std::uint64_t charged = 0;
        for (const auto& r : records)
            charged += r.charge();
        EXPECT_EQ(f.editor.undoBytes(), charged);
    }
    {
        // No steps: undo always fails, the last stroke can be taken back once.
        Fixture f;
        f.editor.setUndoLimits(1 << 20, 0);
        ASSERT_TRUE(f.dot(3, 3, 0));
        EXPECT_FALSE(f.editor.undo()); // drops the kept stroke too
        ASSERT_TRUE(f.dot(4, 4, 0));
        EXPECT_TRUE(f.editor.undoLastStroke());
        EXPECT_EQ(f.at(4, 4, 0), 0);
        EXPECT_FALSE(f.editor.undoLastStroke());
    }
    {
        // A byte limit below one record: both stacks end empty.
        Fixture f;
        ASSERT_TRUE(f.dot(3, 3, 0));
        ASSERT_TRUE(f.editor.undo());
        f.editor.setUndoLimits(10, 100);
        EXPECT_FALSE(f.editor.canRedo());
        ASSERT_TRUE(f.dot(4, 4, 0));
        EXPECT_FALSE(f.editor.canUndo());
        EXPECT_FALSE(f.editor.canRedo());
        EXPECT_EQ(f.editor.undoBytes() + f.editor.redoBytes(), 0u);
    }
    {
        // A million contiguous voxels cost a few bytes of history.
        std::vector<std::uint8_t> big(100 * 100 * 100, 0);
        MaskEditor editor;
        editor.attach(big.data(), 100, 100, 100, 1, 1, 1);
        editor.setRadius(50);
        editor.setSpread(20);
        editor.beginStroke(false);
        for (int z = 0; z < 100; z += 10)
            editor.strokeTo({50, 50, static_cast<double>(z)}, 2);
        ASSERT_TRUE(editor.endStroke());
        EXPECT_LT(editor.undoBytes(), 200000u);
    }
}

TEST(MeasureMaskEditor, RadiusSteps)
{
    MaskEditor e;
    EXPECT_EQ(e.stepRadius(1), 6.0);
    e.setRadius(5);
    EXPECT_EQ(e.stepRadius(-1), 4.0);
    e.setRadius(1);
    EXPECT_EQ(e.stepRadius(1), 1.5);
    e.setRadius(49);
    EXPECT_EQ(e.stepRadius(3), 50.0);
    EXPECT_EQ(e.stepRadius(-100), 0.5);
    e.setRadius(std::nan(""));
    EXPECT_EQ(e.radius(), 0.5);
}

TEST(MeasureMaskEditor, BindingsThatGoAway)
{
    Fixture f;
    ASSERT_TRUE(f.dot(3, 3, 0));
    // Same buffer and geometry: history stays; another spacing resets it.
    f.editor.attach(f.mask.data(), kN, kN, 5, -1, 1, 1);
    EXPECT_TRUE(f.editor.canUndo());
    f.editor.attach(f.mask.data(), kN, kN, 5, 1, 2, 1);
    EXPECT_FALSE(f.editor.canUndo());
    EXPECT_TRUE(f.editor.bound());
    f.editor.attach(f.mask.data(), kN, kN, 5, 1, 0, 1);
    EXPECT_FALSE(f.editor.bound());

    // An owner handle that expires unbinds the editor before it writes.
    auto owner = std::make_shared<std::vector<std::uint8_t>>(kN * kN * 5, 0);
    MaskEditor e;
    e.attach(owner->data(), kN, kN, 5, 1, 1, 1, owner);
    e.setRadius(0.5);
    e.beginStroke(false);
    e.strokeTo({1, 1, 0}, 2);
    ASSERT_TRUE(e.endStroke());
    owner.reset();
    EXPECT_FALSE(e.undo());
    e.beginStroke(false);
    EXPECT_TRUE(e.strokeTo({2, 2, 0}, 2).empty());
    EXPECT_FALSE(e.endStroke());
    EXPECT_FALSE(e.bound());

    // An image mask reallocated under the editor is not written.
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(8, 8, 2);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::fill_n(static_cast<std::uint8_t*>(image->GetScalarPointer()), 128, 0);
    MaskEditor m;
    m.attachImage(image);
    ASSERT_TRUE(m.bound());
    m.setRadius(0.5);
    m.beginStroke(false);
    m.strokeTo({1, 1, 0}, 2);
    ASSERT_TRUE(m.endStroke());
    image->SetDimensions(16, 16, 16);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    EXPECT_FALSE(m.undo());
    EXPECT_FALSE(m.bound());
    image = nullptr;
    m.beginStroke(false);
    EXPECT_FALSE(m.endStroke());

    MaskEditor wrongType;
    auto shorts = vtkSmartPointer<vtkImageData>::New();
    shorts->SetDimensions(2, 2, 2);
    shorts->AllocateScalars(VTK_SHORT, 1);
    wrongType.attachImage(shorts);
    EXPECT_FALSE(wrongType.bound());
}
