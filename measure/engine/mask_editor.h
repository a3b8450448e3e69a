// Edits a voxel label mask with a round 3D brush and keeps its strokes as
// run-length records for undo, redo, taking back the last stroke and
// restoring the automatic result.
#pragma once

#include "measure/engine/voxel_reader.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkWeakPointer.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qd::measure {

// Inclusive voxel box; empty when any upper bound is below its lower one.
struct MaskBox
{
    std::int32_t x0 = 0, y0 = 0, z0 = 0;
    std::int32_t x1 = -1, y1 = -1, z1 = -1;

    bool empty() const { return x1 < x0 || y1 < y0 || z1 < z0; }
    void unite(const MaskBox& other);
    bool operator==(const MaskBox& o) const = default;
};

// Called once per voxel an operation changes: (index, old value, new value).
using MaskListener = std::function<void(std::int64_t, std::uint8_t, std::uint8_t)>;

// Lives on the GUI thread; shared through std::shared_ptr by the mask's owner
// and the slice view. The mask buffer is owned elsewhere: the owner attaches
// it again (or resets) whenever the buffer is freed or replaced.
class MaskEditor
{
public:
    struct Change
    {
        std::int64_t index = 0;
        std::uint8_t oldValue = 0;
        std::uint8_t newValue = 0;
    };

    struct Record
    {
        std::vector<std::uint8_t> bytes; // runs: gap, length (LEB128), old, new
        MaskBox box;
        std::int64_t versionBefore = 0;
        std::int64_t versionAfter = 0;
        std::uint64_t charge() const { return bytes.size() + 64; }
    };

    // Binds a raw buffer. `owner`, when given, is a handle the buffer's owner
    // keeps alive exactly as long as the buffer: once it expires the editor
    // drops the binding instead of touching freed memory.
    void attach(std::uint8_t* labels, int nx, int ny, int nz, double sx, double sy, double sz,
                std::weak_ptr<const void> owner = {});
    // Binds the unsigned-char scalars of an image: the binding is dropped as
    // soon as the image is destroyed or its scalars are replaced, resized or
    // reallocated.
    void attachImage(vtkImageData* mask);
    void reset();

    void setReader(VoxelReader reader) { reader_ = std::move(reader); }
    void setLabel(std::uint8_t label) { label_ = label; }
    void setEraseOwnLabelOnly(bool on) { eraseOwnLabelOnly_ = on; }
    void setPaintOverOtherLabels(bool on) { paintOverOtherLabels_ = on; }
    void setEraser(bool on) { eraser_ = on; }
    void setKeepLastStroke(bool on) { keepLastStroke_ = on; }
    void setRange(bool on, double a, double b);
    void setRadius(double mm);
    double stepRadius(int steps);
    void setSpread(int slices);
    void setUndoLimits(std::uint64_t bytes, std::uint64_t steps);
    void storeBaseline();

    void beginStroke(bool invert);
    // Point in continuous voxel coordinates (x, y, z) on the view whose
    // normal is grid axis `axis`.
    MaskBox strokeTo(const std::array<double, 3>& point, int axis);
    MaskBox stamp(const std::array<double, 3>& point, int axis);
    bool endStroke(const MaskListener& listener = {});

    bool undo(MaskBox* box = nullptr, const MaskListener& listener = {});
    bool redo(MaskBox* box = nullptr, const MaskListener& listener = {});
    bool undoLastStroke(MaskBox* box = nullptr, const MaskListener& listener = {});
    bool restore(MaskBox* box = nullptr, const MaskListener& listener = {});

    bool bound() const { return labels_ != nullptr; }
    std::array<std::int32_t, 3> dimensions() const { return {nx_, ny_, nz_}; }
    bool hasReader() const { return static_cast<bool>(reader_); }
    bool rangeOn() const { return rangeOn_; }
    double rangeLow() const { return rangeLow_; }
    double rangeHigh() const { return rangeHigh_; }
    std::uint8_t label() const { return label_; }
    double radius() const { return radius_; }
    int spread() const { return spread_; }
    bool eraser() const { return eraser_; }
    bool strokeActive() const { return strokeActive_; }
    std::int64_t version() const { return version_; }
    std::uint64_t added() const { return added_; }
    std::uint64_t removed() const { return removed_; }
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool canTakeBack() const { return keptValid_; }
    bool baselineValid() const { return baselineValid_; }
    std::uint64_t undoBytes() const { return undoBytes_; }
    std::uint64_t redoBytes() const { return redoBytes_; }
    std::size_t undoDepth() const { return undo_.size(); }
    std::size_t redoDepth() const { return redo_.size(); }
    const std::vector<Record>& undoRecords() const { return undo_; }
    const std::vector<std::uint8_t>& baselineBytes() const { return baseline_; }

    // Run-length coding of a change list (any order) and its box.
    Record encodeChanges(std::vector<Change> changes) const;

private:
    bool usable(); // false, after a reset, when the bound buffer went away
    void trim();
    void apply(const Record& record, bool newValues, const MaskListener& listener);
    std::int64_t total() const { return static_cast<std::int64_t>(nx_) * ny_ * nz_; }
    MaskBox boxOf(std::int64_t index) const;

    std::uint8_t* labels_ = nullptr;
    bool guarded_ = false;
    std::weak_ptr<const void> owner_;
    vtkWeakPointer<vtkImageData> image_;
    vtkWeakPointer<vtkDataArray> imageScalars_;
    std::int32_t nx_ = 0, ny_ = 0, nz_ = 0;
    double sx_ = 1.0, sy_ = 1.0, sz_ = 1.0;
    VoxelReader reader_;
    std::uint8_t label_ = 1;
    bool eraseOwnLabelOnly_ = false;
    bool paintOverOtherLabels_ = true;
    double radius_ = 5.0;
    std::int32_t spread_ = 0;
    bool eraser_ = false;
    bool rangeOn_ = false;
    double rangeLow_ = 0.0, rangeHigh_ = 0.0;
    bool strokeActive_ = false, strokeErases_ = false, hasPrevious_ = false;
    std::int32_t previousAxis_ = 2;
    std::array<double, 3> previous_{0, 0, 0};
    std::vector<Change> changes_;
    std::uint64_t added_ = 0, removed_ = 0;
    std::vector<Record> undo_, redo_;
    std::uint64_t undoBytes_ = 0, redoBytes_ = 0;
    std::uint64_t byteLimit_ = 33554432;
    std::uint64_t stepLimit_ = 100;
    std::int64_t version_ = 0;
    Record kept_;
    bool keptValid_ = false, keptIsUndoTop_ = false;
    bool keepLastStroke_ = true;
    bool baselineValid_ = false;
    std::vector<std::uint8_t> baseline_;
};

// Unsigned LEB128, as the history records store gaps and lengths.
void appendVarint(std::vector<std::uint8_t>& out, std::uint64_t value);
// Reads one varint at `pos`; false when it runs past the end or beyond ten
// bytes.
bool readVarint(const std::vector<std::uint8_t>& in, std::size_t& pos, std::uint64_t& value);

} // namespace qd::measure
